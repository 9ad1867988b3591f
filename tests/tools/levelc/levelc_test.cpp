// The level compiler: wall tiles from neighbours, the source parser, the checks and the file it
// writes, read back by the game's reader.
#include "levelc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "game/level/c_levelfile.h"
#include "game/level/level_text.h"
#include "support/test_support.h"

using leveltest::Level;
using leveltest::kPreamble;

namespace {

// Build's return value is dropped, so a case is judged by the reported problems alone. Without a
// config there are no ini files to look names up in.
std::vector<levelc::Problem> check(const std::string& source, const levelc::ConfigNames* config = nullptr) {
  std::vector<levelc::Problem> problems;
  levelc::Build(source, config, &problems);
  return problems;
}

// One line per problem, so the result is empty exactly when the list is. Tests can compare it with
// "" and still show the whole list on failure.
std::string joined(const std::vector<levelc::Problem>& problems) {
  std::string s;
  for (const auto& p : problems) s += p.Text("src") + "\n";
  return s;
}

}  // namespace

TEST(LevelcWallTiles, FortySevenTilesInMaskOrder) {
  std::set<int> tiles;
  // Many of the 256 masks share a tile, because a diagonal neighbour counts only when both sides
  // next to it are walls too. The set removes the repeats; a size of 47 with ends 0 and 46 means
  // the numbers have no gap.
  for (unsigned m = 0; m < 256; ++m) tiles.insert(levelc::WallTile(m));
  EXPECT_EQ(tiles.size(), 47u);
  EXPECT_EQ(*tiles.begin(), 0);
  EXPECT_EQ(*tiles.rbegin(), 46);

  // The low four bits are the sides (0x01 left, 0x02 right, 0x04 up, 0x08 down), the high four the
  // corners (0x10 up-left, 0x20 up-right, 0x40 down-left, 0x80 down-right). The sixteen masks
  // without corners keep their own value as tile, so 0x15, the first with a corner that counts, is
  // 16.
  struct Case {
    unsigned mask;
    int tile;
  };
  // Sorted reduced masks: 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,20,21,22,23,29,30,31,...
  const Case cases[] = {
      {0x00, 0}, {0x01, 1}, {0x0F, 15},
      {0x10, 0},   // Up-Left without Up and Left is dropped
      {0x14, 4},   // Up-Left with Up only is dropped
      {0x15, 16},  // Up, Left and Up-Left
      {0xFF, 46},
  };
  for (const Case& c : cases) EXPECT_EQ(levelc::WallTile(c.mask), c.tile) << std::hex << c.mask;
}

TEST(LevelcParse, ReportsSyntaxProblemsWithTheirLine) {
  struct Case {
    std::string source;
    // Counts from 1; 0 when the problem belongs to the source as a whole, such as one without a
    // level.
    int line;
    const char* reason;
  };
  const std::string map = leveltest::Map({"#####", "#h.o#", "#####"});
  const Case cases[] = {
      {"level A\nwalls x\n" + map, 2, "expected: walls"},
      {"level A\nenemy Ghost normal=1 flee=2\n" + map, 2, "expected: enemy"},
      {"level A\nenemy Ghost normal=1 flee=2 chase=3 escape=4 sight=5 delay=zz\n" + map, 2, "expected: enemy"},
      {"level A\nenemy Ghost normal=1 normal=2 chase=3 escape=4 sight=5 delay=6\n" + map, 2, "expected: enemy"},
      {"level A\nlegend # bonus Pellet\n" + map, 2, "reserved"},
      {"level A\nlegend x dragon Pellet\n" + map, 2, "expected: legend"},
      {"level A\nlegend x hero sideways\n" + map, 2, "hero direction"},
      {"walls 0\nlevel A\n" + map, 1, "outside a level"},
      {"level A\nmap\n####\n", 3, "exactly 20 characters"},
      {"level A\nmap\n####################\n", 4, "needs 20 rows"},
      {"level A\nfly away\n" + map, 2, "unknown line"},
      {"level A\n" + map + "tileset 1 Brick\n", 23, "before the first level"},
      {"tileset 1 Brick\ntileset 1 Stone\nlevel A\n" + map, 2, "given twice"},
      {"level A\nwalls 0\n", 1, "no map"},
      {"# only a comment\n", 0, "no level"},
      {"legend x bonus Pel" + std::string(1, '\0') + "let\nlevel A\n" + map, 1, "control character"},
      {"level A\nextra Ch\x01rry\n" + map, 2, "control character"},
  };
  for (const Case& c : cases) {
    levelc::SetSource set;
    std::vector<levelc::Problem> problems;
    EXPECT_FALSE(levelc::Parse(c.source, &set, &problems)) << c.source;
    bool found = false;
    // Other problems may be listed as well; one with the right line and wording is enough.
    for (const auto& p : problems) found |= p.line == c.line && p.reason.find(c.reason) != std::string::npos;
    EXPECT_TRUE(found) << "wanted line " << c.line << " '" << c.reason << "' in:\n" << joined(problems);
  }
}

TEST(LevelcCheck, RefusesBrokenLevelsNamingCellAndReason) {
  struct Case {
    const char* what;
    std::string source;
    // Row * 20 + column, both from 0, or -1 when no single cell is to blame. A pellet in the
    // second row and fourth column is 20 + 3 = 23.
    int cell;
    const char* reason;
    int level = 1;  // 0: a problem of the whole set
  };
  // Portal end 0 belongs with 1 and 2 with 3, which is why a lone 3 asks for 2. Where end 0 stands
  // at cells 22 and 25, the second one is blamed. A breakable wall stops the search for pellets as
  // a solid one does, and a door stays shut unless a button for it can be reached.
  const Case cases[] = {
      {"no hero", Level({"#####", "#..o#", "#####"}), -1, "exactly one hero start, has 0"},
      {"two heroes", Level({"#####", "#hho#", "#####"}), -1, "exactly one hero start, has 2"},
      {"open edge", Level({"###.#", "#h.o#", "#####"}), 3, "open at its edge"},
      {"unreachable pellet", Level({"#####", "#h#o#", "#####"}), 23, "cannot be reached"},
      {"pellet behind a breakable wall", Level({"#####", "#h%o#", "#####"}), 23, "cannot be reached"},
      {"door without button", Level({"######", "#h.do#", "######"}), 24, "cannot be reached"},
      {"walled-in birth point", Level({"#####", "#h.o#", "#####", "##B##", "#####"}), 62, "walled in"},
      {"portal end 7", Level({"######", "#h.o7#", "######"}), 24, "portal end 7 is not 0-5"},
      {"portal end twice", Level({"#######", "#h0.10#", "#######"}), 25, "portal end 0 used twice"},
      {"lone portal end", Level({"######", "#h.o3#", "######"}), 24, "portal end 3 has no partner 2"},
      {"unknown character", Level({"#####", "#h?o#", "#####"}), 22, "not in the legend"},
      {"tileset 12", "tileset 12 Odd\n" + Level({"#####", "#h.o#", "#####"}), -1, "tileset number 12 is not 0-9", 0},
      {"walls without tileset", Level({"#####", "#h.o#", "#####"}, "walls 3"), -1, "has no tileset line"},
      {"enemy too fast",
       Level({"#####", "#h.o#", "#####"}, "enemy Ghost normal=1 flee=2 chase=30001 escape=4 sight=5 delay=6"), -1,
       "enemy chase speed beyond 30000 pixels per second"},
  };
  for (const Case& c : cases) {
    const auto problems = check(kPreamble + c.source);
    bool found = false;
    // Cell, level and wording must match in the same problem; partial matches spread over several
    // do not count.
    for (const auto& p : problems)
      found |= p.cell == c.cell && p.reason.find(c.reason) != std::string::npos && p.level == c.level;
    EXPECT_TRUE(found) << c.what << ":\n" << joined(problems);
  }
}

TEST(LevelcCheck, AcceptsWhatThePlayerCanReach) {
  // The first drawing adds the button u to the door case that is refused above. In the third, end
  // 0 at cell 23 leads to end 1 at cell 62, right beside the pellet at 61.
  const std::string cases[] = {
      // A reachable button opens the door in front of the pellet.
      Level({"#######", "#hu.do#", "#######"}),
      // An open cell on the edge that nothing can reach.
      Level({"#####", "#h.o#", "#####", "..###", "#####"}),
      // A portal takes the hero to a closed room with a pellet.
      Level({"######", "#h.0##", "######", "#o1###", "######"}),
      // A birth point with one open side.
      Level({"#####", "#hBo#", "#####"}),
  };
  for (const std::string& c : cases) EXPECT_EQ(joined(check(kPreamble + c)), "") << c;
}

TEST(LevelcCheck, UsesTheConfigurationForNamesTypesAndMasks) {
  test::TempDir dir;
  test::writeFile(dir.file("bonus.ini"),
                  "[Pellet]\nType = 1\n[Cherry]\nType = 0\n[a-z]\nLetters = ABC\n");
  test::writeFile(dir.file("door.ini"), "[Red]\nOpenMask = 1\n[Blue]\nOpenMask = 2\n");
  // Red and Blue have masks 1 and 2, with no bit in common, so a Blue button leaves a Red door
  // shut.
  test::writeFile(dir.file("button.ini"), "[Red]\nOpenMask = 1\n[Blue]\nOpenMask = 2\n");
  test::writeFile(dir.file("tileset.ini"), "[Stone]\n");
  test::writeFile(dir.file("portal.ini"), "[portal0]\n");
  // No enemy.ini or background.ini was written, so enemy and background names go unchecked. Two of
  // the cases below rely on that.
  const levelc::ConfigNames config = levelc::ReadConfig(dir.path());

  // Fruit behind a breakable wall and a letter need not be reachable; the pellet must.
  EXPECT_EQ(joined(check(std::string(kPreamble) + "legend a bonus a\n" + Level({"#####", "#h%f#", "#.%a#", "#o###", "#####"}),
                         &config)),
            "");

  struct Case {
    std::string source;
    const char* reason;
  };
  const Case cases[] = {
      {Level({"#####", "#h.x#", "#####"}), "'Ghost' is not defined by bonus.ini"},
      {Level({"#####", "#h.o#", "#####"}, "background Night"), ""},  // background.ini missing: not checked
      {Level({"#####", "#h.o#", "#####"}, "enemy Ghost normal=1 flee=2 chase=3 escape=4 sight=5 delay=6"), ""},
      {Level({"#####", "#h.o#", "#####"}, "extra Apple"), "extra bonus 'Apple' is not defined"},
      {Level({"########", "#h2o.3.#", "########"}), "'portal2' is not defined by portal.ini"},
      // The blue button does not open the red door.
      {Level({"#######", "#hv.do#", "#######"}), "cannot be reached"},
  };
  for (const Case& c : cases) {
    // Ghost is undefined in each of these sources, yet some cases expect no problem: a legend name
    // is looked up only once a map uses its character.
    const std::string source = std::string(kPreamble) + "legend x bonus Ghost\nlegend v button Blue\n" + c.source;
    const std::string text = joined(check(source, &config));
    // An empty reason asks for no problem at all, not just for the absence of a certain one.
    if (*c.reason == 0)
      EXPECT_EQ(text, "") << c.source;
    else
      EXPECT_NE(text.find(c.reason), std::string::npos) << c.reason << " in:\n" << text;
  }
  // Written without kPreamble, which already names tileset 0 and would clash with this line. The
  // hero's legend therefore has to be given here too.
  const std::string bad = joined(check("tileset 0 Marble\nlegend h hero up\n" + Level({"####", "#h.#", "####"}), &config));
  EXPECT_NE(bad.find("tileset 'Marble' is not defined"), std::string::npos) << bad;
}

TEST(LevelcCompile, WritesWhatTheGameReads) {
  // The first level puts one object of each tested kind in the 20-wide grid: the button in row 4,
  // column 1 is cell 4 * 20 + 1 = 81. The second has none of the optional lines and so shows the
  // defaults.
  const std::string source = std::string(kPreamble) + "tileset 2 Brick\n" +
                             Level({"######", "#h.o.#", "#%.+B#", "#0.1s#", "#u.d.#", "######"},
                                   "walls 2\nbackground Night\nextra Cherry Pellet Cherry\n"
                                   "enemy Ghost normal=60 flee=40.5 chase=80 escape=120 sight=150 delay=2\n"
                                   "enemy Imp normal=1 flee=2 chase=3 escape=4 sight=5 delay=6") +
                             Level({"#####", "#h.o#", "#####"});
  const auto bytes = leveltest::Compile(source);
  CLevelFile file;
  ASSERT_TRUE(file.LoadFromMemory(bytes.data(), bytes.size()));
  ASSERT_EQ(file.GetLevelCount(), 2);
  // This table is indexed by tileset number, so the unused 1 leaves an empty name between 0 and 2.
  EXPECT_EQ(file.GetNames(kTableTiles), (std::vector<std::string>{"Stone", "", "Brick"}));
  // A name is stored once and records refer to it by position: Pellet is 0, Cherry is 1. That is
  // why the extras Cherry Pellet Cherry come back as 1, 0, 1.
  EXPECT_EQ(file.GetNames(kTableBonus), (std::vector<std::string>{"Pellet", "Cherry"}));
  EXPECT_EQ(file.GetNames(kTableEnemy), (std::vector<std::string>{"Ghost", "Imp"}));
  EXPECT_EQ(file.GetNames(kTableBack), (std::vector<std::string>{"Night"}));

  // Used again for level 2, so the empty lists checked there also show that nothing of level 1
  // stays in the record.
  LevelRecord r{};
  ASSERT_TRUE(file.GetLevel(1, &r));
  // A wall's word has the solid flag in bit 15, the tileset in bits 10 to 14 and the tile below
  // them. Tileset 2 gives 0x0800.
  const std::uint16_t wallSet2 = 2 << 10;
  // Corner (0,0): outside counts solid, right and down are walls, down-right is the hero's floor.
  EXPECT_EQ(r.tiles[0], 0x8000 | wallSet2 | levelc::WallTile(0x7F));
  // Guards the check above: if this mask gave the fully surrounded tile 46, a compiler that missed
  // the floor at the corner would still match.
  EXPECT_NE(levelc::WallTile(0x7F), 46);
  // (1,0): left, right and up (outside) solid, the hero's floor below: down-left is dropped.
  EXPECT_EQ(r.tiles[1], 0x8000 | wallSet2 | levelc::WallTile(0x01 | 0x02 | 0x04 | 0x10 | 0x20));
  EXPECT_EQ(r.tiles[41], 0x8000 | wallSet2 | 50);  // breakable
  EXPECT_EQ(r.tiles[43], 0xFFFF);                  // invisible solid
  EXPECT_EQ(r.tiles[21], 0x7FFF);                  // the hero's floor
  EXPECT_EQ(r.objects[21], object_code(kObjectHero, 1));
  EXPECT_EQ(r.objects[23], object_code(kObjectBonus, 0));
  EXPECT_EQ(r.objects[44], object_code(kObjectBirth, 0));
  EXPECT_EQ(r.objects[61], object_code(kObjectPortal, 0));
  EXPECT_EQ(r.objects[63], object_code(kObjectPortal, 1));
  EXPECT_EQ(r.objects[64], object_code(kObjectSpikes, 0));
  EXPECT_EQ(r.objects[81], object_code(kObjectButton, 0));
  EXPECT_EQ(r.objects[83], object_code(kObjectDoor, 0));
  EXPECT_EQ(r.background, 0);
  EXPECT_EQ(r.extraBonuses, (std::vector<std::int32_t>{1, 0, 1}));
  ASSERT_EQ(r.enemies.size(), 2u);
  EXPECT_EQ(r.enemies[0].name, 0);
  // A speed with a fraction must come through the file unrounded.
  EXPECT_FLOAT_EQ(r.enemies[0].fleeSpeed, 40.5f);
  EXPECT_FLOAT_EQ(r.enemies[0].birthDelay, 2.0f);
  EXPECT_EQ(r.enemies[1].name, 1);
  EXPECT_FLOAT_EQ(r.enemies[1].normalSpeed, 1.0f);
  EXPECT_FLOAT_EQ(r.enemies[1].sightRange, 5.0f);

  ASSERT_TRUE(file.GetLevel(2, &r));
  // No background is -1, because 0 is already the first name in the table.
  EXPECT_EQ(r.background, -1);
  EXPECT_TRUE(r.extraBonuses.empty());
  EXPECT_TRUE(r.enemies.empty());
  EXPECT_EQ(r.tiles[0] & 0x7C00, 0);  // walls of tileset 0 by default
}

TEST(LevelcCommand, WritesOnlyWhatPassesAndSaysWhy) {
  test::TempDir dir;
  const std::string good = dir.file("good.txt"), bad = dir.file("bad.txt"), out = dir.file("out.lev");
  test::writeFile(good, std::string(kPreamble) + Level({"#####", "#h.o#", "#####"}));
  test::writeFile(bad, std::string(kPreamble) + Level({"#####", "#..o#", "#####"}));
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
    // Whether the shared output file exists after the case.
    bool written;
  };
  // The order matters: out is looked for after each case, so the one run that creates it has to
  // come last. Status 2 means wrong arguments, 1 a source that cannot be read or compiled or an
  // output that cannot be written, 0 success.
  const Case cases[] = {
      {{}, 2, "usage:", false},
      {{good}, 2, "usage:", false},
      {{"-x", good}, 2, "usage:", false},
      {{"-o", out, dir.file("missing.txt")}, 1, "missing.txt: cannot read the file", false},
      {{"-o", out, bad}, 1, "bad.txt:10: level 1 \"Test\": needs exactly one hero start, has 0", false},
      {{"--check", good}, 0, "", false},
      {{"-o", dir.file("no/such/dir/out.lev"), good}, 1, "out.lev: cannot write the file", false},
      {{"-o", out, good}, 0, "", true},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    EXPECT_EQ(levelc::Run(c.args, err), c.status) << c.message;
    // An empty message demands silence: a successful run prints nothing.
    if (*c.message)
      EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    else
      EXPECT_EQ(err.str(), "");
    EXPECT_EQ(std::filesystem::exists(out), c.written) << c.message;
    // Neither a failed nor a successful run may leave this name behind next to the output.
    EXPECT_FALSE(std::filesystem::exists(out + ".tmp"));
  }
  // The loop only shows that a file appeared; loading it shows that it holds the one level of
  // good.txt.
  const std::string bytes = test::readFile(out);
  CLevelFile file;
  EXPECT_TRUE(file.LoadFromMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  EXPECT_EQ(file.GetLevelCount(), 1);
}
