// Distance maps: the fill, the step towards the source, the repair after a break, open sides.
#include "game/level/c_distancemap.h"

#include <gtest/gtest.h>

#include "game/level/c_grid.h"
#include "game/level/level_text.h"

using leveltest::Grid;

namespace {

constexpr std::int32_t U = DistanceMap::kUnreached;
constexpr std::int32_t S = DistanceMap::kSolid;

DistanceMap filled(const CGrid& grid, int source) {
  DistanceMap map;
  DistanceMap::Fill(&grid, &map, source);
  return map;
}

}  // namespace

TEST(DistanceMapFill, EnclosedSourceReachesNothing) {
  auto grid = Grid({"#####", "#.#.#", "#####"});
  const DistanceMap map = filled(*grid, 21);
  EXPECT_EQ(map.d[21], 0);
  EXPECT_EQ(map.d[23], U);
  EXPECT_EQ(map.d[22], S);
  EXPECT_EQ(map.d[0], S);
  EXPECT_EQ(DistanceMap::OpenSides(&map, 21), 0);
}

TEST(DistanceMapFill, CorridorCountsStepsAndNeverWrapsRows) {
  // Row 1 ends at column 19 and row 2 starts at column 0: neighbours in index order, not in space.
  auto grid = Grid({"####################", "#...................", ".###################"});
  const DistanceMap map = filled(*grid, 21);
  for (int i = 0; i <= 18; ++i) EXPECT_EQ(map.d[21 + i], i) << i;
  // Cell 40 follows 39 in index order but starts the next row: nothing leads there.
  EXPECT_EQ(map.d[40], U);
  EXPECT_EQ(DistanceMap::OpenSides(&map, 21), 1 << Direction::Right);
}

TEST(DistanceMapFill, SolidSourceStillGetsZeroAndSpreads) {
  auto grid = Grid({"#####", "#.#.#", "#####"});
  const DistanceMap map = filled(*grid, 22);
  EXPECT_EQ(map.d[22], 0);
  EXPECT_EQ(map.d[21], 1);
  EXPECT_EQ(map.d[23], 1);
}

TEST(DistanceMapFill, BreadthFirstAroundALoop) {
  auto grid = Grid({"######", "#....#", "#.##.#", "#....#", "######"});
  const DistanceMap map = filled(*grid, 21);
  const int expected[][2] = {{22, 1}, {23, 2}, {24, 3}, {41, 1}, {61, 2}, {62, 3}, {63, 4}, {44, 4}, {64, 5}};
  for (const auto& e : expected) EXPECT_EQ(map.d[e[0]], e[1]) << "cell " << e[0];
  // 64 is 5 steps away both ways round: left (63) wins over up (44).
  EXPECT_EQ(DistanceMap::StepTowards(&map, 64), Direction::Left);
}

TEST(DistanceMapStep, TakesTheFirstStrictlySmallerNeighbour) {
  struct Case {
    const char* what;
    int cell;
    std::int32_t self, left, right, up, down;
    int expected;
  };
  const Case cases[] = {
      {"left before right", 210, 5, 4, 4, 9, 9, Direction::Left},
      {"right before up", 210, 5, 9, 4, 4, 4, Direction::Right},
      {"up before down", 210, 5, 9, 9, 4, 4, Direction::Up},
      {"down alone", 210, 5, S, S, S, 4, Direction::Down},
      {"a smaller one later wins", 210, 5, 4, 3, 9, 2, Direction::Down},
      {"equal is not smaller", 210, 5, 5, 5, 5, 5, -1},
      {"on the source", 210, 0, 1, 1, 1, 1, -1},
      // Column 0: the cell before it in index order is the end of the row above.
      {"no wrap at the left edge", 200, 5, 1, 9, 9, 9, -1},
      {"no wrap at the right edge", 219, 5, 9, 1, 9, 9, -1},
      // Nothing outside the map is read (the sanitizers see a read before or after it).
      {"first row", 5, 5, 9, 9, 1, 9, -1},
      {"last row", 395, 5, 9, 9, 9, 1, -1},
  };
  for (const Case& c : cases) {
    DistanceMap map;
    for (auto& v : map.d) v = S;
    map.d[c.cell] = c.self;
    // The would-be neighbours by index arithmetic, written only where they exist in memory.
    const int n[4] = {c.cell - 1, c.cell + 1, c.cell - 20, c.cell + 20};
    const std::int32_t v[4] = {c.left, c.right, c.up, c.down};
    for (int i = 0; i < 4; ++i)
      if (n[i] >= 0 && n[i] < kCellCount) map.d[n[i]] = v[i];
    EXPECT_EQ(DistanceMap::StepTowards(&map, c.cell), c.expected) << c.what;
  }
  DistanceMap map{};
  EXPECT_EQ(DistanceMap::StepTowards(nullptr, 21), -1);
  EXPECT_EQ(DistanceMap::StepTowards(&map, -1), -1);
  EXPECT_EQ(DistanceMap::StepTowards(&map, kCellCount), -1);
}

TEST(DistanceMapStep, FollowingTheStepsReachesTheSource) {
  auto grid = Grid({"#######", "#.....#", "#.###.#", "#.#...#", "#...#.#", "#######"});
  const DistanceMap map = filled(*grid, 21);
  int cell = 85, steps = 0;
  const int moves[4] = {-1, 1, -20, 20};
  while (map.d[cell] != 0 && steps < 50) {
    const int dir = DistanceMap::StepTowards(&map, cell);
    ASSERT_GE(dir, 0) << "stuck at " << cell;
    ASSERT_EQ(map.d[cell + moves[dir]], map.d[cell] - 1);
    cell += moves[dir];
    ++steps;
  }
  EXPECT_EQ(cell, 21);
  EXPECT_EQ(steps, filled(*grid, 21).d[85]);
}

class DistanceMapRepair : public ::testing::Test {
 protected:
  // Opens a wall cell the way a break does and repairs every map of the grid.
  void open(CGrid& grid, int cell) {
    grid.SetCellPassable(cell, true);
    for (const auto& m : grid.GetDistanceMaps()) DistanceMap::Repair(&grid, m.get(), cell);
  }
};

TEST_F(DistanceMapRepair, PocketFillsWithConsecutiveDistances) {
  auto grid = Grid({"########", "#..#...#", "######.#", "######.#", "########"});
  DistanceMap* map = grid->NewDistanceMap();
  DistanceMap::Fill(grid.get(), map, 21);
  EXPECT_EQ(map->d[24], U);
  open(*grid, 23);
  const int expected[][2] = {{21, 0}, {22, 1}, {23, 2}, {24, 3}, {25, 4}, {26, 5}, {46, 6}, {66, 7}};
  for (const auto& e : expected) EXPECT_EQ(map->d[e[0]], e[1]) << "cell " << e[0];
  // The repaired map agrees with a fresh fill here, since nothing was reached before.
  const DistanceMap fresh = filled(*grid, 21);
  for (int i = 0; i < kCellCount; ++i) EXPECT_EQ(map->d[i], fresh.d[i]) << i;
}

TEST_F(DistanceMapRepair, ShorterRouteLeavesReachedValues) {
  auto grid = Grid({"#####", "#.#.#", "#...#", "#####"});
  DistanceMap* map = grid->NewDistanceMap();
  DistanceMap::Fill(grid.get(), map, 21);
  const DistanceMap before = *map;
  ASSERT_EQ(map->d[23], 4);
  open(*grid, 22);
  EXPECT_EQ(map->d[22], 1);
  for (int i = 0; i < kCellCount; ++i) {
    if (i != 22) EXPECT_EQ(map->d[i], before.d[i]) << i;
  }
  // The descent from 23 still only ever goes down in value: through the opening now.
  EXPECT_EQ(DistanceMap::StepTowards(map, 23), Direction::Left);
}

TEST_F(DistanceMapRepair, OpeningBetweenUnreachedCellsKeepsThemPassable) {
  auto grid = Grid({"########", "#.####.#", "######.#", "########"});
  DistanceMap* map = grid->NewDistanceMap();
  DistanceMap::Fill(grid.get(), map, 21);
  open(*grid, 25);
  EXPECT_EQ(map->d[25], U);
  EXPECT_EQ(map->d[26], U);
  EXPECT_EQ(map->d[46], U);
  EXPECT_EQ(map->d[24], S);
}

TEST_F(DistanceMapRepair, EveryMapOfTheGridIsRepaired) {
  auto grid = Grid({"#######", "#..#..#", "#######"});
  DistanceMap* a = grid->NewDistanceMap();
  DistanceMap* b = grid->NewDistanceMap();
  DistanceMap::Fill(grid.get(), a, 21);
  DistanceMap::Fill(grid.get(), b, 25);
  open(*grid, 23);
  EXPECT_EQ(a->d[25], 4);
  EXPECT_EQ(b->d[21], 4);
  EXPECT_EQ(grid->GetDistanceMaps().size(), 2u);
}

TEST(DistanceMapSides, SolidNeighboursCloseSides) {
  auto grid = Grid({"#####", "##.##", "#...#", "###.#", "#####"});
  const DistanceMap map = filled(*grid, 42);
  EXPECT_EQ(DistanceMap::OpenSides(&map, 42), (1 << Direction::Left) | (1 << Direction::Right) | (1 << Direction::Up));
  // A cell on the edge of the field: the missing side is closed, not read from the next row.
  auto edge = Grid({"###################.", "...................#", "####################"});
  const DistanceMap m2 = filled(*edge, 20);
  EXPECT_EQ(DistanceMap::OpenSides(&m2, 20), 1 << Direction::Right);
}
