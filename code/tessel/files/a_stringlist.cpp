// Text split into its non-empty lines: CR, LF and runs of them are one break each.
#include "tessel/files/a_stringlist.h"

#include "tessel/files/a_filedata.h"
#include "tessel/shell/a_log.h"

aStringList::aStringList(const char* path) { load(path); }

void aStringList::load(const char* path) {
  aFileData data(path);
  loadFromMemory(reinterpret_cast<const char*>(data.data()), data.size());
}

void aStringList::loadFromMemory(const char* text, unsigned length) {
  clear();
  std::string line;
  std::size_t taken = 0;  // bytes of the current line, stored or not
  bool stopped = false;   // a zero byte ended the stored line
  unsigned i = 0;
  while (text && i < length) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      m_lines.push_back(line);
      line.clear();
      taken = 0;
      stopped = false;
      while (i < length && (text[i] == '\r' || text[i] == '\n')) ++i;
      continue;
    }
    ++i;
    // Characters beyond the limit are dropped; the line is logged once.
    if (++taken > kStringListMaxLine) {
      if (taken == kStringListMaxLine + 1) writeLog("aStringList. Long string");
      continue;
    }
    if (c == 0) stopped = true;
    if (!stopped) line.push_back(c);
  }
  if (!line.empty()) m_lines.push_back(line);
  m_cursor = 0;
}

void aStringList::add(const char* line) { m_lines.emplace_back(line ? line : ""); }

void aStringList::clear() {
  m_lines.clear();
  m_cursor = 0;
}

const std::string& aStringList::getCurrent() const {
  static const std::string empty;
  return isEnd() ? empty : m_lines[m_cursor];
}
