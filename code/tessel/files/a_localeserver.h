// The game's user-visible texts by string identifier, read from locale files.
#pragma once

#include <string>
#include <vector>

#include "tessel/shell/a_singleton.h"

class aLocaleServer : public aSingleton<aLocaleServer> {
 public:
  aLocaleServer();
  ~aLocaleServer();

  // Appends the definitions of a locale file; earlier definitions win look-ups.
  void load(const char* path);
  // The text of the first definition of id; empty (and logged) when there is none.
  std::string getString(const char* id) const;

 private:
  struct Entry {
    std::string id;
    std::string text;
  };
  std::vector<Entry> m_entries;
};
