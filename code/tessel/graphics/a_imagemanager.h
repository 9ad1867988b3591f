// The image registry: short names to images, from a properties file and lists loaded on demand.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tessel/graphics/a_image.h"
#include "tessel/shell/a_singleton.h"

class aImageManager : public aSingleton<aImageManager> {
 public:
  using ProgressCallback = std::function<void(int)>;

  struct ImageProperties {
    std::uint32_t format16 = 0;
    std::uint32_t format32 = 0;
    std::string file;  // relative to the root, with extension
    std::string name;  // the file without extension
  };

  // Called with "gamedata:images", "gamedata:images/properties.txt", "gamedata:images";
  // reads the properties file.
  aImageManager(const char* root, const char* propertiesFile, const char* listDirectory);
  ~aImageManager();

  // Null after "aImageManager. Cannot find image: <name>". Exact, case-sensitive names.
  aImage* getImage(const char* name);
  // Number of lines of the list file; the last list read is not read again.
  int countList(const char* listName);
  // Loads the images of the list that are not registered yet; those of the list get residency
  // priority 100, all others 1. Loading the last loaded list again does nothing.
  void loadList(const char* listName);
  // Receives 0 after every line of a loaded list.
  void setProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }

  const std::vector<ImageProperties>& properties() const { return m_properties; }
  std::size_t imageCount() const { return m_registry.size(); }

 private:
  struct Entry {
    std::string name;
    aImage image;
  };
  void readListFile(const char* listName);

  std::string m_root;
  std::string m_listDir;
  std::vector<ImageProperties> m_properties;
  std::vector<Entry*> m_registry;  // stable addresses: getImage hands out pointers
  std::string m_loadedList;
  std::string m_readList;
  std::vector<std::string> m_readLines;
  ProgressCallback m_progress = nullptr;
};

// "8888", "0565", "1555", "4444" to their pixel formats; anything else 0.
std::uint32_t image_formatFromWord(const char* word);
