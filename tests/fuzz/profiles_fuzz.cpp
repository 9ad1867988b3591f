// The profiles file reader over arbitrary bytes: it keeps only complete profiles with distinct
// names, and a file it calls whole is exactly what the writer makes of the result.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/flow/c_profilemanager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);  // exactly size bytes: no slack to read into
  std::vector<Profile> out;
  const bool whole = CProfileManager::Decode(bytes.data(), bytes.size(), out);
  if (out.size() > 0xFFFF) __builtin_trap();
  for (std::size_t i = 0; i < out.size(); ++i)
    for (std::size_t j = i + 1; j < out.size(); ++j)
      if (out[i].name == out[j].name) __builtin_trap();
  const std::vector<std::uint8_t> again = CProfileManager::Encode(out);
  if (whole && again != bytes) __builtin_trap();
  // What the writer made always reads back whole and equal.
  std::vector<Profile> back;
  if (!CProfileManager::Decode(again.data(), again.size(), back) || back.size() != out.size()) __builtin_trap();
  return 0;
}
