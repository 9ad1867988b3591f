// The window system on SDL2: one SDL window; window events queued, input events diverted.
#pragma once

#include <SDL2/SDL.h>

#include "tessel/platform/a_windowsystem.h"

// Receives every keyboard, mouse and joystick event as it arrives; these never reach the window
// queue, which therefore only holds the few window events the pump takes one per frame.
using aSdlInputSink = void (*)(const SDL_Event& event, void* user);

class aSdlWindowSystem : public aWindowSystem {
 public:
  aSdlWindowSystem();
  ~aSdlWindowSystem() override;

  bool createWindow(const aWindowDesc& desc) override;
  void destroyWindow() override;
  bool hasWindow() const override { return m_window != nullptr; }
  bool isMinimized() const override;
  void setFullscreen(bool fullscreen) override;

  bool pollEvent(aWindowEvent& event) override;
  bool waitEvent(aWindowEvent& event, int timeoutMs) override;

  void showSystemCursor(bool show) override;
  bool getCursorPos(int& x, int& y) const override;

  void restoreAndRaise() override;
  void minimize() override;
  void showErrorBox(const char* caption, const char* text) override;
  void* nativeWindow() const override { return m_window; }
  bool setIcon(const std::uint32_t* pixels, int width, int height) override;

  // Maps window pixels to back-buffer pixels, allowing for the letterboxed full-screen scaling.
  void windowToBackBuffer(int wx, int wy, int& x, int& y) const;

  // The SDL input devices of the same platform take the input events here.
  void setInputSink(aSdlInputSink sink, void* user);

 private:
  static int SDLCALL eventFilter(void* self, SDL_Event* event);
  bool translate(const SDL_Event& in, aWindowEvent& out);

  SDL_Window* m_window = nullptr;
  int m_width = 0;
  int m_height = 0;
  bool m_videoInit = false;
  bool m_cursorDirty = false;
  int m_cursorShown = -1;
  aSdlInputSink m_sink = nullptr;
  void* m_sinkUser = nullptr;
};
