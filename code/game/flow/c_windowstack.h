// The open GUI windows of the game, bottom first; only the top one takes input.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class aGUI;

class WindowStack {
 public:
  // Moves the window to the top (out of its old place when it was already open).
  void push(aGUI* window);
  void remove(aGUI* window);
  aGUI* top() const { return m_windows.empty() ? nullptr : m_windows.back(); }
  void clear() { m_windows.clear(); }
  bool empty() const { return m_windows.empty(); }
  bool contains(const aGUI* window) const;
  const std::vector<aGUI*>& windows() const { return m_windows; }

  // Updates the top window: (top, the element it activated; 0xFFFF nothing, 0xFFFE cancelled).
  std::pair<aGUI*, std::uint16_t> update(float dt);
  void draw();

 private:
  std::vector<aGUI*> m_windows;  // not owned
};
