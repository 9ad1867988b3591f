// Prepares pictures with transparency once per installation: a colour JPEG and a grey PNG mask
// merged into a PNG on disk, which the image registry then loads like any other picture.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tessel/shell/a_singleton.h"

// Whether the file is a PNG picture that reads and decodes to its end.
bool cache_outputIsWhole(const char* path);

class aCacheServer : public aSingleton<aCacheServer> {
 public:
  using ProgressCallback = std::function<void(int)>;

  struct CacheEntry {
    std::string output;  // a real file path
    std::string colour;  // root-prefixed
    std::string mask;    // root-prefixed
  };

  aCacheServer();
  ~aCacheServer();

  // Reads "output colour mask" lines from the list file; paths are built on root
  // ("gamedata:images").
  void readList(const char* listFile, const char* root);
  // Builds every entry whose output does not exist yet; true when none failed. An output that
  // exists but is not a whole PNG picture is made again, or, when that fails, the file server
  // redirects it to the colour picture (logged either way). The entry list is emptied afterwards.
  bool process();
  // Receives the running count of handled entries, skipped ones included.
  void setProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }

  const std::vector<CacheEntry>& entries() const { return m_entries; }

 private:
  bool processEntry(const CacheEntry& entry);
  // Reads the file, checks that it is of the given type, decodes it with our own decoder and hands
  // the pixels to the bound image.
  bool loadPicture(const char* path, unsigned type);

  unsigned m_images[2] = {0, 0};
  std::vector<CacheEntry> m_entries;
  ProgressCallback m_progress = nullptr;
};
