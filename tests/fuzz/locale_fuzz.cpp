// Locale files: one input is one file, loaded and then asked for the identifiers it names.
#include <cstdint>
#include <memory>
#include <string>

#include "support/test_support.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/files/a_localeserver.h"
#include "tessel/files/a_stringlist.h"
#include "tessel/shell/a_entry.h"
#include "tessel/shell/a_log.h"

namespace {
struct World {
  test::TempDir dir;
  std::unique_ptr<aFileServer> fs;
  World() {
    app_setHomeDir(dir.path().c_str());
    fs = std::make_unique<aFileServer>();
    fs->assign("gamedata", "home:");
    log_open("/dev/null");
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  std::string input(reinterpret_cast<const char*>(data), size);
  test::writeFile(world.dir.file("default.txt"), input);
  aLocaleServer locale;
  locale.load("gamedata:default.txt");
  // Ask for the first word of every line, defined or not.
  aStringList lines;
  lines.loadFromMemory(input.data(), static_cast<unsigned>(input.size()));
  for (lines.first(); !lines.isEnd(); lines.next()) {
    const std::string& line = lines.getCurrent();
    std::size_t p = line.find_first_not_of(' ');
    if (p == std::string::npos) continue;
    std::size_t end = line.find_first_of(" =", p);
    locale.getString(line.substr(p, end == std::string::npos ? std::string::npos : end - p).c_str());
  }
  return 0;
}
