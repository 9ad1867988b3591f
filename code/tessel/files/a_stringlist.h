// A text as the list of its non-empty lines, with a read cursor; the line reader under every
// text format of the engine.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Longest line kept whole; the rest of a longer line is dropped and logged.
constexpr std::size_t kStringListMaxLine = 1023;

class aStringList {
 public:
  aStringList() = default;
  explicit aStringList(const char* path);

  // Reads the whole file (a missing one gives an empty list) and splits it.
  void load(const char* path);
  // Clears, splits the text into lines at CR and LF and sets the cursor to the first line.
  void loadFromMemory(const char* text, unsigned length);
  // Appends a line; the cursor does not move.
  void add(const char* line);
  void clear();

  void first() { m_cursor = 0; }
  void next() {
    if (m_cursor < m_lines.size()) ++m_cursor;
  }
  bool isEnd() const { return m_cursor >= m_lines.size(); }
  // The line under the cursor; an empty string at the end.
  const std::string& getCurrent() const;
  std::size_t count() const { return m_lines.size(); }

 private:
  std::vector<std::string> m_lines;
  std::size_t m_cursor = 0;
};
