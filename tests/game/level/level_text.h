// Levels for the tests, written as a few lines of map text and built with the level compiler.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "game/level/c_levelfile.h"

namespace leveltest {

// The tileset, legend and names most tests use: h hero (facing right), o pellet, B birth point,
// s spikes, u button, d door, f fruit.
extern const char* const kPreamble;

// The rows padded into the 20 × 20 map: each row filled up with '#', missing rows all '#'.
std::string Map(std::initializer_list<const char*> rows);
// One level: its lines (walls, background, enemy, extra ...), then the map of the rows.
std::string Level(std::initializer_list<const char*> rows, const std::string& lines = "");

// Compiles the source (validated without configuration) and fails the test on any problem.
std::vector<unsigned char> Compile(const std::string& source);
// The same without validation, for layouts the checker would refuse.
std::vector<unsigned char> CompileUnchecked(const std::string& source);
// Level k of the compiled source, read back by the game's reader.
LevelRecord Record(const std::string& source, int k = 1, CLevelFile* file = nullptr);

}  // namespace leveltest

#include <memory>

#include "game/level/c_grid.h"

namespace leveltest {
// The grid of the rows (padded as Map does) with the tileset names of kPreamble.
std::unique_ptr<CGrid> Grid(std::initializer_list<const char*> rows);
}  // namespace leveltest
