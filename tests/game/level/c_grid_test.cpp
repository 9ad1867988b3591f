// The grid: cells and tileset slots from the tile layer, the pixel test, breaking walls with their
// edge overlays, the reset and the drawing order.
#include "game/level/c_grid.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/level/world_fixture.h"
#include "tessel/audio/a_sound.h"
#include "tessel/graphics/a_particlesystem.h"

namespace {

// Top bit of a tile layer entry. Below it, bits 10 to 14 number the tileset slot and the low 10
// bits number the tile within that set.
constexpr std::uint16_t kSolid = 0x8000;

// Building is split in two so that a test can overwrite raw entries between tiles() and make(),
// reaching values that the text rows do not produce.
class Grid : public test::WorldFixture {
 protected:
  // The tile layer of the rows, compiled as the game's levels are.
  std::vector<std::uint16_t> tiles(std::initializer_list<const char*> rows) {
    // The record is local, so its cells are copied into a vector that the caller owns and may
    // change.
    const LevelRecord r = leveltest::Record(std::string(leveltest::kPreamble) + leveltest::Level(rows));
    return std::vector<std::uint16_t>(r.tiles, r.tiles + kCellCount);
  }
  // The position of a name is its slot number: with the default list, slot 0 is Stone and no other
  // slot is filled.
  std::unique_ptr<CGrid> make(const std::vector<std::uint16_t>& t, std::vector<std::string> names = {"Stone"}) {
    return std::make_unique<CGrid>(t.data(), names);
  }
};

}  // namespace

// Solidity and picture are independent: both patched entries end up without a tile, and only the
// top bit decides whether the cell can be entered. For an ordinary entry the stored tile keeps the
// slot bits and loses just the top one.
TEST_F(Grid, CellsFromTheTileLayer) {
  auto t = tiles({"####", "#..#", "####"});
  t[21] = 0xFFFF;  // invisible solid
  t[22] = 0x7FFF;  // empty floor
  auto grid = make(t);
  EXPECT_EQ(grid->GetCell(21).tile, kNoTile);
  EXPECT_EQ(grid->GetCell(21).passable, 0);
  EXPECT_EQ(grid->GetCell(22).tile, kNoTile);
  EXPECT_EQ(grid->GetCell(22).passable, 1);
  EXPECT_EQ(grid->GetCell(0).tile, t[0] & 0x7FFF);
  EXPECT_EQ(grid->GetCell(0).passable, 0);
  EXPECT_EQ(grid->GetCell(0).overlay, 0);
  EXPECT_EQ(grid->GetInitialCell(0).tile, grid->GetCell(0).tile);
}

TEST_F(Grid, SlotFromTheTilesetConfiguration) {
  auto grid = make(tiles({"####", "#..#", "####"}));
  const TilesetSlot* slot = grid->GetSlot(0);
  // Stops the test here on null, since the checks below read through the pointer.
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(grid->GetSlot(1), nullptr);
  EXPECT_EQ(grid->GetSlot(10), nullptr);
  EXPECT_EQ(slot->perRow, 10);
  EXPECT_FALSE(slot->image.isEmpty());
  EXPECT_NE(slot->ruinSound, nullptr);
  EXPECT_NE(slot->dust, nullptr);
  EXPECT_NE(slot->fragment, nullptr);
  // Hor 52,53,54 and Ver 55,56,57 in a 10-wide image.
  const Rect16 expected[8] = {{120, 150, 30, 30}, {60, 150, 30, 30}, {210, 150, 30, 30}, {150, 150, 30, 30},
                              {90, 150, 15, 30},  {105, 150, 15, 30}, {180, 150, 30, 15}, {180, 165, 30, 15}};
  // Tile 52 in a 10-wide image sits at column 2, row 5, hence 60, 150. Bits 0 to 3 take whole
  // pictures, drawn on a solid cell beside an opening. Bits 4 to 7 take halves of the middle
  // pictures 53 and 56, drawn inside the opened cell, so two opposite edges can share one picture.
  for (int bit = 0; bit < 8; ++bit) {
    EXPECT_EQ(slot->overlay[bit].x, expected[bit].x) << bit;
    EXPECT_EQ(slot->overlay[bit].y, expected[bit].y) << bit;
    EXPECT_EQ(slot->overlay[bit].width, expected[bit].width) << bit;
    EXPECT_EQ(slot->overlay[bit].height, expected[bit].height) << bit;
  }
  ASSERT_EQ(slot->rules.size(), 4u);
  struct R {
    int from, to, overlay, hit;
  };
  // The order of the rules has to survive loading. Tile 50 appears twice, and Break uses the first
  // match, so it turns into 51 and not 7.
  const R rules[4] = {{50, 51, 15, 15}, {20, 51, 15, 0}, {21, 51, 0, 1}, {50, 7, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(slot->rules[i].fromTile, rules[i].from) << i;
    EXPECT_EQ(slot->rules[i].toTile, rules[i].to) << i;
    EXPECT_EQ(slot->rules[i].overlayMask, rules[i].overlay) << i;
    EXPECT_EQ(slot->rules[i].hitMask, rules[i].hit) << i;
  }
}

// A tileset that cannot be found costs a cell its picture but not its solidity, so walls still
// block and floors stay open.
TEST_F(Grid, UnknownTilesetLeavesCellsWithoutTilesButSolid) {
  auto t = tiles({"####", "#..#", "####"});
  // Slot 1, tile 5: 1 << 10 selects the second name in the list passed to make().
  t[0] = std::uint16_t(kSolid | 1 << 10 | 5);
  t[1] = std::uint16_t(kSolid | 1 << 10 | 6);
  t[21] = std::uint16_t(1 << 10 | 7);      // a passable cell with a tile of the unknown set
  t[2] = std::uint16_t(kSolid | 12 << 10);  // a number without a slot
  // Drops what was logged before, so the count below covers only the building of this grid.
  log.clear();
  auto grid = make(t, {"Stone", "Marble"});
  EXPECT_EQ(grid->GetCell(0).tile, kNoTile);
  EXPECT_EQ(grid->GetCell(0).passable, 0);
  EXPECT_EQ(grid->GetCell(21).tile, kNoTile);
  EXPECT_EQ(grid->GetCell(21).passable, 1);
  EXPECT_EQ(grid->GetCell(2).tile, kNoTile);
  EXPECT_EQ(grid->GetSlot(1), nullptr);
  const auto lines = log.lines();
  // Three cells refer to slot 1, yet the failure is logged once and not per cell.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("GetTiles(Marble)") != std::string::npos; }),
            1)
      << log.text();
}

// Pixels convert to cells with truncation towards zero, so -29 still counts as column or row 0 and
// -30 is the first value outside. On the far side 600 is already column 20, one past the last. The
// pair 89, 59 is the last pixel of cell 22.
TEST_F(Grid, PassableAtPixels) {
  auto grid = make(tiles({".###", "#..#", "####"}));
  struct Case {
    int x, y;
    bool expected;
  };
  const Case cases[] = {{45, 45, true},   {89, 59, true},  {90, 45, false}, {29, 45, false},
                        {-29, 10, true},  {10, -29, true}, {-30, 10, false}, {10, -30, false},
                        {600, 10, false}, {10, 600, false}};
  for (const Case& c : cases) EXPECT_EQ(grid->IsPassable(c.x, c.y), c.expected) << c.x << "," << c.y;
  EXPECT_FALSE(grid->IsCellPassable(-1));
  EXPECT_FALSE(grid->IsCellPassable(kCellCount));
  grid->SetCellPassable(22, false);
  EXPECT_FALSE(grid->IsCellPassable(22));
  grid->SetCellPassable(kCellCount, true);  // ignored
}

// A hit mask holds one bit per direction, with Left as bit 0, so mask 1 accepts Left and refuses
// Down. Direction -1 skips the mask, which is why tile 20 with mask 0 still breaks that way. A
// refused break must leave tile and solidity untouched.
TEST_F(Grid, BreakFollowsTheFirstRuleOfTheTile) {
  auto t = tiles({"#######", "#.%...#", "#######"});
  t[23] = std::uint16_t(kSolid | 20);  // never from a side
  t[24] = std::uint16_t(kSolid | 21);  // only from the left
  t[25] = std::uint16_t(kSolid | 33);  // no rule
  t[41] = 0xFFFF;                      // solid without a tile
  struct Case {
    const char* what;
    int dir, cell;
    bool expected;
    std::uint16_t tile;  // tile after the call
  };
  const Case cases[] = {
      {"breakable from the right", Direction::Right, 22, true, 51},
      {"breakable from any side", -1, 22, true, 51},
      {"floor", -1, 21, false, kNoTile},
      {"no tile", -1, 41, false, kNoTile},
      {"hit mask 0 from the left", Direction::Left, 23, false, 20},
      {"hit mask 0 from above", Direction::Up, 23, false, 20},
      {"hit mask 0 from any side", -1, 23, true, 51},
      {"left only, from the left", Direction::Left, 24, true, 51},
      {"left only, from below", Direction::Down, 24, false, 21},
      {"no rule", -1, 25, false, 33},
      {"direction out of range", 4, 22, false, 50},
      {"cell out of range", -1, kCellCount, false, 0},
  };
  for (const Case& c : cases) {
    // Break changes the cells, so each case needs a fresh grid from the same layer.
    auto grid = make(t);
    EXPECT_EQ(grid->Break(c.dir, c.cell), c.expected) << c.what;
    // There is no such cell to look at; only the return value counts for this case.
    if (c.cell >= kCellCount) continue;
    EXPECT_EQ(grid->GetCell(c.cell).tile, c.tile) << c.what;
    // The conditional binds last: 1 is expected when the wall broke or when the cell is 21, which
    // was floor from the start.
    EXPECT_EQ(grid->GetCell(c.cell).passable, c.expected || c.cell == 21 ? 1 : 0) << c.what;
  }
}

// An edge is kept on both sides of a border. The opened cell uses 16, 32, 64 and 128 for left,
// right, top and bottom; the solid neighbour uses 1, 2, 4 and 8 for the same sides of itself. When
// that neighbour opens later, both halves of the pair must go.
TEST_F(Grid, BreakDrawsEdgesAgainstSolidNeighboursAndClearsThemWhenOpened) {
  auto grid = make(tiles({"#######", "#.%%%.#", "###%###", "###.###", "#######"}));
  ASSERT_TRUE(grid->Break(-1, 23));
  // All four neighbours are still solid, so the opened cell takes all four edges.
  EXPECT_EQ(grid->GetCell(23).overlay, 16 | 32 | 64 | 128);
  EXPECT_EQ(grid->GetCell(22).overlay, 2);
  EXPECT_EQ(grid->GetCell(24).overlay, 1);
  EXPECT_EQ(grid->GetCell(3).overlay, 8);
  EXPECT_EQ(grid->GetCell(43).overlay, 4);

  // Its left neighbour opens: the edge of 23 against it goes, 22 takes edges above and below.
  ASSERT_TRUE(grid->Break(-1, 22));
  EXPECT_EQ(grid->GetCell(23).overlay, 32 | 64 | 128);
  // The old 2 towards cell 23 is gone, and no side edges come in, because 21 and 23 are both open.
  EXPECT_EQ(grid->GetCell(22).overlay, 64 | 128);
  EXPECT_EQ(grid->GetCell(21).overlay, 0);

  // The cell below opens: the lower edge of 23 goes as well (the other sides do the same).
  ASSERT_TRUE(grid->Break(-1, 43));
  EXPECT_EQ(grid->GetCell(23).overlay, 32 | 64);
  // Only the walls at 42 and 44 give edges: 23 above is open by now and 63 below was floor.
  EXPECT_EQ(grid->GetCell(43).overlay, 16 | 32);
  EXPECT_EQ(grid->GetCell(42).overlay, 4 | 2);  // below 22, left of 43
  EXPECT_EQ(grid->GetCell(44).overlay, 1);

  // Now the right neighbour of 23: its right-half edge against it goes.
  ASSERT_TRUE(grid->Break(-1, 24));
  // Just the wall at cell 3 above is left, since the other three neighbours have been opened.
  EXPECT_EQ(grid->GetCell(23).overlay, 64);
}

TEST_F(Grid, BreakStartsItsEffectsAndRepairsTheMaps) {
  auto grid = make(tiles({"######", "#.%..#", "######"}));
  // The map comes from the grid, so Break can find and repair it. It is filled while 22 is still a
  // wall, which leaves 23 and 24 unreached until the break gives them 2 and 3.
  DistanceMap* map = grid->NewDistanceMap();
  DistanceMap::Fill(grid.get(), map, 21);
  ASSERT_EQ(map->d[23], DistanceMap::kUnreached);
  aSound* ruin = m_sounds->find("ruin");
  ASSERT_NE(ruin, nullptr);
  // Silence is checked first, so the sound heard later can only come from the break.
  EXPECT_FALSE(ruin->isPlaying());
  ASSERT_TRUE(grid->Break(Direction::Right, 22));
  EXPECT_EQ(map->d[22], 1);
  EXPECT_EQ(map->d[24], 3);
  EXPECT_TRUE(ruin->isPlaying());
  // Both systems burst at the centre of the broken cell on screen.
  const aParticleSystem* frag = grid->GetSlot(0)->fragment.get();
  const aParticleSystem* dust = grid->GetSlot(0)->dust.get();
  // Column 2 starts at 60, its centre is 15 further, and the field is drawn 200 to the right on
  // screen. Vertically there is no offset, so row 1 gives 45.
  EXPECT_FLOAT_EQ(frag->getX(), 30 * 2 + 15 + 200);
  EXPECT_FLOAT_EQ(frag->getY(), 45);
  EXPECT_FLOAT_EQ(dust->getX(), 30 * 2 + 15 + 200);
  EXPECT_FLOAT_EQ(dust->getY(), 45);

  // Time has to pass before particles are counted; Reset must then remove the live ones as well as
  // stop the emission.
  grid->Update(0.1f);
  EXPECT_GT(frag->getLiveCount(), 0);
  grid->Reset();
  EXPECT_EQ(frag->getLiveCount(), 0);
  EXPECT_FALSE(frag->isEmitting());
  EXPECT_EQ(grid->GetCell(22).tile, 50);
  EXPECT_EQ(grid->GetCell(22).passable, 0);
  EXPECT_EQ(grid->GetCell(21).overlay, 0);
  EXPECT_EQ(grid->GetCell(23).overlay, 0);
}

// Cells are drawn in index order, each tile followed at once by its own overlays from the lowest
// bit up. Only cells 2, 22 and 42 keep a tile, so the complete list of sprites can be written out.
TEST_F(Grid, DrawsTilesThenOverlaysInBitOrderThenParticles) {
  auto t = tiles({"#####", "#.%.#", "#####"});
  for (int i = 0; i < kCellCount; ++i)
    if (i != 22 && i != 2 && i != 42) t[i] = 0x7FFF;  // three tiles only
  auto grid = make(t);
  // 22 breaks against its solid upper and lower neighbours, which draw edges too.
  ASSERT_TRUE(grid->Break(-1, 22));
  // Gives the burst live particles, without which Draw would have no triangles to place after the
  // sprites.
  grid->Update(0.1f);
  // Forgets what was recorded so far, so that the lists hold the output of this one Draw.
  m_render.sprites.clear();
  m_render.calls.clear();
  grid->Draw();

  struct S {
    float x, y, srcX, srcY, w, h;
  };
  // Masks off the slot and solid bits. What remains picks the source square: column tile % 10 and
  // row tile / 10, times 30.
  const int upper = t[2] & 0x3FF, lower = t[42] & 0x3FF;
  const S expected[] = {
      {260, 0, float(upper % 10 * 30), float(upper / 10 * 30), 30, 30},
      {260, 0, 150, 150, 30, 30},  // bit 3: Ver[0] on the cell above
      {260, 30, 30, 150, 30, 30},  // tile 51
      {260, 30, 180, 150, 30, 15},  // bit 6: top half of Ver[1]
      {260, 45, 180, 165, 30, 15},  // bit 7: bottom half, 15 lower
      {260, 60, float(lower % 10 * 30), float(lower / 10 * 30), 30, 30},
      {260, 60, 210, 150, 30, 30},  // bit 2: Ver[2] on the cell below
  };
  // Must stop the test on a mismatch, because the loop indexes the recorded sprites by the length
  // of the expected list.
  ASSERT_EQ(m_render.sprites.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const aSpriteDraw& s = m_render.sprites[i];
    EXPECT_FLOAT_EQ(s.x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(s.y, expected[i].y) << i;
    EXPECT_FLOAT_EQ(s.srcX, expected[i].srcX) << i;
    EXPECT_FLOAT_EQ(s.srcY, expected[i].srcY) << i;
    EXPECT_FLOAT_EQ(s.srcW, expected[i].w) << i;
    EXPECT_FLOAT_EQ(s.srcH, expected[i].h) << i;
  }
  // The particles come after every sprite.
  auto lastSprite = std::find_if(m_render.calls.rbegin(), m_render.calls.rend(),
                                 [](const std::string& c) { return c.rfind("sprite", 0) == 0; });
  auto firstTriangles = std::find_if(m_render.calls.begin(), m_render.calls.end(),
                                     [](const std::string& c) { return c.rfind("triangles", 0) == 0; });
  // Without any triangles the iterator would be end(), whose index is larger than any sprite's,
  // and the comparison below would pass with no particles drawn.
  ASSERT_NE(firstTriangles, m_render.calls.end());
  // Turns the reverse iterator into a forward index: for the last of 5 calls, rend() - rbegin() -
  // 1 is 4.
  EXPECT_LT(m_render.calls.rend() - lastSprite - 1, firstTriangles - m_render.calls.begin());
}
