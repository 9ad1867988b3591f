// Named sound effects.
#include "tessel/audio/a_soundmanager.h"

#include <cstdio>
#include <cstring>

#include "tessel/shell/a_log.h"

namespace {
// Longest word taken from a line; a list line is a line of the string list, which is cut there.
constexpr int kWordSize = 1024;
}  // namespace

// Only the properties are read here; no sound is loaded until a list names it. Both directories
// get a closing "/" so that file names can simply be appended.
aSoundManager::aSoundManager(const char* soundsDir, const char* propertiesFile, const char* listsDir)
    : aSingleton<aSoundManager>("aSoundManager"),
      m_soundsDir(std::string(soundsDir ? soundsDir : "") + "/"),
      m_listsDir(std::string(listsDir ? listsDir : "") + "/") {
  readProperties(propertiesFile);
}

aSoundManager::~aSoundManager() {
  // Clones borrow samples owned by the named sounds, so they are destroyed first.
  m_clones.clear();
  m_sounds.clear();
  unregisterSingleton();  // last: the teardown above may still reach this server
}

void aSoundManager::readProperties(const char* path) {
  aStringList lines(path);
  for (lines.first(); !lines.isEnd(); lines.next()) {
    char file[kWordSize] = {};
    int loop = 0;
    float volume = 1.0f;  // what a line without the last fields gets
    // "shot.wav 1 0.5" fills all three fields, while "shot.wav" alone gives no loop and volume 1.
    // A blank line yields no field and is skipped.
    if (std::sscanf(lines.getCurrent().c_str(), "%1023s %d %f", file, &loop, &volume) < 1) continue;
    Properties entry;
    entry.file = file;
    entry.loop = loop != 0;
    entry.volume = volume;
    // Only the last extension is cut, so "door.open.wav" is found as "door.open".
    const std::string::size_type dot = entry.file.rfind('.');
    if (dot == std::string::npos) {
      writeLog("aSoundManager. Sound name don't have extension: %s", file);
      entry.name = entry.file;
    } else {
      entry.name = entry.file.substr(0, dot);
    }
    m_properties.push_back(entry);
  }
}

// The list's lines stay in memory under its name, so a loadList of the same name right after reads
// no file again.
unsigned aSoundManager::countList(const char* listName) {
  const std::string name = listName ? listName : "";
  m_list.load((m_listsDir + name).c_str());
  m_openedList = name;
  m_listOpened = true;
  return static_cast<unsigned>(m_list.count());
}

void aSoundManager::loadList(const char* listName) {
  const std::string name = listName ? listName : "";
  // This compares with the last list loaded only. Loading A, B, then A again walks A a second
  // time, but the check by name below skips the sounds already present. An early return here
  // reports no progress.
  if (m_listLoaded && name == m_loadedList) return;
  m_loadedList = name;
  m_listLoaded = true;
  if (!m_listOpened || name != m_openedList) {
    m_list.load((m_listsDir + name).c_str());
    m_openedList = name;
    m_listOpened = true;
  }
  for (m_list.first(); !m_list.isEnd(); m_list.next()) {
    char word[kWordSize] = {};
    if (std::sscanf(m_list.getCurrent().c_str(), "%1023s", word) == 1) {
      bool loaded = false;
      for (const auto& [soundName, sound] : m_sounds) loaded = loaded || soundName == word;
      if (!loaded) {
        // The first properties entry with the name wins. A word without an entry loads nothing and
        // logs nothing.
        for (const Properties& entry : m_properties) {
          if (entry.name != word) continue;
          // New sounds take the effects volume already set, so a late list plays no louder.
          auto sound = std::make_unique<aSound>((m_soundsDir + entry.file).c_str(), m_volume, entry.volume);
          if (entry.loop)
            sound->loopOn();
          else
            sound->loopOff();
          // Stored even if its file failed to load, so find then returns an empty sound and later
          // lists don't retry it.
          m_sounds.emplace_back(entry.name, std::move(sound));
          break;
        }
      }
    }
    // Reported for blank, unknown and already loaded lines too, so the calls add up to the line
    // count from countList.
    if (m_progress) m_progress(0);
  }
}

aSound* aSoundManager::find(const char* name) const {
  if (name) {
    for (const auto& [soundName, sound] : m_sounds)
      if (soundName == name) return sound.get();
  }
  writeLog("aSoundManager. Cannot find sound: %s", name ? name : "");
  return nullptr;
}

aSound* aSoundManager::clone(const aSound* sound) {
  if (!sound) {
    writeLog("aSoundManager. Cannot clone NULL sound");
    return nullptr;
  }
  // The manager keeps ownership: the returned pointer is good until releaseClone or the manager's
  // destruction, and the caller must not delete it.
  m_clones.emplace_back(sound->clone());
  return m_clones.back().get();
}

bool aSoundManager::releaseClone(aSound* sound) {
  // Only addresses are compared, so a null or unregistered pointer is never dereferenced and just
  // gives false.
  for (auto it = m_clones.begin(); it != m_clones.end(); ++it) {
    if (it->get() != sound) continue;
    m_clones.erase(it);
    return true;
  }
  return false;
}

void aSoundManager::setVolume(float volume) {
  // Written as a negated range test so that NaN, which fails every comparison, is rejected as
  // well.
  if (!(volume >= 0.0f && volume <= 1.0f)) {
    writeLog("aSoundManager. Bad volume value");
    return;
  }
  m_volume = volume;
  for (auto& [name, sound] : m_sounds) sound->setVolume(volume);
  for (auto& sound : m_clones) sound->setVolume(volume);
}
