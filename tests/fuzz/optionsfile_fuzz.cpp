// The options-file reader with include graphs: one input is split at the byte 0x1E into files
// "gamedata:0.ini", "gamedata:1.ini", ... ; the first is loaded, then walked and queried.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "support/test_support.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/files/a_optionsfile.h"
#include "tessel/files/a_stringlist.h"
#include "tessel/shell/a_entry.h"
#include "tessel/shell/a_log.h"

namespace {
// Splits one input into at most this many numbered .ini files, so that includes between them can
// form chains and loops. After the split, the constructor loads 0.ini; the sections and keys are
// then walked with the reader's cursor while lookups by name are mixed in.
constexpr int kMaxFiles = 8;

struct World {
  test::TempDir dir;
  std::unique_ptr<aFileServer> fs;
  World() {
    app_setHomeDir(dir.path().c_str());
    fs = std::make_unique<aFileServer>();
    fs->assign("gamedata", "home:");
    log_open("/dev/null");  // log lines are formatted, not kept
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  std::string input(reinterpret_cast<const char*>(data), size);
  int files = 0;
  std::size_t start = 0;
  // Each part is written before the test for the last one, so empty input still makes an empty
  // 0.ini. "a", 0x1E, "b" makes two files; text past an eighth separator is dropped.
  while (files < kMaxFiles) {
    std::size_t cut = input.find('\x1e', start);
    std::string part = input.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
    test::writeFile(world.dir.file(std::to_string(files) + ".ini"), part);
    ++files;
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  // Removes files left by an earlier input with more parts, so that an include cannot reach them
  // and the outcome depends on this input alone.
  for (int i = files; i < kMaxFiles; ++i) std::remove(world.dir.file(std::to_string(i) + ".ini").c_str());

  aOptionsFile f("gamedata:0.ini");
  std::string firstSection, firstKey;
  for (f.firstSection(); !f.isSectionsEnd(); f.nextSection()) {
    std::string section = f.getSectionName();
    if (firstSection.empty()) firstSection = section;
    for (f.firstKey(); !f.isKeysEnd(); f.nextKey()) {
      std::string key = f.getKeyName();
      if (firstKey.empty()) firstKey = key;
      f.getKeyValue();
      f.hasKey(key.c_str());
      f.getInt(key.c_str());
    }
    aStringList list;
    // firstKey comes from the first section that had a named key, so a later section may be asked
    // for a key it lacks.
    if (!firstKey.empty()) f.getList(section.c_str(), firstKey.c_str(), list);
  }
  f.getString(firstSection.c_str(), firstKey.c_str());
  if (f.findSection(firstSection.c_str())) f.getString(firstKey.c_str());
  f.getString("missing");
  f.getSectionCount();
  return 0;
}
