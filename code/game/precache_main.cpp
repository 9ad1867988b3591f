// korvane-precache <data folder>: the start-up's image cache step run once over a data folder, so
// that an installed copy, whose data folder the player cannot write, finds every output made.
#include <cstdio>
#include <string>

#include "tessel/files/a_fileserver.h"
#include "tessel/graphics/a_cacheserver.h"
#include "tessel/shell/a_log.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
    return 2;
  }
  std::string data = argv[1];
  if (data.empty() || data.back() != '/') data += '/';
  log_open("/dev/stderr");
  bool ok = false;
  {
    aFileServer files;
    files.assign("gamedata", data.c_str());
    aCacheServer cache;
    cache.readList("gamedata:images/cache.txt", "gamedata:images");
    const std::size_t count = cache.entries().size();
    ok = cache.process();
    writeLog("korvane-precache. %zu cache entries over %s: %s", count, data.c_str(), ok ? "done" : "failed");
  }
  log_close();
  return ok ? 0 : 1;
}
