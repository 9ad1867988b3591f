// The window-and-events contract between the engine and a platform.
//
// An implementation must:
//  - create and destroy the one game window (client area = back-buffer size) and report its state;
//  - hand out window events one at a time, without waiting (pollEvent) or waiting (waitEvent);
//    keyboard, mouse and joystick input are read as device snapshots by the input layer and are
//    not queued here;
//  - show or hide the system pointer and report the pointer position in client pixels;
//  - restore and raise, or minimise, the window; show an error message box.
// The SDL implementation is the real one; the null one records calls and plays scripted events.
#pragma once

#include <cstdint>
#include <string>

enum class aWindowEventType {
  None,
  Close,        // the user asked to close the window
  Activate,     // the window gained focus or was restored
  Deactivate,   // the window lost focus
  Minimize,     // the window was minimised (counts as deactivation)
  SetCursor,    // the pointer moved over the window: choose the pointer shape
  DeviceReset,  // the render device lost its textures or targets (handled by the graphics layer)
};

struct aWindowEvent {
  aWindowEventType type = aWindowEventType::None;
};

struct aWindowDesc {
  std::string title;
  int width = 800;
  int height = 600;
  bool fullscreen = false;
};

class aWindowSystem {
 public:
  virtual ~aWindowSystem() = default;

  // The window may be resized or maximised; the picture keeps the back-buffer size, scaled and
  // letterboxed by the render device, and pointer positions stay in back-buffer pixels.
  virtual bool createWindow(const aWindowDesc& desc) = 0;
  virtual void destroyWindow() = 0;
  virtual bool hasWindow() const = 0;
  virtual bool isMinimized() const = 0;
  virtual void setFullscreen(bool fullscreen) = 0;

  // One pending event without waiting; false when there is none.
  virtual bool pollEvent(aWindowEvent& event) = 0;
  // Waits at most timeoutMs for an event; false when none came.
  virtual bool waitEvent(aWindowEvent& event, int timeoutMs) = 0;

  virtual void showSystemCursor(bool show) = 0;
  // Pointer position in client pixels of the back buffer; false when unknown.
  virtual bool getCursorPos(int& x, int& y) const = 0;

  virtual void restoreAndRaise() = 0;
  virtual void minimize() = 0;

  // A modal error box owned by the game window when there is one; may fail without a display.
  virtual void showErrorBox(const char* caption, const char* text) = 0;

  // The window's icon from 0xAARRGGBB pixels, row by row from the top; false when it cannot be set.
  virtual bool setIcon(const std::uint32_t* pixels, int width, int height) {
    (void)pixels;
    (void)width;
    (void)height;
    return false;
  }

  // The platform's own window object for the other platform layers (render device, input).
  virtual void* nativeWindow() const = 0;
};

// The installed platform's window system (tessel/platform/a_platform.h).
aWindowSystem& platform_windowSystem();
// Tests only: stands a double in for the installed platform's part; null takes it back.
void platform_setWindowSystem(aWindowSystem* system);
