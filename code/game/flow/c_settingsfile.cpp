// The settings file: one record, progress before settings (the reverse of a profile record).
#include "game/flow/c_settingsfile.h"

#include <cstdlib>

#include "game/flow/c_savedata.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/shell/a_log.h"

// A settings record is turned into bytes as name, progress and settings, and decoded in that same
// order. Decoding answers two questions: whether a whole record was there, and whether the data
// ended right after it. Loading succeeds on the first alone, but failing either one gets the file
// logged and copied aside.
std::vector<std::uint8_t> settings_encode(const SettingsRecord& record) {
  CSaveWriter w;
  w.Text(record.name);
  w.Progress(record.progress);
  w.Settings(record.settings);
  return w.Bytes();
}

bool settings_decode(const unsigned char* data, std::size_t size, SettingsRecord& record, bool* complete) {
  CSaveReader r(data, size);
  // Read into a local first, so that record stays untouched when a later part runs out of bytes.
  SettingsRecord read;
  const bool ok = r.Text(read.name) && r.Progress(read.progress) && r.Settings(read.settings);
  if (complete) *complete = ok;
  if (!ok) return false;
  record = read;
  return r.Left() == 0;
}

bool settings_load(const char* path, SettingsRecord& record) {
  if (!file_exists(path)) return false;
  unsigned size = 0;
  unsigned char* data = file_readFullAndMalloc(path, &size);
  if (!data) return false;
  bool complete = false;
  if (!settings_decode(data, size, record, &complete)) {
    writeLog(
        complete ? "settings. File %s is damaged: its record was read" : "settings. File %s is damaged: defaults kept",
        path);
    save_keepAside("settings", path, data, size);
  }
  std::free(data);
  // Not the result of the decoding: a file with extra bytes after a whole record still loads.
  return complete;
}

bool settings_save(const char* path, const SettingsRecord& record) {
  const std::vector<std::uint8_t> bytes = settings_encode(record);
  if (file_writeFull(path, bytes.data(), static_cast<unsigned>(bytes.size()))) return true;
  writeLog("settings. Cannot write %s", path);
  return false;
}
