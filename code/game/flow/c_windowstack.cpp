// The open GUI windows of the game.
#include "game/flow/c_windowstack.h"

#include <algorithm>

#include "tessel/gui/a_gui.h"

void WindowStack::push(aGUI* window) {
  if (!window) return;
  remove(window);
  m_windows.push_back(window);
}

void WindowStack::remove(aGUI* window) {
  m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
}

bool WindowStack::contains(const aGUI* window) const {
  return std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end();
}

std::pair<aGUI*, std::uint16_t> WindowStack::update(float dt) {
  aGUI* window = top();
  if (!window) return {nullptr, 0xFFFF};
  return {window, window->update(dt)};
}

void WindowStack::draw() {
  // A copy: drawing never changes the stack, but the list must not move under the loop.
  const std::vector<aGUI*> windows = m_windows;
  for (aGUI* w : windows) w->draw();
}
