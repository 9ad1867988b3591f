// The named sound effects: a properties file telling each sound's file, loop flag and volume,
// list files naming which to load, look-up by name, clones for overlapping playback, and the
// effects volume applied to all of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tessel/audio/a_sound.h"
#include "tessel/files/a_stringlist.h"
#include "tessel/shell/a_singleton.h"

class aSoundManager : public aSingleton<aSoundManager> {
 public:
  struct Properties {
    std::string file;  // relative to the sounds directory
    std::string name;  // the file name without its last extension
    float volume = 1.0f;
    bool loop = false;
  };

  // The game uses ("gamedata:sounds", "gamedata:sounds/properties.txt", "gamedata:sounds").
  aSoundManager(const char* soundsDir, const char* propertiesFile, const char* listsDir);
  ~aSoundManager();

  // The number of lines of a list file (which is kept open for loadList).
  unsigned countList(const char* listName);
  // Loads every sound the list names; the same list twice in a row loads nothing.
  void loadList(const char* listName);
  // Exact, case-sensitive; logs and gives null when absent.
  aSound* find(const char* name) const;
  // A registered clone sharing the sound's sample; null (logged) for a null sound.
  aSound* clone(const aSound* sound);
  // Destroys a registered clone; false when it is not one.
  bool releaseClone(aSound* sound);
  // The effects volume 0..1 for every sound and clone; outside that range logged and ignored.
  void setVolume(float volume);
  float getVolume() const { return m_volume; }
  // Called with 0 once per list line processed.
  void setProgressCallback(void (*callback)(int)) { m_progress = callback; }

  const std::vector<Properties>& properties() const { return m_properties; }
  std::size_t soundCount() const { return m_sounds.size(); }
  std::size_t cloneCount() const { return m_clones.size(); }

 private:
  void readProperties(const char* path);

  std::vector<std::pair<std::string, std::unique_ptr<aSound>>> m_sounds;
  std::vector<std::unique_ptr<aSound>> m_clones;
  std::vector<Properties> m_properties;
  aStringList m_list;
  std::string m_soundsDir;
  std::string m_listsDir;
  std::string m_loadedList;
  std::string m_openedList;
  bool m_listOpened = false;
  bool m_listLoaded = false;
  void (*m_progress)(int) = nullptr;
  float m_volume = 1.0f;
};
