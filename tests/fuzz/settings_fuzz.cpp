// The settings file reader over arbitrary bytes: a record only from complete bytes, and a whole
// file is exactly what the writer makes of it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/flow/c_settingsfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  SettingsRecord record{"untouched", {}, {}};
  bool complete = false;
  const bool whole = settings_decode(bytes.data(), bytes.size(), record, &complete);
  if (!complete && record.name != "untouched") __builtin_trap();
  if (whole && !complete) __builtin_trap();
  // A complete record came from the input's own bytes: it cannot be longer than them.
  if (complete && settings_encode(record).size() > size) __builtin_trap();
  if (whole && settings_encode(record) != bytes) __builtin_trap();
  return 0;
}
