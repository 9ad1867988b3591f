// The recording, scripted window system.
#include "tessel/platform/null/a_nullwindowsystem.h"

// Keeps the window state in plain members, plays back scripted events and logs the main window
// commands as text in calls, in the order they came. pollEvent takes events off the queue first
// in, first out, and a queued Minimize or Activate moves the minimized flag when it is taken, not
// when it is pushed.
bool aNullWindowSystem::createWindow(const aWindowDesc& d) {
  desc = d;
  fullscreen = d.fullscreen;
  m_hasWindow = true;
  calls.push_back("createWindow");
  return true;
}

void aNullWindowSystem::destroyWindow() {
  if (m_hasWindow) calls.push_back("destroyWindow");
  m_hasWindow = false;
}

void aNullWindowSystem::setFullscreen(bool f) {
  fullscreen = f;
  calls.push_back(f ? "setFullscreen 1" : "setFullscreen 0");
}

bool aNullWindowSystem::pollEvent(aWindowEvent& event) {
  if (m_events.empty()) return false;
  event.type = m_events.front();
  m_events.pop_front();
  if (event.type == aWindowEventType::Minimize) m_minimized = true;
  if (event.type == aWindowEventType::Activate) m_minimized = false;
  return true;
}

// Never sleeps: the timeout is ignored and an empty queue returns false at once, while waits
// counts the calls even when they yield nothing.
bool aNullWindowSystem::waitEvent(aWindowEvent& event, int) {
  ++waits;
  return pollEvent(event);
}

void aNullWindowSystem::showSystemCursor(bool show) { systemCursorShown = show; }

bool aNullWindowSystem::getCursorPos(int& x, int& y) const {
  x = m_cursorX;
  y = m_cursorY;
  return m_hasWindow;
}

void aNullWindowSystem::restoreAndRaise() {
  m_minimized = false;
  calls.push_back("restoreAndRaise");
}

void aNullWindowSystem::minimize() {
  m_minimized = true;
  calls.push_back("minimize");
}

void aNullWindowSystem::showErrorBox(const char* caption, const char* text) {
  calls.push_back(std::string("errorBox ") + caption + ": " + text);
}
