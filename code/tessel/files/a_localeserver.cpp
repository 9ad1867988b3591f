// Locale strings by identifier: lines of the form  ID = "text".
#include "tessel/files/a_localeserver.h"

#include "tessel/files/a_stringlist.h"
#include "tessel/shell/a_log.h"

namespace {
// Loads locale files into one list of entries that getString scans from the front, so load order
// decides between duplicates. A faulty line is logged and skipped, and the rest of the file still
// loads.
constexpr std::size_t kMaxId = 99;
constexpr std::size_t kMaxText = 1023;
}  // namespace

aLocaleServer::aLocaleServer() : aSingleton<aLocaleServer>("aLocaleServer") {}

aLocaleServer::~aLocaleServer() { unregisterSingleton(); }

void aLocaleServer::load(const char* path) {
  aStringList list(path);
  int lineNo = 0;
  for (list.first(); !list.isEnd(); list.next()) {
    ++lineNo;
    const std::string& line = list.getCurrent();
    std::size_t p = line.find_first_not_of(' ');
    if (p == std::string::npos || line[p] == ';') continue;
    std::size_t idEnd = line.find_first_of(" =", p);
    if (idEnd == std::string::npos) idEnd = line.size();
    // The text runs from the first quote after the identifier to the last quote on the line, so
    // quotes inside it are kept. An empty text counts as an error: with quotes at 5 and 6, close
    // is not above open + 1.
    std::size_t open = line.find('"', idEnd);
    std::size_t close = line.rfind('"');
    if (open == std::string::npos || close == std::string::npos || close <= open + 1) {
      writeLog("aLocaleServer. String define error (line %i)", lineNo);
      continue;
    }
    // Identifiers and texts longer than their limits are cut.
    Entry e;
    e.id = line.substr(p, std::min(idEnd - p, kMaxId));
    e.text = line.substr(open + 1, std::min(close - open - 1, kMaxText));
    m_entries.push_back(std::move(e));
  }
}

std::string aLocaleServer::getString(const char* id) const {
  std::string key = id ? id : "";
  for (const Entry& e : m_entries)
    if (e.id == key) return e.text;
  writeLog("aLocaleServer. String [%s] not found", key.c_str());
  return {};
}
