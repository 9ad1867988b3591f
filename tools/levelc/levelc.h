// The level compiler: reads a readable source of one difficulty set, checks every level and
// writes the binary level file the game reads.
#pragma once
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace levelc {

constexpr int kSize = 20;
constexpr int kCells = kSize * kSize;
constexpr int kBreakableTile = 50;

// One problem found in a source: where it is and why.
struct Problem {
  int line = 0;    // line of the source, 0 when none applies
  int level = 0;   // 1-based level number, 0 outside a level
  int cell = -1;   // cell index, -1 when none applies
  std::string title;
  std::string reason;
  std::string Text(const std::string& file) const;
};

// One legend entry: a map character standing for an object.
struct LegendEntry {
  int kind = 0;      // object kind 1–7 of the level file (never 4: portal ends are digits)
  std::string name;  // for kinds 2, 3, 5, 6, 7
  int direction = 0; // for the hero start
};

struct EnemySource {
  std::string name;
  float values[6] = {0, 0, 0, 0, 0, 0};  // normal, flee, chase, escape, sight, delay
  int line = 0;
};

struct LevelSource {
  std::string title;
  int line = 0;
  int wallTileset = 0;
  int wallsLine = 0;
  std::string background;
  std::vector<std::string> map;  // kSize rows of kSize characters once read
  int mapLine = 0;
  std::map<char, LegendEntry> legend;  // this level's own entries over the set's
  std::vector<std::string> extras;
  std::vector<EnemySource> enemies;
};

struct SetSource {
  std::map<int, std::string> tilesets;  // tileset number → name
  std::map<int, int> tilesetLines;
  std::map<char, LegendEntry> legend;
  std::vector<LevelSource> levels;
};

// The names and numbers a configuration directory defines; a file that is missing is not checked.
struct ConfigNames {
  // File stem ("bonus", "enemy", "tileset", "birthpoint", "background", "spikes", "button",
  // "door", "portal") → section names; only files that exist are present.
  std::map<std::string, std::set<std::string>> sections;
  std::map<std::string, int> bonusTypes;  // low 8 bits of Type
  std::map<std::string, int> doorMasks, buttonMasks;
};

// Parses the source text; false when it holds syntax problems (all are reported).
bool Parse(const std::string& text, SetSource* out, std::vector<Problem>* problems);
// Reads the section names, bonus types and open masks of the configuration files in dir.
ConfigNames ReadConfig(const std::string& dir);
// The checks every set must pass; config may be null (names, types and masks then unknown:
// every bonus must be reachable and a reachable button opens every door).
void Validate(const SetSource& set, const ConfigNames* config, std::vector<Problem>* problems);
// The bytes of the level file; the set should have passed Validate.
std::vector<unsigned char> Compile(const SetSource& set);

// The wall tile (0–46) for the solid neighbours of a wall cell: bit0 Left, bit1 Right, bit2 Up,
// bit3 Down, bit4 Up-Left, bit5 Up-Right, bit6 Down-Left, bit7 Down-Right.
int WallTile(unsigned mask);
// The mask with each diagonal bit kept only when both of its orthogonal neighbours are set.
unsigned ReduceMask(unsigned mask);

// Parse, validate and compile in one go: the bytes, or empty with the problems filled.
std::vector<unsigned char> Build(const std::string& text, const ConfigNames* config,
                                 std::vector<Problem>* problems);

// The command line (without the program name): 0 done, 1 problems or files that cannot be read
// or written, 2 wrong arguments. Problems and failures go to err, one a line.
int Run(const std::vector<std::string>& args, std::ostream& err);

}  // namespace levelc
