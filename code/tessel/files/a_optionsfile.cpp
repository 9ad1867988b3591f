// The options-file reader: sections, keys, ";" comments and "#include" splicing, all kept as
// strings in file order.
#include "tessel/files/a_optionsfile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "tessel/files/a_fileserver.h"
#include "tessel/files/a_stringlist.h"
#include "tessel/shell/a_log.h"

namespace {

// Reads a text file into a flat list of sections and answers look-ups from it. load empties the
// list and calls readFile, which calls itself on an include line, so the included sections land at
// that place in the order. Two cursors, m_section and m_key, then walk the list: look-ups by key
// alone use the current section, while those by section and key ignore the cursors. Moving to
// another section unsets the key cursor, so firstKey must come before nextKey, getKeyName or
// getKeyValue.
constexpr std::size_t kListBuffer = 1024;
const char kInclude[] = "#include";

// The name an include line gives: after the word, at least one character that is not a quote,
// then a quote, then everything up to the next quote or the end. Anything else names no file.
std::string includeName(const std::string& rest) {
  // p is 8, the length of the word. In #include "a.ini" the quote is at 9 and the next at 15,
  // which gives the five characters between; a quote directly at 8 names no file.
  std::size_t p = sizeof kInclude - 1;
  std::size_t quote = rest.find('"', p);
  if (quote == std::string::npos || quote == p) return {};
  std::size_t end = rest.find('"', quote + 1);
  if (end == std::string::npos) end = rest.size();
  return rest.substr(quote + 1, end - quote - 1);
}

}  // namespace

aOptionsFile::aOptionsFile(const char* path) { load(path); }

void aOptionsFile::load(const char* path) {
  m_sections.clear();
  std::vector<std::string> open;
  readFile(path ? path : "", open);
  m_section = 0;
  m_key = kUnset;
}

void aOptionsFile::readFile(const char* path, std::vector<std::string>& open) {
  // An include chain that comes back to a file being read, or goes too deep, is refused.
  std::string resolved = file_resolve(path);
  if (static_cast<int>(open.size()) >= kOptionsMaxIncludeDepth) {
    writeLog("aOptionsFile. Include too deep, ignored: %s", path);
    return;
  }
  // The list holds just the chain of files now being read, compared by resolved path, so including
  // one file twice in a row is allowed and adds its sections twice.
  if (std::find(open.begin(), open.end(), resolved) != open.end()) {
    writeLog("aOptionsFile. Recursive include, ignored: %s", path);
    return;
  }
  aStringList lines(path);
  open.push_back(resolved);
  // The flag belongs to this file alone: an included file must open a section of its own before
  // its first key, even when the including file already has one open.
  bool sectionOpen = false;
  for (lines.first(); !lines.isEnd(); lines.next()) {
    const std::string& line = lines.getCurrent();
    std::size_t p = line.find_first_not_of(' ');
    if (p == std::string::npos || line[p] == ';') continue;
    std::string rest = line.substr(p);
    if (rest.compare(0, sizeof kInclude - 1, kInclude) == 0) {
      std::string name = includeName(rest);
      readFile(name.c_str(), open);
      continue;
    }
    if (rest[0] == '[') {
      std::size_t close = rest.find(']', 1);
      Section s;
      // Without a closing bracket the name takes the rest of the line.
      s.name = rest.substr(1, close == std::string::npos ? std::string::npos : close - 1);
      m_sections.push_back(std::move(s));
      sectionOpen = true;
      continue;
    }
    if (!sectionOpen) {
      writeLog("aOptionsFile. Incorrect file: %s", path);
      continue;
    }
    // For "size = 12 ; x" the name ends at 4, the value starts at 7 and stops at the ";" at 10,
    // giving "12 " with its trailing space kept. A ";" cuts the value even inside quotes.
    std::size_t nameEnd = rest.find_first_of(" =");
    if (nameEnd == std::string::npos) nameEnd = rest.size();
    std::size_t valueStart = rest.find_first_not_of(" =", nameEnd);
    if (valueStart == std::string::npos) valueStart = rest.size();
    std::size_t valueEnd = rest.find(';', valueStart);
    if (valueEnd == std::string::npos) valueEnd = rest.size();
    // Keys go to the last section of the whole list, which an include may have opened.
    m_sections.back().keys.push_back(Key{rest.substr(0, nameEnd), rest.substr(valueStart, valueEnd - valueStart)});
  }
  open.pop_back();
}

// Null when the list is empty or the cursor has passed the last section; callers must test for it.
const aOptionsFile::Section* aOptionsFile::current() const {
  return m_section < m_sections.size() ? &m_sections[m_section] : nullptr;
}

std::string aOptionsFile::getString(const char* section, const char* key) {
  std::string sectionName = section ? section : "";
  std::string keyName = key ? key : "";
  for (const Section& s : m_sections) {
    // The first section of that name decides: if it lacks the key, a later section with the same
    // name is not tried.
    if (s.name != sectionName) continue;
    for (const Key& k : s.keys)
      if (k.name == keyName) return k.value;
    writeLog("aOptionsFile. Cannot find key: [%s].%s", sectionName.c_str(), keyName.c_str());
    return {};
  }
  writeLog("aOptionsFile. Cannot find section: [%s]", sectionName.c_str());
  return {};
}

std::string aOptionsFile::getString(const char* key) {
  std::string keyName = key ? key : "";
  if (const Section* s = current())
    for (const Key& k : s->keys)
      if (k.name == keyName) return k.value;
  writeLog("aOptionsFile. Cannot find key: %s", keyName.c_str());
  return {};
}

int aOptionsFile::getInt(const char* key) {
  std::string value = getString(key);
  // A missing key gives an empty string and so 0, the same as a stored 0; hasKey tells them apart.
  // Text after the digits is ignored.
  long v = std::strtol(value.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
}

void aOptionsFile::getList(const char* section, const char* key, aStringList& out) {
  std::string value = getString(section, key);
  // The value goes through a working buffer of fixed size: longer values are cut, not overrun.
  if (value.size() > kListBuffer - 1) value.resize(kListBuffer - 1);
  std::size_t p = 0;
  while (p < value.size()) {
    // Runs of commas and spaces count as one separator, so "a, b,,c" gives a, b and c and no empty
    // pieces.
    std::size_t start = value.find_first_not_of(", ", p);
    if (start == std::string::npos) break;
    std::size_t end = value.find_first_of(", ", start);
    if (end == std::string::npos) end = value.size();
    out.add(value.substr(start, end - start).c_str());
    p = end;
  }
}

bool aOptionsFile::hasKey(const char* key) const {
  std::string keyName = key ? key : "";
  if (const Section* s = current())
    for (const Key& k : s->keys)
      if (k.name == keyName) return true;
  return false;
}

unsigned short aOptionsFile::getSectionCount() const {
  // Capped at 65535 so that a larger count does not wrap round to a small one.
  return static_cast<unsigned short>(std::min<std::size_t>(m_sections.size(), USHRT_MAX));
}

void aOptionsFile::firstSection() {
  m_section = 0;
  m_key = kUnset;
}

void aOptionsFile::nextSection() {
  if (m_section >= m_sections.size()) return;
  ++m_section;
  m_key = kUnset;
}

bool aOptionsFile::isSectionsEnd() const { return m_section >= m_sections.size(); }

bool aOptionsFile::findSection(const char* name) {
  std::string sectionName = name ? name : "";
  for (std::size_t i = 0; i < m_sections.size(); ++i) {
    if (m_sections[i].name == sectionName) {
      m_section = i;
      m_key = kUnset;
      return true;
    }
  }
  // A failed search leaves both cursors where they were.
  return false;
}

std::string aOptionsFile::getSectionName() const {
  const Section* s = current();
  return s ? s->name : std::string();
}

bool aOptionsFile::firstKey() {
  if (!current()) return false;
  // This succeeds for a section without keys too; isKeysEnd is then true at once.
  m_key = 0;
  return true;
}

bool aOptionsFile::nextKey() {
  const Section* s = current();
  if (!s || m_key == kUnset || m_key >= s->keys.size()) return false;
  // The step past the last key also returns true: with two keys the cursor goes 0, 1, 2, and the
  // call after that returns false. Loops should therefore test isKeysEnd before reading a key.
  ++m_key;
  return true;
}

bool aOptionsFile::isKeysEnd() const {
  const Section* s = current();
  // An unset cursor counts as the end, so the two getters below give empty strings until firstKey
  // is called.
  return !s || m_key == kUnset || m_key >= s->keys.size();
}

std::string aOptionsFile::getKeyName() const {
  if (isKeysEnd()) return {};
  return current()->keys[m_key].name;
}

std::string aOptionsFile::getKeyValue() const {
  if (isKeysEnd()) return {};
  return current()->keys[m_key].value;
}
