// The level file reader: a good file read back, then every count, offset, string and index of a
// damaged one refused with its log line and nothing read outside the bytes.
#include "game/level/c_levelfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "game/level/level_text.h"
#include "support/test_support.h"
#include "tessel/files/home_fixture.h"

using leveltest::kPreamble;
using leveltest::Level;

namespace {

using Bytes = std::vector<unsigned char>;

// Puts four bytes together with the lowest first, so the result does not depend on the byte order
// of the machine: 1, 0, 0, 0 gives 1. The index is not checked, and the caller must see to it that
// four bytes lie there.
std::uint32_t get32(const Bytes& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::uint32_t(b[at + i]) << (8 * i);
  return v;
}
// Writes the same byte order that get32 reads. Negative numbers are passed as their bit pattern:
// 0xFFFFFFFE is what the reader reports as -2.
void set32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (unsigned char)(v >> (8 * i));
}
void set16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = (unsigned char)v;
  b[at + 1] = (unsigned char)(v >> 8);
}
// Copies the bit pattern instead of converting the value, so that a NaN reaches the file as a NaN.
void setFloat(Bytes& b, std::size_t at, float f) {
  std::uint32_t v;
  std::memcpy(&v, &f, 4);
  set32(b, at, v);
}

// Two levels; level 1 has a background, two extra bonuses and two enemies.
Bytes goodFile() {
  // The map is 20 cells wide, so row 1 starts at cell 20. That puts the hero in cell 21 and the
  // portal ends 0 and 1 in cells 43 and 63, numbers the tests below rely on. Moving anything in
  // these rows means changing them too.
  return leveltest::Compile(std::string(kPreamble) +
                            Level({"######", "#h.o.#", "#B.0.#", "#..1.#", "######"},
                                  "background Night\nextra Cherry Pellet\n"
                                  "enemy Ghost normal=60 flee=40 chase=80 escape=120 sight=150 delay=2\n"
                                  "enemy Ghost normal=1 flee=2 chase=3 escape=4 sight=5 delay=6") +
                            Level({"#####", "#h.o#", "#####"}));
}

// Where the fields of level 1 lie.
struct Layout {
  std::size_t record, objects, background, extraCount, extras, enemyCount, enemies;
  // Must be built from an undamaged file, since it follows the offset at byte 4 and the extra
  // bonus count. A layer is 400 cells of two bytes, 800 in all: tiles first, then objects, then
  // the background index and the extra count with four bytes each.
  explicit Layout(const Bytes& b) {
    record = get32(b, 4);
    objects = record + 800;
    background = record + 1600;
    extraCount = record + 1604;
    extras = record + 1608;
    // The extras vary in number, so what follows them has no fixed place. With the two extras of
    // goodFile the enemy count lies 1616 bytes into the record and the first enemy at 1620.
    enemyCount = extras + 4 * get32(b, extraCount);
    enemies = enemyCount + 4;
  }
};

}  // namespace

TEST(LevelFile, ReadsCountsTablesAndRecords) {
  const Bytes bytes = goodFile();
  CLevelFile file;
  ASSERT_TRUE(file.LoadFromMemory(bytes.data(), bytes.size(), "good"));
  EXPECT_EQ(file.GetFileName(), "good");
  EXPECT_EQ(file.GetLevelCount(), 2);
  EXPECT_STREQ(file.GetName(kTableBonus, 1), "Cherry");
  EXPECT_STREQ(file.GetName(kTableEnemy, 0), "Ghost");
  // Both enemies are Ghosts and share one name, so index 1 is already past the end of the table.
  EXPECT_EQ(file.GetName(kTableEnemy, 1), nullptr);
  EXPECT_EQ(file.GetName(kTableEnemy, -1), nullptr);
  EXPECT_EQ(file.GetName(kTableCount, 0), nullptr);
  EXPECT_TRUE(file.GetNames(-1).empty());

  LevelRecord r{};
  ASSERT_TRUE(file.GetLevel(1, &r));
  EXPECT_EQ(r.background, 0);
  // Indexes into the bonus names in the order of the extra line: Cherry is 1, Pellet is 0.
  EXPECT_EQ(r.extraBonuses, (std::vector<std::int32_t>{1, 0}));
  ASSERT_EQ(r.enemies.size(), 2u);
  EXPECT_FLOAT_EQ(r.enemies[0].chaseSpeed, 80);
  EXPECT_FLOAT_EQ(r.enemies[1].birthDelay, 6);
  EXPECT_EQ(r.objects[21], object_code(kObjectHero, Direction::Right));
  EXPECT_EQ(r.objects[43], object_code(kObjectPortal, 0));
  EXPECT_EQ(r.objects[63], object_code(kObjectPortal, 1));
  EXPECT_EQ(r.tiles[21], 0x7FFF);

  // Levels are numbered from 1, so with two levels both 0 and 3 are out of range.
  EXPECT_FALSE(file.GetLevel(0, &r));
  EXPECT_FALSE(file.GetLevel(3, &r));
  EXPECT_FALSE(file.GetLevel(1, nullptr));
}

TEST(LevelFile, RefusesDamagedHeadersAndNameTables) {
  struct Case {
    const char* what;
    std::function<Bytes()> make;
    const char* log;
  };
  // Byte 12 is the bonus name count, because the level count and two offsets take the first 12
  // bytes. The handmade files have no levels, so there the same count lies at byte 4. The last
  // case holds two empty tables and ends where the next count should be.
  const Case cases[] = {
      {"empty", [] { return Bytes(); }, "Too short for the level count"},
      {"three bytes", [] { return Bytes{1, 0, 0}; }, "Too short for the level count"},
      {"negative count", [] { Bytes b = goodFile(); set32(b, 0, 0xFFFFFFFF); return b; }, "Negative level count"},
      {"count past the end", [] { Bytes b = goodFile(); set32(b, 0, 0x10000000); return b; },
       "Level count larger than the file"},
      {"name count past the end", [] { Bytes b = goodFile(); set32(b, 12, 0x7FFFFFFF); return b; },
       "Bad count 2147483647 in the bonus names"},
      {"negative name count", [] { Bytes b = goodFile(); set32(b, 12, 0xFFFFFFFE); return b; },
       "Bad count -2 in the bonus names"},
      {"name without its zero", [] { return Bytes{0, 0, 0, 0, 1, 0, 0, 0, 'a', 'b', 'c'}; },
       "A bonus name has no terminating zero"},
      {"tables cut short", [] { return Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }, "Name tables cut short"},
  };
  for (const Case& c : cases) {
    test::LogCapture log;
    const Bytes bytes = c.make();
    CLevelFile file;
    EXPECT_FALSE(file.LoadFromMemory(bytes.data(), bytes.size(), "bad.lev")) << c.what;
    EXPECT_TRUE(log.contains(std::string("Level file bad.lev. ") + c.log)) << c.what << "\n" << log.text();
    // A refused file leaves nothing half read: in the name count cases the level count of 2 is
    // good, yet 0 is reported.
    EXPECT_EQ(file.GetLevelCount(), 0) << c.what;
    EXPECT_TRUE(file.GetNames(kTableBonus).empty()) << c.what;
  }
}

TEST(LevelFile, RefusesRecordsThatDoNotFit) {
  struct Case {
    const char* what;
    std::function<void(Bytes&, const Layout&)> damage;
    const char* log;
  };
  // The large values also try the arithmetic of the size checks. Offset 0xFFFFFFF0 plus 1608 wraps
  // to 1592 in 32 bits, and 0x20000000 extras of four bytes make 2^31 bytes, too many for a signed
  // 32-bit number. An enemy takes 28 bytes, so 28 + 27 leaves the second one a byte short.
  const Case cases[] = {
      {"offset at the end", [](Bytes& b, const Layout&) { set32(b, 4, std::uint32_t(b.size())); },
       "Level 1. Record at offset"},
      {"offset far past the end", [](Bytes& b, const Layout&) { set32(b, 4, 0xFFFFFFF0); }, "Level 1. Record at offset"},
      {"record cut inside its layers", [](Bytes& b, const Layout& l) { b.resize(l.record + 1000); },
       "Level 1. Record at offset"},
      {"extra count past the end", [](Bytes& b, const Layout& l) { set32(b, l.extraCount, 0x20000000); },
       "Level 1. Extra bonus count 536870912 larger than the file"},
      {"negative extra count", [](Bytes& b, const Layout& l) { set32(b, l.extraCount, 0xFFFFFFFF); },
       "Level 1. Extra bonus count -1 larger than the file"},
      {"enemy count past the end", [](Bytes& b, const Layout& l) { set32(b, l.enemyCount, 1000); },
       "Level 1. Enemy count 1000 larger than the file"},
      {"enemy record cut", [](Bytes& b, const Layout& l) { b.resize(l.enemies + 28 + 27); },
       "Level 1. Enemy count 2 larger than the file"},
      {"enemy count missing", [](Bytes& b, const Layout& l) { b.resize(l.enemyCount + 2); },
       "Level 1. Enemy list cut short"},
  };
  for (const Case& c : cases) {
    test::LogCapture log;
    Bytes bytes = goodFile();
    // Level 2 first, so that cutting the file cuts level 1.
    const std::uint32_t first = get32(bytes, 4), second = get32(bytes, 8);
    // The header and name tables stay in front; only the two records change places. This relies on
    // the compiler writing level 1 directly before level 2 and level 2 last.
    Bytes swapped(bytes.begin(), bytes.begin() + first);
    Bytes one(bytes.begin() + first, bytes.begin() + second), two(bytes.begin() + second, bytes.end());
    swapped.insert(swapped.end(), two.begin(), two.end());
    swapped.insert(swapped.end(), one.begin(), one.end());
    set32(swapped, 8, first);
    // Level 1 now starts where level 2 ends, so both offsets have to be rewritten before Layout
    // follows the one at byte 4.
    set32(swapped, 4, std::uint32_t(first + two.size()));
    const Layout layout(swapped);
    c.damage(swapped, layout);
    // A copy of exactly the damaged size, so a read past it is a read past the buffer.
    CLevelFile file;
    // Loading succeeds in spite of the damage, since a record is checked only when GetLevel asks
    // for it. That keeps one bad record from costing the other level.
    ASSERT_TRUE(file.LoadFromMemory(swapped.data(), swapped.size())) << c.what;
    LevelRecord r{};
    EXPECT_FALSE(file.GetLevel(1, &r)) << c.what;
    EXPECT_TRUE(log.contains(c.log)) << c.what << "\n" << log.text();
    EXPECT_TRUE(file.GetLevel(2, &r)) << c.what << ": the other level is still read";
  }
}

TEST(LevelFile, RefusesBadCodesAndIndexesOneByOne) {
  struct Case {
    const char* what;
    std::function<void(Bytes&, const Layout&)> damage;
    const char* log;
    std::function<void(const LevelRecord&)> check;
  };
  // Here the level is still read and only the bad entry is dropped or replaced. Log lines count
  // cells from 0 but extras and enemies from 1. A tile holds its tileset number from bit 10 up: 12
  // << 10 with bit 15 set and tile 3 is 0xB003. The refused tile becomes 0xFFFF, or 0x7FFF when
  // bit 15 was clear, so that bit survives.
  const Case cases[] = {
      {"bonus name index", [](Bytes& b, const Layout& l) { set16(b, l.objects + 2 * 22, object_code(kObjectBonus, 2)); },
       "Level 1. Cell 22: bonus name index 2 out of range",
       [](const LevelRecord& r) { EXPECT_EQ(r.objects[22], 0); }},
      {"door name index", [](Bytes& b, const Layout& l) { set16(b, l.objects + 2 * 22, object_code(kObjectDoor, 0)); },
       "Level 1. Cell 22: door name index 0 out of range",
       [](const LevelRecord& r) { EXPECT_EQ(r.objects[22], 0); }},
      {"hero direction", [](Bytes& b, const Layout& l) { set16(b, l.objects + 2 * 21, object_code(kObjectHero, 4)); },
       "Level 1. Cell 21: hero start direction 4 out of range",
       [](const LevelRecord& r) { EXPECT_EQ(r.objects[21], 0); }},
      {"portal end 6", [](Bytes& b, const Layout& l) { set16(b, l.objects + 2 * 22, object_code(kObjectPortal, 6)); },
       "Level 1. Cell 22: portal end 6 out of range",
       [](const LevelRecord& r) { EXPECT_EQ(r.objects[22], 0); }},
      {"portal end twice", [](Bytes& b, const Layout& l) { set16(b, l.objects + 2 * 64, object_code(kObjectPortal, 0)); },
       "Level 1. Cell 64: portal end 0 used twice",
       [](const LevelRecord& r) {
         // Cells are taken in rising order, so the end in cell 43 stays and the repeat in cell 64
         // is cleared.
         EXPECT_EQ(r.objects[43], object_code(kObjectPortal, 0));
         EXPECT_EQ(r.objects[64], 0);
       }},
      {"tileset 12", [](Bytes& b, const Layout& l) { set16(b, l.record, std::uint16_t(0x8000 | 12 << 10 | 3)); },
       "Level 1. Cell 0: tileset number 12 has no tileset",
       [](const LevelRecord& r) { EXPECT_EQ(r.tiles[0], 0xFFFF); }},
      {"tileset without a name", [](Bytes& b, const Layout& l) { set16(b, l.record + 2, std::uint16_t(1 << 10 | 3)); },
       "Level 1. Cell 1: tileset number 1 has no tileset",
       [](const LevelRecord& r) { EXPECT_EQ(r.tiles[1], 0x7FFF); }},
      {"background index", [](Bytes& b, const Layout& l) { set32(b, l.background, 1); },
       "Level 1. Background name index 1 out of range",
       [](const LevelRecord& r) { EXPECT_EQ(r.background, -1); }},
      {"extra bonus index", [](Bytes& b, const Layout& l) { set32(b, l.extras, 7); },
       "Level 1. Extra bonus 1: bonus name index 7 out of range",
       [](const LevelRecord& r) { EXPECT_EQ(r.extraBonuses, (std::vector<std::int32_t>{0})); }},
      {"enemy name index", [](Bytes& b, const Layout& l) { set32(b, l.enemies, 0xFFFFFFFF); },
       "Level 1. Enemy 1: enemy name index -1 out of range",
       [](const LevelRecord& r) {
         // The size is asserted first because the next line indexes the list. Speed 1 belongs to
         // the second Ghost, which shows that the first was the one dropped.
         ASSERT_EQ(r.enemies.size(), 1u);
         EXPECT_FLOAT_EQ(r.enemies[0].normalSpeed, 1);
       }},
      {"enemy speed not a number",
       [](Bytes& b, const Layout& l) { setFloat(b, l.enemies + 4, std::numeric_limits<float>::quiet_NaN()); },
       "Level 1. Enemy 1: speeds, sight range or birth delay out of range",
       [](const LevelRecord& r) { EXPECT_EQ(r.enemies.size(), 1u); }},
      // An enemy that fast would need millions of sub-steps a frame.
      {"enemy speed huge", [](Bytes& b, const Layout& l) { setFloat(b, l.enemies + 28 + 12, 1e30f); },
       "Level 1. Enemy 2: speeds, sight range or birth delay out of range",
       [](const LevelRecord& r) { EXPECT_EQ(r.enemies.size(), 1u); }},
  };
  for (const Case& c : cases) {
    test::LogCapture log;
    Bytes bytes = goodFile();
    // The Layout is finished before damage runs, so its positions come from the good file.
    c.damage(bytes, Layout(bytes));
    CLevelFile file;
    ASSERT_TRUE(file.LoadFromMemory(bytes.data(), bytes.size())) << c.what;
    LevelRecord r{};
    ASSERT_TRUE(file.GetLevel(1, &r)) << c.what;
    EXPECT_TRUE(log.contains(c.log)) << c.what << "\n" << log.text();
    c.check(r);
  }
}

class LevelSets : public test::HomeFixture {
 protected:
  // The sets are kept in static state that outlives a test. Without Forget the next test would get
  // this one's levels.
  void TearDown() override {
    CLevelFile::Forget();
    HomeFixture::TearDown();
  }
  void putSet(const char* file, int levels) {
    std::string source = kPreamble;
    for (int i = 0; i < levels; ++i) source += Level({"#####", "#h.o#", "#####"});
    const Bytes bytes = leveltest::Compile(source);
    // Built from the byte range, not from a C string, because the file contains zero bytes that
    // would end it early.
    put(std::string("data/levels/") + file, std::string(bytes.begin(), bytes.end()));
  }
};

TEST_F(LevelSets, EachDifficultyIsReadOnceAndKept) {
  EXPECT_EQ(CLevelFile::PathFor(0), "gamedata:levels/easy.lev");
  EXPECT_EQ(CLevelFile::PathFor(1), "gamedata:levels/medium.lev");
  EXPECT_EQ(CLevelFile::PathFor(2), "gamedata:levels/hard.lev");
  EXPECT_EQ(CLevelFile::PathFor(3), "");
  putSet("easy.lev", 1);
  putSet("medium.lev", 2);
  test::LogCapture log;
  const CLevelFile* easy = CLevelFile::Get(0);
  ASSERT_NE(easy, nullptr);
  EXPECT_EQ(easy->GetLevelCount(), 1);
  EXPECT_EQ(CLevelFile::Get(1)->GetLevelCount(), 2);
  // Replacing the file changes nothing until the sets are forgotten.
  putSet("easy.lev", 3);
  // The same pointer and the old count of 1 show that the second Get did not read the file again.
  EXPECT_EQ(CLevelFile::Get(0), easy);
  EXPECT_EQ(CLevelFile::Get(0)->GetLevelCount(), 1);
  CLevelFile::Forget();
  EXPECT_EQ(CLevelFile::Get(0)->GetLevelCount(), 3);

  // No hard.lev was written, so a valid difficulty gives null too, with a different log line from
  // difficulty 5, which has no path.
  EXPECT_EQ(CLevelFile::Get(2), nullptr);
  EXPECT_TRUE(log.contains("Level file gamedata:levels/hard.lev. Cannot read the file")) << log.text();
  EXPECT_EQ(CLevelFile::Get(5), nullptr);
  EXPECT_TRUE(log.contains("CLevelFile. No level set for difficulty 5"));
}
