// A window system without a window: scripted events in, recorded calls out; for fast tests.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "tessel/platform/a_windowsystem.h"

// Lets a test feed window events and cursor positions to code that expects a real window system,
// then inspect what that code asked for. The script methods set up the input, the overrides
// consume it or change the state, and the public fields keep the results. There is no native
// handle, so nativeWindow gives null even while hasWindow is true.
class aNullWindowSystem : public aWindowSystem {
 public:
  bool createWindow(const aWindowDesc& desc) override;
  void destroyWindow() override;
  bool hasWindow() const override { return m_hasWindow; }
  bool isMinimized() const override { return m_minimized; }
  void setFullscreen(bool fullscreen) override;

  bool pollEvent(aWindowEvent& event) override;
  bool waitEvent(aWindowEvent& event, int timeoutMs) override;

  void showSystemCursor(bool show) override;
  bool getCursorPos(int& x, int& y) const override;

  void restoreAndRaise() override;
  void minimize() override;
  void showErrorBox(const char* caption, const char* text) override;
  void* nativeWindow() const override { return nullptr; }
  // Without a window, pixels or a positive size the previous icon stays as it was; otherwise width
  // * height pixels are copied, so the caller keeps its own buffer.
  bool setIcon(const std::uint32_t* pixels, int width, int height) override {
    if (!m_hasWindow || !pixels || width <= 0 || height <= 0) return false;
    icon.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
    iconWidth = width;
    iconHeight = height;
    return true;
  }

  // Script.
  void push(aWindowEventType type) { m_events.push_back(type); }
  void setCursorPos(int x, int y) { m_cursorX = x, m_cursorY = y; }
  void setMinimized(bool minimized) { m_minimized = minimized; }
  std::size_t pending() const { return m_events.size(); }

  // Record.
  std::vector<std::string> calls;
  aWindowDesc desc;
  bool fullscreen = false;
  int systemCursorShown = -1;  // -1 never set
  int waits = 0;
  std::vector<std::uint32_t> icon;
  int iconWidth = 0, iconHeight = 0;

 private:
  std::deque<aWindowEventType> m_events;
  bool m_hasWindow = false;
  bool m_minimized = false;
  int m_cursorX = 0, m_cursorY = 0;
};
