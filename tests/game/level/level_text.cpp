// Levels for the tests, written as a few lines of map text and built with the level compiler.
#include "game/level/level_text.h"

#include <gtest/gtest.h>

#include "levelc.h"

namespace leveltest {

const char* const kPreamble =
    "tileset 0 Stone\n"
    "legend h hero right\n"
    "legend o bonus Pellet\n"
    "legend f bonus Cherry\n"
    "legend B birth Home\n"
    "legend s spikes Spikes\n"
    "legend u button Red\n"
    "legend d door Red\n";

std::string Map(std::initializer_list<const char*> rows) {
  std::string out = "map\n";
  auto it = rows.begin();
  for (int r = 0; r < levelc::kSize; ++r) {
    std::string row = it != rows.end() ? *it++ : "";
    // Pads a short row and cuts a long one: "#h.o.#" gets 14 more '#'. Rows beyond kSize are
    // dropped silently.
    row.resize(levelc::kSize, '#');
    out += row + "\n";
  }
  return out;
}

std::string Level(std::initializer_list<const char*> rows, const std::string& lines) {
  // Adds the line break only where it is missing; without it "map" would run into the last of the
  // lines.
  return "level Test\n" + lines + (lines.empty() || lines.back() == '\n' ? "" : "\n") + Map(rows);
}

std::vector<unsigned char> Compile(const std::string& source) {
  std::vector<levelc::Problem> problems;
  auto bytes = levelc::Build(source, nullptr, &problems);
  // ADD_FAILURE marks the test as failed but does not stop it, so the caller still gets the bytes.
  for (const auto& p : problems) ADD_FAILURE() << p.Text("test");
  return bytes;
}

std::vector<unsigned char> CompileUnchecked(const std::string& source) {
  levelc::SetSource set;
  std::vector<levelc::Problem> problems;
  // Calls the parser and the compiler separately to go round the checks; parse problems still fail
  // the test.
  levelc::Parse(source, &set, &problems);
  for (const auto& p : problems) ADD_FAILURE() << p.Text("test");
  return levelc::Compile(set);
}

LevelRecord Record(const std::string& source, int k, CLevelFile* file) {
  CLevelFile own;
  // A caller that also needs the name tables passes its own file; otherwise a local one serves.
  if (file == nullptr) file = &own;
  const auto bytes = CompileUnchecked(source);
  LevelRecord record{};
  EXPECT_TRUE(file->LoadFromMemory(bytes.data(), bytes.size()));
  EXPECT_TRUE(file->GetLevel(k, &record));
  return record;
}

}  // namespace leveltest

namespace leveltest {

std::unique_ptr<CGrid> Grid(std::initializer_list<const char*> rows) {
  CLevelFile file;
  // The file is kept because the grid needs its tileset names beside the tiles.
  const LevelRecord record = Record(std::string(kPreamble) + Level(rows), 1, &file);
  return std::make_unique<CGrid>(record.tiles, file.GetNames(kTableTiles));
}

}  // namespace leveltest
