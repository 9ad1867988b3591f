// A level source of arbitrary text through the compiler's parser and checks; whatever passes
// them must compile into a file the game's reader takes whole.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/level/c_levelfile.h"
#include "levelc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<levelc::Problem> problems;
  levelc::SetSource set;
  levelc::Parse(text, &set, &problems);
  levelc::Validate(set, nullptr, &problems);
  for (const auto& p : problems) (void)p.Text("fuzz");
  if (!problems.empty()) return 0;

  const std::vector<unsigned char> bytes = levelc::Compile(set);
  CLevelFile file;
  if (!file.LoadFromMemory(bytes.data(), bytes.size())) __builtin_trap();
  if (file.GetLevelCount() != int(set.levels.size())) __builtin_trap();
  for (int k = 1; k <= file.GetLevelCount(); ++k) {
    LevelRecord record;
    if (!file.GetLevel(k, &record)) __builtin_trap();
    if (record.enemies.size() != set.levels[std::size_t(k - 1)].enemies.size()) __builtin_trap();
  }
  return 0;
}
