// The high-score file reader over arbitrary bytes: at most capacity entries, a whole file is
// exactly what the writer makes of the result, and entering scores keeps the table in order.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/flow/c_highscores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  std::vector<HighScoreEntry> out;
  const bool whole = CHighScores::Decode(bytes.data(), bytes.size(), CHighScores::kCapacity, out);
  if (out.size() > static_cast<std::size_t>(CHighScores::kCapacity)) __builtin_trap();
  const std::vector<std::uint8_t> again = CHighScores::Encode(out);
  const unsigned count = size >= 2 ? bytes[0] | bytes[1] << 8 : 0;
  if (whole && count <= CHighScores::kCapacity && again != bytes) __builtin_trap();

  CHighScores table;
  for (const HighScoreEntry& e : out) table.Add(e.name.c_str(), e.score);
  const auto& entries = table.GetEntries();
  if (entries.size() > static_cast<std::size_t>(CHighScores::kCapacity)) __builtin_trap();
  for (std::size_t i = 1; i < entries.size(); ++i)
    if (entries[i - 1].score < entries[i].score || entries[i].score <= 0) __builtin_trap();
  return 0;
}
