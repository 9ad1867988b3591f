// Text split into its non-empty lines.
#include "tessel/files/a_stringlist.h"

aStringList::aStringList(const char* path) { load(path); }
void aStringList::load(const char*) {}
void aStringList::loadFromMemory(const char*, unsigned) {}
void aStringList::add(const char* line) { m_lines.emplace_back(line ? line : ""); }
void aStringList::clear() {
  m_lines.clear();
  m_cursor = 0;
}
const std::string& aStringList::getCurrent() const {
  static const std::string empty;
  return isEnd() ? empty : m_lines[m_cursor];
}
