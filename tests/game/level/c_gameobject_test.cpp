// The actors' shared geometry: distances, cells, rails, free distances and moves along them.
#include "game/level/c_gameobject.h"

#include <gtest/gtest.h>

#include "game/level/c_grid.h"
#include "game/level/level_text.h"

namespace {

// Gives the pure virtual-style hooks empty bodies, so an actor in these tests changes position
// only through SetPosition or Move, and the geometry of CGameObject is measured alone.
struct Dot : CGameObject {
  void Update(float) override {}
  void Draw() override {}
};

// Row 1: a corridor from column 1 to 5; column 1 runs down to row 4.
std::unique_ptr<CGrid> corridor() { return leveltest::Grid({"#######", "#.....#", "#.#####", "#.#####", "#.#####"}); }

}  // namespace

// A new actor has no grid and sits at kFarAway on both axes. Code that asks for its cell must
// expect -1 until SetPosition has been called, and a null target measures as kFarAway instead of
// being dereferenced.
TEST(GameObject, StartsUnplacedAndMeasuresDistances) {
  Dot a, b;
  EXPECT_EQ(a.GetGrid(), nullptr);
  EXPECT_EQ(a.GetX(), kFarAway);
  EXPECT_EQ(a.GetY(), kFarAway);
  EXPECT_EQ(a.GetMaxStep(), 1.0f);
  EXPECT_EQ(a.DistanceTo(nullptr), kFarAway);
  // Not placed: no cell, and no overflowing arithmetic on the far-away position (UBSan stops on it).
  EXPECT_EQ(a.CellIndex(), -1);
  EXPECT_FALSE(a.IsCentred());
  // The offsets are 3 and 4, so the straight-line distance is 5, the same from either end.
  a.SetPosition(10, 20);
  b.SetPosition(13, 24);
  EXPECT_FLOAT_EQ(a.DistanceTo(&b), 5.0f);
  EXPECT_FLOAT_EQ(b.DistanceTo(&a), 5.0f);
}

// The index is row * 20 + column with cells 30 pixels wide: 585 / 30 gives 19 on both axes, so 19
// * 20 + 19 = 399. Centred means at most 1.5 pixels off the cell's centre, limit included, on both
// axes: 46.5 and 43.5 pass around 45, while 46.6 fails even though y is exact.
TEST(GameObject, CellsAndCentres) {
  struct Case {
    float x, y;
    int cell;
    bool centred;
  };
  const Case cases[] = {
      {15, 15, 0, true},     {29.9f, 0, 0, false}, {30, 0, 1, false},   {45, 45, 21, true},
      {46.5f, 43.5f, 21, true}, {46.6f, 45, 21, false}, {45, 43.4f, 21, false}, {585, 585, 399, true},
  };
  for (const Case& c : cases) {
    Dot d;
    d.SetPosition(c.x, c.y);
    EXPECT_EQ(d.CellIndex(), c.cell) << c.x << "," << c.y;
    EXPECT_EQ(d.IsCentred(), c.centred) << c.x << "," << c.y;
  }
}

// The distance runs from the actor's centre to the near edge of the first solid cell, not from its
// rim. To the right of 45 the wall in column 6 starts at 180, which leaves 135; starting at 50
// leaves 130. Downwards the opening ends at 150, below the last written row, which leaves 105. An
// unknown direction yields 0.
TEST(GameObject, FreeDistanceToTheFirstSolidCell) {
  auto grid = corridor();
  struct Case {
    float x, y;
    int dir;
    float expected;
  };
  const Case cases[] = {
      {45, 45, Direction::Left, 15},  {45, 45, Direction::Right, 135}, {50, 45, Direction::Right, 130},
      {45, 45, Direction::Up, 15},    {45, 45, Direction::Down, 105},  {75, 45, Direction::Down, 15},
      {75, 45, Direction::Left, 45},  {45, 45, 7, 0},
      // Standing in a solid cell: 0 to the left, the near edge of the own cell to the right.
      {15, 45, Direction::Left, -15}, {15, 45, Direction::Right, -15},
  };
  for (const Case& c : cases) {
    Dot d;
    d.SetGrid(grid.get());
    d.SetPosition(c.x, c.y);
    EXPECT_FLOAT_EQ(d.FreeDistance(c.dir), c.expected) << c.x << "," << c.y << " dir " << c.dir;
  }
}

// Two conditions must hold: the actor is close enough to the centre line it would travel on, and
// the point 15 + dist ahead of its centre lies in an open cell. From x = 165 a step of 1 tests
// 181, in the wall; from 164 a step of 0.5 tests 179.5, still in column 5.
TEST(GameObject, CanMoveOnlyOnTheRailIntoOpenCells) {
  auto grid = corridor();
  struct Case {
    const char* what;
    float x, y;
    int dir;
    float dist;
    bool expected;
  };
  const Case cases[] = {
      {"into the corridor", 45, 45, Direction::Right, 1, true},
      {"1.4 off the row may turn", 45, 46.4f, Direction::Right, 1, true},
      {"1.6 off the row may not", 45, 46.6f, Direction::Right, 1, false},
      {"1.4 off the column may go down", 46.4f, 45, Direction::Down, 1, true},
      {"1.6 off the column may not", 46.6f, 45, Direction::Down, 1, false},
      {"wall ahead", 45, 45, Direction::Up, 1, false},
      {"the own cell ahead at the centre", 45, 45, Direction::Left, 0, true},
      {"a pixel towards the wall", 45, 45, Direction::Left, 1, false},
      {"end of the corridor", 165, 45, Direction::Right, 1, false},
      {"half a pixel short of the wall", 164, 45, Direction::Right, 0.5f, true},
      {"unknown direction", 45, 45, 9, 1, false},
  };
  for (const Case& c : cases) {
    Dot d;
    d.SetGrid(grid.get());
    d.SetPosition(c.x, c.y);
    EXPECT_EQ(d.CanMove(c.dir, c.dist), c.expected) << c.what;
  }
  // Same place and direction as the first case, which succeeds, so only the missing grid can cause
  // the refusal.
  Dot loose;
  loose.SetPosition(45, 45);
  EXPECT_FALSE(loose.CanMove(Direction::Right, 1)) << "no grid";
}

// Dividing by 30 truncates towards zero, so -10 still lands in column 0 while -40 gives -1. That
// -1 has to be refused before an index is formed: in row 1 it would come out as 19, the end of the
// row above.
TEST(GameObject, TestPointsOffTheFieldNeverReadOutsideTheGrid) {
  // Cells 0 and 20 are open: a point just left of or above the field counts as column or row 0,
  // one further out is outside the grid and blocked.
  auto grid = leveltest::Grid({".###", "...#", "####"});
  struct Case {
    int dir;
    float dist;
    bool expected;
  };
  const Case cases[] = {
      {Direction::Left, 10, true},   // x - 15 - 10 = -10 -> column 0
      {Direction::Left, 40, false},  // -40 -> column -1
      {Direction::Up, 40, true},     // y - 15 - 40 = -10 -> row 0
      {Direction::Up, 70, false},    // -40 -> row -1
  };
  for (const Case& c : cases) {
    Dot d;
    d.SetGrid(grid.get());
    d.SetPosition(15, 45);
    EXPECT_EQ(d.CanMove(c.dir, c.dist), c.expected) << c.dir << " " << c.dist;
  }
  Dot d;
  d.SetGrid(grid.get());
  d.SetPosition(15, 45);
  // No wall stands in the way here, so the count ends at the border of the field: 15 pixels to x =
  // 0 and 45 pixels through cells 20 and 0 to y = 0.
  EXPECT_FLOAT_EQ(d.FreeDistance(Direction::Left), 15.0f);
  EXPECT_FLOAT_EQ(d.FreeDistance(Direction::Up), 45.0f);
}

// A permitted move adds the full distance and pulls the other axis onto the cell's centre. A
// blocked one is not shortened to fit: it puts the axis of travel back on the centre and leaves
// the other alone, so 47, 46 going left ends at 45, 46.
TEST(GameObject, MoveRunsOnRailsAndSnapsWhenBlocked) {
  auto grid = corridor();
  struct Case {
    const char* what;
    float x, y;
    int dir;
    float dist;
    // Skips the check for open cells: from y = 45 a forced 20 upwards ends at 25, inside the wall.
    bool force;
    float ex, ey;
  };
  const Case cases[] = {
      {"advances and snaps the row", 45, 46.2f, Direction::Right, 2, false, 47, 45},
      {"advances down and snaps the column", 46.2f, 45, Direction::Down, 3, false, 45, 48},
      {"blocked left snaps x only", 47, 46, Direction::Left, 40, false, 45, 46},
      {"blocked up snaps y only", 46, 47, Direction::Up, 40, false, 46, 45},
      {"forced through the wall", 45, 45, Direction::Up, 20, true, 45, 25},
      {"unknown direction snaps x", 47, 47, 5, 3, false, 45, 47},
  };
  for (const Case& c : cases) {
    Dot d;
    d.SetGrid(grid.get());
    d.SetPosition(c.x, c.y);
    d.Move(c.dir, c.dist, c.force);
    EXPECT_FLOAT_EQ(d.GetX(), c.ex) << c.what;
    EXPECT_FLOAT_EQ(d.GetY(), c.ey) << c.what;
  }
}
