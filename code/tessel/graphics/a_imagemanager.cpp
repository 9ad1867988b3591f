// The image registry: the properties file, list loading and name lookup.
#include "tessel/graphics/a_imagemanager.h"

#include <cstring>
#include <sstream>

#include "tessel/files/a_stringlist.h"
#include "tessel/shell/a_log.h"

// Turns a text table of picture files into named images that are loaded only when a list asks for
// them. The constructor parses the table into m_properties without loading a picture; loadList
// then matches the names of a list against it and adds what is new to m_registry, which getImage
// searches. Nothing leaves the registry before the destructor, so a new list only lowers the
// residency priority of images it does not name.
std::uint32_t image_formatFromWord(const char* word) {
  static const struct {
    const char* word;
    std::uint32_t format;
  } kFormats[] = {
      {"8888", aFormat_A8R8G8B8},
      {"0565", aFormat_R5G6B5},
      {"1555", aFormat_A1R5G5B5},
      {"4444", aFormat_A4R4G4B4},
  };
  for (const auto& f : kFormats)
    if (word && std::strcmp(word, f.word) == 0) return f.format;
  return aFormat_Unknown;
}

namespace {
// The blank-separated words of a line; words past `max` are ignored.
std::vector<std::string> words(const std::string& line, std::size_t max) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string word;
  while (out.size() < max && in >> word) out.push_back(word);
  return out;
}
}  // namespace

aImageManager::aImageManager(const char* root, const char* propertiesFile, const char* listDirectory)
    : aSingleton("aImageManager"),
      m_root(std::string(root ? root : "") + "/"),
      m_listDir(std::string(listDirectory ? listDirectory : "") + "/") {
  aStringList lines(propertiesFile);
  for (lines.first(); !lines.isEnd(); lines.next()) {
    const std::vector<std::string> w = words(lines.getCurrent(), 3);
    if (w.empty()) continue;
    ImageProperties entry;
    entry.file = w[0];
    // A missing format word counts as an unknown one.
    for (int i = 1; i <= 2; ++i) {
      const char* word = i < static_cast<int>(w.size()) ? w[i].c_str() : "";
      const std::uint32_t format = image_formatFromWord(word);
      if (format == aFormat_Unknown) writeLog("aImageManager. Unknown image format: %s", entry.file.c_str());
      (i == 1 ? entry.format16 : entry.format32) = format;
    }
    // The last dot splits off the extension and a folder stays in the name: "ui/a.b.png" is looked
    // up as "ui/a.b".
    const std::size_t dot = entry.file.rfind('.');
    if (dot == std::string::npos) {
      writeLog("aImageManager. Image name don't have extension: %s", entry.file.c_str());
      entry.name = entry.file;
    } else {
      entry.name = entry.file.substr(0, dot);
    }
    m_properties.push_back(std::move(entry));
  }
}

aImageManager::~aImageManager() {
  // Pointers handed out by getImage die here with their entries.
  for (Entry* e : m_registry) delete e;
  m_registry.clear();
  unregisterSingleton();  // last: the teardown above may still reach this server
}

aImage* aImageManager::getImage(const char* name) {
  const char* wanted = name ? name : "";
  for (Entry* e : m_registry)
    if (e->name == wanted) return &e->image;
  writeLog("aImageManager. Cannot find image: %s", wanted);
  return nullptr;
}

void aImageManager::readListFile(const char* listName) {
  const std::string name = listName ? listName : "";
  // The emptiness test keeps an empty name from ever counting as cached. A named list that gave no
  // lines is cached like the others.
  if (!m_readList.empty() && name == m_readList) return;
  m_readList = name;
  m_readLines.clear();
  aStringList lines((m_listDir + name).c_str());
  for (lines.first(); !lines.isEnd(); lines.next()) m_readLines.push_back(lines.getCurrent());
}

int aImageManager::countList(const char* listName) {
  readListFile(listName);
  return static_cast<int>(m_readLines.size());
}

void aImageManager::loadList(const char* listName) {
  const std::string name = listName ? listName : "";
  if (!m_loadedList.empty() && name == m_loadedList) return;
  // Every image is lowered first and the listed ones are raised below, so an image in both the old
  // and the new list ends at 100.
  for (Entry* e : m_registry) e->image.setPriority(1);
  m_loadedList = name;
  readListFile(listName);
  // Copied: a progress callback may count another list.
  const std::vector<std::string> lines = m_readLines;
  for (const std::string& line : lines) {
    const std::vector<std::string> w = words(line, 1);
    if (!w.empty()) {
      const std::string& image = w[0];
      Entry* found = nullptr;
      for (Entry* e : m_registry)
        if (e->name == image) {
          found = e;
          break;
        }
      // A name repeated in the list lands here once its first occurrence has registered the image.
      if (found) {
        found->image.setPriority(100);
      } else {
        // The first matching table row wins; a name without a row is skipped without a log line.
        for (const ImageProperties& p : m_properties) {
          if (p.name != image) continue;
          Entry* e = new Entry{image, aImage((m_root + p.file).c_str(), p.format16, p.format32)};
          e->image.setPriority(100);
          m_registry.push_back(e);
          break;
        }
      }
    }
    // Blank and unknown lines report too, so the number of calls equals countList for the same
    // list.
    if (m_progress) m_progress(0);
  }
}
