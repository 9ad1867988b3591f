// The level compiler: source parser, checks and the writer of the binary level file.
#include "levelc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "game/level/c_levelfile.h"
#include "tessel/files/a_optionsfile.h"

namespace levelc {

namespace {

// A '#' is a wall only inside map rows, which the map branch of Parse takes off the line list
// itself; elsewhere a first word starting with '#' makes the line a comment.
constexpr char kWall = '#';
constexpr char kBreakable = '%';
constexpr char kInvisible = '+';
constexpr char kFloor = '.';

bool isWallChar(char c) { return c == kWall || c == kBreakable || c == kInvisible; }
// All ten digits are kept out of legends although only 0 to 5 are portal ends, so 6 to 9 reach
// Validate as bad portal numbers instead of becoming objects.
bool isReserved(char c) { return isWallChar(c) || c == kFloor || (c >= '0' && c <= '9'); }

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// The rest of the line after its first word, without surrounding blanks.
std::string restAfterFirst(const std::string& line) {
  // The title is cut from the raw line, not from words(), so blanks inside it survive: "level  Two
  // Rooms " gives "Two  Rooms". A line with one word gives an empty string.
  std::size_t p = line.find_first_not_of(" \t");
  if (p == std::string::npos) return std::string();
  p = line.find_first_of(" \t", p);
  if (p == std::string::npos) return std::string();
  p = line.find_first_not_of(" \t", p);
  if (p == std::string::npos) return std::string();
  std::size_t e = line.find_last_not_of(" \t");
  return line.substr(p, e - p + 1);
}

// Digits only, so the result is never negative. The limit of nine keeps atoi in range, since
// 999999999 still fits a 32-bit int. On failure *out keeps its old value, and callers rely on that
// for their defaults.
bool parseInt(const std::string& s, int* out) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  *out = std::atoi(s.c_str());
  return true;
}

bool parseFloat(const std::string& s, float* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  // The whole word must be used up, so "1.5x" fails. Overflow comes back from strtof as infinity
  // and is refused by isfinite, as are "inf" and "nan".
  if (end == s.c_str() || *end != 0 || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

int directionOf(const std::string& s) {
  // The position in this list is what Compile stores as the hero's object index, so reordering the
  // names changes the meaning of the written file.
  static const char* const kNames[4] = {"left", "right", "up", "down"};
  for (int i = 0; i < 4; ++i)
    if (s == kNames[i]) return i;
  return -1;
}

int kindOf(const std::string& s) {
  if (s == "hero") return kObjectHero;
  if (s == "bonus") return kObjectBonus;
  if (s == "birth") return kObjectBirth;
  if (s == "spikes") return kObjectSpikes;
  if (s == "button") return kObjectButton;
  if (s == "door") return kObjectDoor;
  return -1;
}

// This order is also the order of EnemySource::values and of the floats in the file. Validate
// treats the first four as speeds, so a new key must not be slipped in among them without changing
// its loop.
const char* const kEnemyKeys[6] = {"normal", "flee", "chase", "escape", "sight", "delay"};

// The legend entry for a map character: the level's own, else the set's; null when none.
const LegendEntry* lookup(const SetSource& set, const LevelSource& level, char c) {
  // The pointer returned leads into the legend maps themselves, so it holds only while the set and
  // the level stay alive and the entry is not erased.
  auto own = level.legend.find(c);
  if (own != level.legend.end()) return &own->second;
  auto shared = set.legend.find(c);
  return shared != set.legend.end() ? &shared->second : nullptr;
}

char at(const LevelSource& level, int cell) {
  const int r = cell / kSize, c = cell % kSize;
  // Cells beyond a short or missing map read as floor, so callers may ask for any cell number from
  // 0 up without checking the map first.
  if (r >= int(level.map.size()) || c >= int(level.map[std::size_t(r)].size())) return kFloor;
  return level.map[std::size_t(r)][std::size_t(c)];
}

int neighbourOf(int cell, int dir) {
  const int c = cell % kSize, r = cell / kSize;
  switch (dir) {
    // The column is tested before stepping sideways, because cell numbers run on from row to row:
    // cell 20 is column 0 of row 1, and its left neighbour is -1, not cell 19.
    case 0: return c > 0 ? cell - 1 : -1;
    case 1: return c < kSize - 1 ? cell + 1 : -1;
    case 2: return r > 0 ? cell - kSize : -1;
    default: return r < kSize - 1 ? cell + kSize : -1;
  }
}

// Names in first-use order, each once.
struct NameTable {
  std::vector<std::string> names;
  // An index handed out is written into a level record at once, so names may only be appended;
  // sorting or removing them later would make those records point at the wrong name.
  int Index(const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) return int(it - names.begin());
    names.push_back(name);
    return int(names.size()) - 1;
  }
};

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  // Shifting puts the low byte first whatever the byte order of the machine: 0x01020304 is stored
  // as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back((unsigned char)(v >> (8 * i)));
}
void put16(std::vector<unsigned char>& out, std::uint16_t v) {
  out.push_back((unsigned char)v);
  out.push_back((unsigned char)(v >> 8));
}
void putFloat(std::vector<unsigned char>& out, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  put32(out, bits);
}

}  // namespace

std::string Problem::Text(const std::string& file) const {
  std::string s = file;
  if (line > 0) s += ":" + std::to_string(line);
  s += ": ";
  if (level > 0) {
    s += "level " + std::to_string(level);
    if (!title.empty()) s += " \"" + title + "\"";
    s += ": ";
  }
  if (cell >= 0)
    s += "cell " + std::to_string(cell) + " (column " + std::to_string(cell % kSize) + ", row " +
         std::to_string(cell / kSize) + "): ";
  return s + reason;
}

unsigned ReduceMask(unsigned mask) {
  mask &= 0xFF;
  const bool l = mask & 1, r = mask & 2, u = mask & 4, d = mask & 8;
  // A corner counts only when both sides next to it are walls, as otherwise it does not change the
  // look of the tile. Left, up and their corner (1+4+16=21) stay 21, while left with that corner
  // alone (17) becomes 1.
  if (!(u && l)) mask &= ~16u;
  if (!(u && r)) mask &= ~32u;
  if (!(d && l)) mask &= ~64u;
  if (!(d && r)) mask &= ~128u;
  return mask;
}

int WallTile(unsigned mask) {
  // The tile number is the rank of the reduced mask among all distinct reduced masks in rising
  // order. There are 47 of them, so mask 0 gives tile 0 and mask 255 gives tile 46. The list is
  // built once, on the first call.
  static const std::vector<unsigned> kMasks = [] {
    std::set<unsigned> distinct;
    for (unsigned m = 0; m < 256; ++m) distinct.insert(ReduceMask(m));
    return std::vector<unsigned>(distinct.begin(), distinct.end());
  }();
  const unsigned reduced = ReduceMask(mask);
  // The search always hits exactly, because the list holds the reduced form of every mask from 0
  // to 255.
  return int(std::lower_bound(kMasks.begin(), kMasks.end(), reduced) - kMasks.begin());
}

bool Parse(const std::string& text, SetSource* out, std::vector<Problem>* problems) {
  *out = SetSource();
  // The caller's list may already hold problems, so success is judged by whether this call added
  // any, not by the list being empty.
  const std::size_t before = problems->size();
  std::vector<std::string> lines;
  {
    std::string line;
    for (char ch : text) {
      if (ch == '\n') {
        lines.push_back(line);
        line.clear();
      } else if (ch != '\r') {
        line += ch;
      }
    }
    // A final line break ends the last line; it does not start another one.
    if (!line.empty()) lines.push_back(line);
  }

  // Null until the first level line, which is how the branches below tell the head of the file
  // from a level. It points into out->levels and must be set again after each emplace_back, since
  // growth can move the elements.
  LevelSource* level = nullptr;
  auto problem = [&](int line, const std::string& reason) {
    Problem p;
    p.line = line;
    if (level) {
      // The level being read is the last one in the vector, so the current size is its number
      // counted from 1.
      p.level = int(out->levels.size());
      p.title = level->title;
    }
    p.reason = reason;
    problems->push_back(p);
  };

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int lineNo = int(i) + 1;
    const std::string& line = lines[i];
    // A zero byte would end a name early in the file's name tables.
    if (std::any_of(line.begin(), line.end(), [](char ch) { return (ch >= 0 && ch < 32 && ch != '\t') || ch == 127; })) {
      // Bytes of 128 and more pass the test whether char is signed or not, so names and titles may
      // hold UTF-8 text. A tab passes as a blank.
      problem(lineNo, "control character in the line");
      continue;
    }
    const auto w = words(line);
    if (w.empty() || w[0][0] == '#') continue;
    const std::string& key = w[0];

    if (key == "level") {
      out->levels.emplace_back();
      level = &out->levels.back();
      level->title = restAfterFirst(line);
      level->line = lineNo;
    } else if (key == "tileset") {
      // Each check guards the next: w[1] is parsed only when there are three words, and the number
      // is compared with earlier ones only once it has been parsed.
      int n = 0;
      if (level) {
        problem(lineNo, "tileset lines belong before the first level");
      } else if (w.size() != 3 || !parseInt(w[1], &n)) {
        problem(lineNo, "expected: tileset <number> <name>");
      } else if (out->tilesets.count(n)) {
        problem(lineNo, "tileset number " + w[1] + " given twice");
      } else {
        out->tilesets[n] = w[2];
        out->tilesetLines[n] = lineNo;
      }
    } else if (key == "legend") {
      // With fewer than three words the kind stays -1, so w[2] is not read and the line falls into
      // the format error below.
      const int kind = w.size() >= 3 ? kindOf(w[2]) : -1;
      if (w.size() != 4 || w[1].size() != 1 || kind < 0) {
        problem(lineNo, "expected: legend <character> <hero|bonus|birth|spikes|button|door> <name or direction>");
        continue;
      }
      const char c = w[1][0];
      if (isReserved(c)) {
        problem(lineNo, std::string("the character '") + c + "' is reserved");
        continue;
      }
      // The entry goes to the current level's legend, or to the set's before the first level. A
      // character given again in the same legend replaces the earlier entry without a message.
      LegendEntry e;
      e.kind = kind;
      if (kind == kObjectHero) {
        e.direction = directionOf(w[3]);
        if (e.direction < 0) {
          problem(lineNo, "hero direction must be left, right, up or down");
          continue;
        }
      } else {
        e.name = w[3];
      }
      (level ? level->legend : out->legend)[c] = e;
    } else if (!level) {
      // This branch stands before the keys that follow, so each of them may use the level pointer
      // without a null check.
      problem(lineNo, "'" + key + "' outside a level");
    } else if (key == "walls") {
      // When the number cannot be parsed the level keeps its default tileset. The line is
      // remembered either way, so Validate can point at it.
      if (w.size() != 2 || !parseInt(w[1], &level->wallTileset)) problem(lineNo, "expected: walls <tileset number>");
      level->wallsLine = lineNo;
    } else if (key == "background") {
      if (w.size() != 2)
        problem(lineNo, "expected: background <name>");
      else
        level->background = w[1];
    } else if (key == "extra") {
      if (w.size() < 2) problem(lineNo, "expected: extra <bonus name>...");
      // Several extra lines add up and repeated names are kept. With no name on the line the range
      // is empty and nothing is inserted.
      level->extras.insert(level->extras.end(), w.begin() + 1, w.end());
    } else if (key == "enemy") {
      EnemySource e;
      e.line = lineNo;
      // Eight words are the keyword, the name and six pairs. As a repeated or unknown key fails,
      // passing all six means each value has been given once, in any order.
      bool ok = w.size() == 8;
      bool seen[6] = {};
      if (ok) e.name = w[1];
      for (std::size_t k = 2; ok && k < w.size(); ++k) {
        const std::size_t eq = w[k].find('=');
        int slot = -1;
        if (eq != std::string::npos)
          for (int s = 0; s < 6; ++s)
            if (w[k].compare(0, eq, kEnemyKeys[s]) == 0 && eq == std::strlen(kEnemyKeys[s])) slot = s;
        // For "flee=1.5" the '=' is at 4, the slot is 1 and "1.5" is parsed. The slot is tested
        // first, so seen is never indexed with -1.
        if (slot < 0 || seen[slot] || !parseFloat(w[k].substr(eq + 1), &e.values[slot])) ok = false;
        if (slot >= 0) seen[slot] = true;
      }
      if (!ok)
        problem(lineNo, "expected: enemy <name> normal=<f> flee=<f> chase=<f> escape=<f> sight=<f> delay=<f>");
      else
        level->enemies.push_back(e);
    } else if (key == "map") {
      if (!level->map.empty()) problem(lineNo, "a second map in one level");
      // After a second map is reported its rows replace the first, so the level never holds more
      // than one map's rows.
      level->map.clear();
      level->mapLine = lineNo;
      bool ok = true;
      for (int r = 0; r < kSize; ++r) {
        if (i + 1 >= lines.size()) {
          problem(lineNo + r + 1, "the map needs 20 rows");
          ok = false;
          break;
        }
        // Moving the outer index here takes the row out of the main loop, so a row starting with
        // '#' is not dropped as a comment and a faulty row is not read as a keyword.
        std::string row = lines[++i];
        while (!row.empty() && (row.back() == ' ' || row.back() == '\t')) row.pop_back();
        if (row.size() != std::size_t(kSize)) {
          problem(int(i) + 1, "a map row needs exactly 20 characters, this one has " + std::to_string(row.size()));
          ok = false;
        }
        level->map.push_back(row);
      }
      // Reading goes on after a bad row so that each wrong row gets its own message, then the map
      // is emptied. The level is therefore also listed under "no map" below, and Validate passes
      // over it.
      if (!ok) level->map.clear();
    } else {
      problem(lineNo, "unknown line '" + key + "'");
    }
  }
  // This waits for the end of the text because a map may stand anywhere in its level. The problem
  // is built by hand since the lambda can name only the last level.
  for (std::size_t k = 0; k < out->levels.size(); ++k) {
    if (out->levels[k].map.empty()) {
      Problem p;
      p.line = out->levels[k].line;
      p.level = int(k) + 1;
      p.title = out->levels[k].title;
      p.reason = "no map";
      problems->push_back(p);
    }
  }
  if (out->levels.empty()) {
    Problem p;
    p.reason = "no level";
    problems->push_back(p);
  }
  return problems->size() == before;
}

ConfigNames ReadConfig(const std::string& dir) {
  ConfigNames names;
  static const char* const kFiles[] = {"bonus",      "enemy",  "tileset", "birthpoint", "background",
                                       "spikes",     "button", "door",    "portal"};
  for (const char* stem : kFiles) {
    const std::string path = dir + "/" + stem + ".ini";
    FILE* f = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened leaves no entry in sections, and Validate then accepts any name
    // of that sort. A file that opens without sections does leave an empty entry, and then every
    // such name is refused.
    if (f == nullptr) continue;
    std::fclose(f);
    aOptionsFile ini(path.c_str());
    auto& set = names.sections[stem];
    for (ini.firstSection(); !ini.isSectionsEnd(); ini.nextSection()) {
      const std::string section = ini.getSectionName();
      if (std::strcmp(stem, "bonus") == 0 && section == "a-z") {
        // The letter bonuses are named by the characters of Letters.
        const std::string letters = ini.hasKey("Letters") ? ini.getString("Letters") : std::string();
        for (char c : letters) {
          if (c == ' ' || c == ',') continue;
          // The game names each letter bonus by its lower-case character, whatever the case in Letters.
          const std::string name(1, static_cast<char>(c | 0x20));
          set.insert(name);
          // Type 3 is outside the types Validate insists on, so a letter bonus may stand where the
          // hero cannot walk.
          names.bonusTypes[name] = 3;
        }
        continue;
      }
      set.insert(section);
      // A missing Type counts as 0, which also frees the bonus from the reachability check.
      // Missing masks below count as 0 too, so a door and a button that both lack one match each
      // other.
      if (std::strcmp(stem, "bonus") == 0) names.bonusTypes[section] = ini.hasKey("Type") ? ini.getInt("Type") & 0xFF : 0;
      if (std::strcmp(stem, "door") == 0) names.doorMasks[section] = ini.hasKey("OpenMask") ? ini.getInt("OpenMask") : 0;
      if (std::strcmp(stem, "button") == 0)
        names.buttonMasks[section] = ini.hasKey("OpenMask") ? ini.getInt("OpenMask") : 0;
    }
  }
  return names;
}

void Validate(const SetSource& set, const ConfigNames* config, std::vector<Problem>* problems) {
  // Names pass when there is no configuration at all or when the file for that stem was not found;
  // only a file that was read can refuse a name.
  auto known = [&](const char* stem, const std::string& name) {
    if (config == nullptr) return true;
    auto it = config->sections.find(stem);
    return it == config->sections.end() || it->second.count(name) != 0;
  };

  for (const auto& [n, name] : set.tilesets) {
    Problem p;
    // The lookup with at() throws if the number is absent, so whoever fills tilesets must fill
    // tilesetLines with the same keys, as Parse does.
    p.line = set.tilesetLines.at(n);
    if (n > 9) {
      p.reason = "tileset number " + std::to_string(n) + " is not 0-9";
      problems->push_back(p);
    } else if (!known("tileset", name)) {
      p.reason = "tileset '" + name + "' is not defined by the configuration";
      problems->push_back(p);
    }
  }

  for (std::size_t li = 0; li < set.levels.size(); ++li) {
    const LevelSource& level = set.levels[li];
    if (level.map.size() != std::size_t(kSize)) continue;  // reported by the parser
    auto problem = [&](int line, int cell, const std::string& reason) {
      Problem p;
      p.line = line;
      p.level = int(li) + 1;
      p.title = level.title;
      p.cell = cell;
      p.reason = reason;
      problems->push_back(p);
    };
    auto cellLine = [&](int cell) { return level.mapLine + 1 + cell / kSize; };

    if (level.wallTileset < 0 || level.wallTileset > 9)
      problem(level.wallsLine, -1, "wall tileset number " + std::to_string(level.wallTileset) + " is not 0-9");
    bool usesWalls = false;
    // Invisible walls are left out because Compile writes them as one fixed value without a
    // tileset number, so a level with only those needs no tileset line.
    for (int i = 0; i < kCells; ++i) usesWalls |= at(level, i) == kWall || at(level, i) == kBreakable;
    if (usesWalls && !set.tilesets.count(level.wallTileset))
      problem(level.wallsLine ? level.wallsLine : level.line, -1,
              "wall tileset number " + std::to_string(level.wallTileset) + " has no tileset line");
    if (!level.background.empty() && !known("background", level.background))
      problem(level.line, -1, "background '" + level.background + "' is not defined by the configuration");

    int hero = -1, heroCount = 0;
    // Ends go in pairs: 0 leads to 1, 2 to 3 and 4 to 5. The even end is the entrance, and -1
    // means the end is not on the map.
    int portalCell[6] = {-1, -1, -1, -1, -1, -1};
    std::vector<int> births, buttons, doors, bonuses;
    for (int i = 0; i < kCells; ++i) {
      const char c = at(level, i);
      if (isWallChar(c) || c == kFloor) continue;
      if (c >= '0' && c <= '9') {
        const int e = c - '0';
        if (e > 5)
          problem(cellLine(i), i, "portal end " + std::to_string(e) + " is not 0-5");
        else if (portalCell[e] >= 0)
          problem(cellLine(i), i, "portal end " + std::to_string(e) + " used twice");
        else
          portalCell[e] = i;
        continue;
      }
      const LegendEntry* e = lookup(set, level, c);
      if (e == nullptr) {
        problem(cellLine(i), i, std::string("the character '") + c + "' is not in the legend");
        continue;
      }
      // Indexed by the object kind, so the order must follow the kObject numbers. The hero is
      // excluded before the lookup, as it has a direction instead of a name.
      static const char* const kStems[8] = {"", "", "bonus", "birthpoint", "", "spikes", "button", "door"};
      if (e->kind != kObjectHero && !known(kStems[e->kind], e->name))
        problem(cellLine(i), i, "'" + e->name + "' is not defined by " + kStems[e->kind] + ".ini");
      switch (e->kind) {
        case kObjectHero:
          // The first hero found is kept even when there are more, so the reachability checks can
          // still run and report in the same pass.
          if (heroCount++ == 0) hero = i;
          break;
        case kObjectBonus: bonuses.push_back(i); break;
        case kObjectBirth: births.push_back(i); break;
        case kObjectButton: buttons.push_back(i); break;
        case kObjectDoor: doors.push_back(i); break;
        default: break;
      }
    }
    if (heroCount != 1)
      problem(level.mapLine, -1, "needs exactly one hero start, has " + std::to_string(heroCount));
    for (int e = 0; e < 6; e += 2) {
      if ((portalCell[e] >= 0) != (portalCell[e + 1] >= 0)) {
        // Flipping the lowest bit names the other end of the pair: 2 becomes 3 and 3 becomes 2.
        const int have = portalCell[e] >= 0 ? e : e + 1;
        problem(cellLine(portalCell[have]), portalCell[have],
                "portal end " + std::to_string(have) + " has no partner " + std::to_string(have ^ 1));
      } else if (portalCell[e] >= 0 && !known("portal", "portal" + std::to_string(e))) {
        problem(cellLine(portalCell[e]), portalCell[e], "'portal" + std::to_string(e) + "' is not defined by portal.ini");
      }
    }
    for (const std::string& name : level.extras)
      if (!known("bonus", name)) problem(level.line, -1, "extra bonus '" + name + "' is not defined by bonus.ini");
    // Speeds are compared without their sign, so a large negative one is refused too. The loop
    // stops before sight and delay, which are not speeds.
    for (const EnemySource& en : level.enemies) {
      if (!known("enemy", en.name)) problem(en.line, -1, "enemy '" + en.name + "' is not defined by enemy.ini");
      // The game's reader refuses faster enemies (kMaxEnemySpeed).
      for (int s = 0; s < 4; ++s)
        if (std::fabs(en.values[s]) > kMaxEnemySpeed)
          problem(en.line, -1, std::string("enemy ") + kEnemyKeys[s] + " speed beyond " +
                                   std::to_string(int(kMaxEnemySpeed)) + " pixels per second");
    }

    for (int b : births) {
      bool open = false;
      for (int dir = 0; dir < 4; ++dir) {
        const int n = neighbourOf(b, dir);
        // The map edge counts as closed, and so does a breakable wall; a door or another object
        // counts as open.
        open |= n >= 0 && !isWallChar(at(level, n));
      }
      if (!open) problem(cellLine(b), b, "birth point walled in on all four sides");
    }

    // Reachability: walls solid (breakable ones too, unless asked), doors closed until a reached
    // button of their mask opens them, an entrance takes the hero to its exit.
    auto isDoor = [&](int cell) { return std::find(doors.begin(), doors.end(), cell) != doors.end(); };
    auto doorOpened = [&](int door, const std::vector<bool>& reached) {
      for (int b : buttons) {
        if (!reached[std::size_t(b)]) continue;
        // Without masks there is no way to pair them, so any reached button is taken to open every
        // door.
        if (config == nullptr || config->doorMasks.empty() || config->buttonMasks.empty()) return true;
        // Both entries exist here, since a cell gets into doors or buttons only after its legend
        // entry has been found.
        const LegendEntry* de = lookup(set, level, at(level, door));
        const LegendEntry* be = lookup(set, level, at(level, b));
        auto dm = config->doorMasks.find(de->name);
        auto bm = config->buttonMasks.find(be->name);
        if (dm != config->doorMasks.end() && bm != config->buttonMasks.end() && dm->second == bm->second) return true;
      }
      return false;
    };
    auto reach = [&](const std::vector<int>& starts, bool breakablePassable, bool doorsOpen) {
      std::vector<bool> reached(kCells, false);
      // A door is refused if its button has not been reached yet, so the flood repeats until a
      // pass adds nothing. If the hero starts beside a door and the button is ten cells away, pass
      // one reaches the button and pass two, starting again from all reached cells, goes through
      // the door.
      for (bool grew = true; grew;) {
        grew = false;
        std::vector<int> queue;
        for (int s : starts)
          if (s >= 0 && !reached[std::size_t(s)]) {
            reached[std::size_t(s)] = true;
            queue.push_back(s);
          }
        for (int i = 0; i < kCells; ++i)
          if (reached[std::size_t(i)]) queue.push_back(i);
        // The queue grows while it is walked, so it is read by index and the cell is copied; an
        // iterator or reference could be left dangling by push_back.
        for (std::size_t q = 0; q < queue.size(); ++q) {
          const int c = queue[q];
          std::vector<int> next;
          for (int dir = 0; dir < 4; ++dir) next.push_back(neighbourOf(c, dir));
          // Portals work one way: only the even end adds a step, so standing on the odd end leads
          // nowhere special.
          for (int e = 0; e < 6; e += 2)
            if (portalCell[e] == c && portalCell[e + 1] >= 0) next.push_back(portalCell[e + 1]);
          for (int n : next) {
            if (n < 0 || reached[std::size_t(n)]) continue;
            const char ch = at(level, n);
            if (ch == kWall || ch == kInvisible || (ch == kBreakable && !breakablePassable)) continue;
            if (isDoor(n) && !doorsOpen && !doorOpened(n, reached)) continue;
            reached[std::size_t(n)] = true;
            queue.push_back(n);
            grew = true;
          }
        }
      }
      return reached;
    };

    if (hero >= 0) {
      std::vector<int> starts = births;
      starts.push_back(hero);
      // The widest case: birth points count as starts, breakable walls are gone and doors stand
      // open. If even this flood stays off the outer ring of cells, nothing that walks can get to
      // the edge.
      const auto outer = reach(starts, true, true);
      for (int i = 0; i < kCells; ++i) {
        const int c = i % kSize, r = i / kSize;
        const bool ring = c == 0 || r == 0 || c == kSize - 1 || r == kSize - 1;
        if (ring && outer[std::size_t(i)] && !isWallChar(at(level, i)))
          problem(cellLine(i), i, "the playfield is open at its edge");
      }
      // The strictest case: only the hero starts, breakable walls hold and doors need their
      // button. A bonus reachable only by breaking a wall is therefore reported.
      const auto reached = reach({hero}, false, false);
      for (int b : bonuses) {
        const LegendEntry* e = lookup(set, level, at(level, b));
        int type = -1;
        if (config != nullptr) {
          auto it = config->bonusTypes.find(e->name);
          if (it != config->bonusTypes.end()) type = it->second;
        }
        // Types 1 and 2 must be reachable, and so must a bonus whose type is unknown, as happens
        // without a configuration. Other known types may be out of reach.
        const bool mustReach = type < 0 || type == 1 || type == 2;
        if (mustReach && !reached[std::size_t(b)])
          problem(cellLine(b), b, "bonus '" + e->name + "' cannot be reached from the hero start");
      }
    }
  }
}

// Expects a set that passed Validate. Unknown characters and numbers out of range are not reported
// here; a character without a legend entry simply becomes floor.
std::vector<unsigned char> Compile(const SetSource& set) {
  NameTable tables[kTableCount];
  int maxTileset = -1;
  for (const auto& [n, name] : set.tilesets) maxTileset = std::max(maxTileset, n);
  // Wall tiles refer to a tileset by its number, so gaps need a place of their own: numbers 0 and
  // 2 give three names, the middle one empty. Without tilesets the maximum stays -1 and the table
  // is empty.
  for (int n = 0; n <= maxTileset; ++n) {
    auto it = set.tilesets.find(n);
    tables[kTableTiles].names.push_back(it != set.tilesets.end() ? it->second : std::string());
  }

  std::vector<std::vector<unsigned char>> records;
  for (const LevelSource& level : set.levels) {
    std::vector<unsigned char> rec;
    std::uint16_t tiles[kCells], objects[kCells];
    // The number sits in bits 10 to 14, above the tile index: tileset 3 gives 0x0C00, and with the
    // top bit and tile 46 the cell becomes 0x8C2E.
    const std::uint16_t wallSet = std::uint16_t((level.wallTileset & 0x1F) << 10);
    for (int i = 0; i < kCells; ++i) {
      const char c = at(level, i);
      objects[i] = 0;
      if (c == kWall) {
        unsigned mask = 0;
        // The order of these offsets must match the bits ReduceMask tests: left, right, up, down,
        // then up-left, up-right, down-left and down-right.
        static const int kDx[8] = {-1, 1, 0, 0, -1, 1, -1, 1};
        static const int kDy[8] = {0, 0, -1, 1, -1, -1, 1, 1};
        for (int b = 0; b < 8; ++b) {
          const int x = i % kSize + kDx[b], y = i / kSize + kDy[b];
          // Cells beyond the map count as wall, so a border wall is drawn as joined to the
          // outside. Breakable and invisible walls join in the same way.
          const bool outside = x < 0 || y < 0 || x >= kSize || y >= kSize;
          if (outside || isWallChar(at(level, y * kSize + x))) mask |= 1u << b;
        }
        tiles[i] = std::uint16_t(0x8000 | wallSet | WallTile(mask));
      } else if (c == kBreakable) {
        tiles[i] = std::uint16_t(0x8000 | wallSet | kBreakableTile);
      } else if (c == kInvisible) {
        tiles[i] = 0xFFFF;
      } else {
        // An object's cell gets the same tile value as bare floor; what stands there is told only
        // by the objects array.
        tiles[i] = 0x7FFF;
        if (c >= '0' && c <= '5') {
          objects[i] = object_code(kObjectPortal, c - '0');
        } else if (const LegendEntry* e = lookup(set, level, c)) {
          static const int kTableOf[8] = {-1, -1, kTableBonus, kTableBirth, -1, kTableSpikes, kTableButton, kTableDoor};
          // Asking for the index also adds the name on first use, so the tables are complete only
          // after the last level. The hero must take the other path, because its table number is
          // -1.
          const int index = e->kind == kObjectHero ? e->direction : tables[kTableOf[e->kind]].Index(e->name);
          objects[i] = object_code(e->kind, index);
        }
      }
    }
    for (int i = 0; i < kCells; ++i) put16(rec, tiles[i]);
    for (int i = 0; i < kCells; ++i) put16(rec, objects[i]);
    // The index 0 is a real background, so a level without one is marked by all bits set.
    put32(rec, level.background.empty() ? 0xFFFFFFFFu : std::uint32_t(tables[kTableBack].Index(level.background)));
    put32(rec, std::uint32_t(level.extras.size()));
    // Extras share the bonus table with the bonuses on the map, so a name used in both places is
    // stored once.
    for (const std::string& name : level.extras) put32(rec, std::uint32_t(tables[kTableBonus].Index(name)));
    put32(rec, std::uint32_t(level.enemies.size()));
    for (const EnemySource& en : level.enemies) {
      put32(rec, std::uint32_t(tables[kTableEnemy].Index(en.name)));
      for (float v : en.values) putFloat(rec, v);
    }
    records.push_back(std::move(rec));
  }

  std::vector<unsigned char> head;
  put32(head, std::uint32_t(records.size()));
  std::vector<unsigned char> strings;
  // The tables go out in the order of the kTable numbers, each with its count and zero-ended
  // names. This has to follow the loop over the levels, which is still adding names.
  for (const NameTable& t : tables) {
    put32(strings, std::uint32_t(t.names.size()));
    for (const std::string& name : t.names) {
      strings.insert(strings.end(), name.begin(), name.end());
      strings.push_back(0);
    }
  }
  // Offsets count from the start of the file: the level count, one offset per level, then the
  // names. With two levels and 100 bytes of names the first record begins at 4+8+100=112.
  std::size_t offset = 4 + 4 * records.size() + strings.size();
  for (const auto& rec : records) {
    put32(head, std::uint32_t(offset));
    offset += rec.size();
  }
  head.insert(head.end(), strings.begin(), strings.end());
  for (const auto& rec : records) head.insert(head.end(), rec.begin(), rec.end());
  return head;
}

std::vector<unsigned char> Build(const std::string& text, const ConfigNames* config, std::vector<Problem>* problems) {
  SetSource set;
  const std::size_t before = problems->size();
  Parse(text, &set, problems);
  // Validation runs even when parsing failed, so one run shows as many problems as it can; levels
  // without a full map are skipped there.
  Validate(set, config, problems);
  if (problems->size() != before) return {};
  return Compile(set);
}

int Run(const std::vector<std::string>& args, std::ostream& err) {
  static const char* const kUsage = "usage: levelc [--config DIR] [--check] [-o OUT.lev] SOURCE.txt\n";
  std::string config, out, source;
  bool checkOnly = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option that lacks its value falls through to the usage message, because it starts with
    // '-' and cannot pass as the source. A second source name ends there too.
    if (a == "--config" && i + 1 < args.size()) {
      config = args[++i];
    } else if (a == "-o" && i + 1 < args.size()) {
      out = args[++i];
    } else if (a == "--check") {
      checkOnly = true;
    } else if (!a.empty() && a[0] != '-' && source.empty()) {
      source = a;
    } else {
      err << kUsage;
      return 2;
    }
  }
  // Exit status 2 means wrong arguments; problems in the source and files that cannot be read or
  // written give 1.
  if (source.empty() || (out.empty() && !checkOnly)) {
    err << kUsage;
    return 2;
  }
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    err << source << ": cannot read the file\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();

  ConfigNames names;
  if (!config.empty()) names = ReadConfig(config);
  std::vector<Problem> problems;
  // Without --config a null pointer is passed, not the empty ConfigNames, so that doors, bonuses
  // and names are judged by the rules for an unknown configuration.
  const auto bytes = Build(text.str(), config.empty() ? nullptr : &names, &problems);
  for (const auto& p : problems) err << p.Text(source) << "\n";
  if (!problems.empty()) return 1;
  if (checkOnly) return 0;

  // Written beside the target and renamed, so a failed run never leaves half a file.
  const std::string temp = out + ".tmp";
  bool ok;
  {
    std::ofstream o(temp, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Buffered bytes may only fail to be written on closing, so the stream is closed before its
    // state is read. It must also be closed before the rename.
    o.close();
    ok = bool(o);
  }
  if (!ok || std::rename(temp.c_str(), out.c_str()) != 0) {
    err << out << ": cannot write the file\n";
    // Whichever of the two steps failed, the temporary file is removed and an existing output file
    // keeps its old content.
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}

}  // namespace levelc
