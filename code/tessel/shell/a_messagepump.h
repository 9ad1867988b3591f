// The window procedure, the message pump and the process-wide active and quit flags.
#pragma once

#include <functional>

#include "tessel/platform/a_windowsystem.h"

bool app_isActive();
bool app_isQuit();
void app_setQuit(bool quit);
// Back to the start values (active, no quit); for tests and a restarted shell.
void app_resetFlags();

// Services the window procedure consults only while they exist. Each owner fills in its part
// when it is created and clears it when it is destroyed: the audio hooks belong to the opening of
// the audio device (the first sound or music stream), the others to the server named.
struct aShellServices {
  // Audio output, while the audio device is open.
  std::function<bool()> audioInitialised;
  std::function<void()> pauseAudio;
  std::function<void()> resumeAudio;
  // Input server: false while the mouse is exclusive (not visible).
  std::function<bool()> mouseVisible;
  // Graphics server: back-buffer size, whether it draws a custom cursor, whether it is full screen.
  std::function<void(int& width, int& height)> screenSize;
  std::function<bool()> customCursor;
  std::function<bool()> fullscreen;
  // Input server teardown, used by the entry point when a failed run skipped it. The one server
  // the entry point destroys without owning it: an input server left behind by an error would
  // keep the mouse captured under the error box.
  std::function<void()> destroyInput;
  // Extra work done on every pump call (the single-instance raise requests).
  std::function<void()> onPump;
};
aShellServices& shell_services();

// Handles one window event; returns the platform result (0 when handled).
int windowProc(const aWindowEvent& event);

// Active: handles at most one pending event. Inactive: waits for events until active again
// (or until the window was closed).
void pumpMessages();
