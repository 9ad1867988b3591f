// The hero: appearing, steering by keys and mouse, the wanted turn, gas, portals, leaving,
// death and its drawing state.
#include "game/actors/c_hero.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/actors/actor_test_support.h"
#include "game/actors/actor_test_support_loop.h"
#include "game/actors/c_levelstatus.h"
#include "game/level/c_grid.h"
#include "tessel/audio/a_soundmanager.h"
#include "game/world/c_level.h"

using namespace actortest;

namespace {

// Row 2 runs from column 1 to 18; row 1 opens upwards only at column 3; the hero starts at
// column 7 facing left.
const std::vector<std::string> kTee = {
    "####################",
    "###.################",
    "#......H..........o#",
    "####################",
    "##o#################",  // a pellet out of reach keeps the level running
};

TEST(Hero, AppearsSpinningThenWalks) {
  World world;
  auto level = world.MakeLevel(World::Level(kTee));
  CHero* hero = level->GetHero();
  EXPECT_EQ(hero->GetState(), CHero::Appearing);
  EXPECT_FLOAT_EQ(hero->GetAlpha(), 0.0f);
  // The appear particles live 0.2 s: nothing changes before.
  Frames(*level, 10);
  EXPECT_FLOAT_EQ(hero->GetAlpha(), 0.0f);
  // Then the alpha grows over AppearTime (0.5 s) while the spin shows the two half turns of its
  // direction (Left: the turns Left→Right and Right→Left of the set).
  const AnimSet* set = world.config->GetAnimEx("Hero");
  const aAnim* there = &set->Slot(AnimSet::SlotIndex(0, 1));
  const aAnim* back = &set->Slot(AnimSet::SlotIndex(1, 0));
  Frames(*level, 15);
  ASSERT_NE(hero->GetCurrentAnim(), nullptr);
  EXPECT_TRUE(hero->GetCurrentAnim()->sharesFramesWith(*there) || hero->GetCurrentAnim()->sharesFramesWith(*back));
  EXPECT_GT(hero->GetAlpha(), 0.3f);
  EXPECT_LT(hero->GetAlpha(), 1.0f);
  EXPECT_EQ(hero->GetState(), CHero::Appearing);
  Frames(*level, 20);
  EXPECT_EQ(hero->GetState(), CHero::Walking);
  EXPECT_FLOAT_EQ(hero->GetAlpha(), 1.0f);
  // At rest on the straight animation of its direction, waiting for a bite.
  ASSERT_NE(hero->GetCurrentAnim(), nullptr);
  EXPECT_TRUE(hero->GetCurrentAnim()->isStopped());
  EXPECT_FALSE(hero->IsMoving());
  EXPECT_FLOAT_EQ(hero->GetX(), 225.0f);
}

TEST(Hero, KeepsRunningAfterTheKeysAreReleasedUntilAWall) {
  World world;
  auto level = world.MakeLevel(World::Level(kTee));
  RunUntilWalking(*level);
  CHero* hero = level->GetHero();
  Frames(*level, 1, Keys(Input_Right));
  Frames(*level, 600);
  EXPECT_EQ(hero->GetDirection(), Direction::Right);
  // Stopped against the east wall at the centre of column 18.
  EXPECT_FLOAT_EQ(hero->GetX(), 555.0f);
  EXPECT_FLOAT_EQ(hero->GetY(), 75.0f);
}

TEST(Hero, WantedTurnWaitsForTheOpening) {
  World world;
  auto level = world.MakeLevel(World::Level(kTee));
  RunUntilWalking(*level);
  CHero* hero = level->GetHero();
  Frames(*level, 5, Keys(Input_Left));
  ASSERT_EQ(hero->GetDirection(), Direction::Left);
  const float x0 = hero->GetX();
  // Up is asked for where the corridor has no opening: the hero runs on Left.
  Frames(*level, 1, Keys(Input_Up));
  EXPECT_EQ(hero->GetWantedDirection(), Direction::Up);
  EXPECT_EQ(hero->GetDirection(), Direction::Left);
  Frames(*level, 3);
  EXPECT_LT(hero->GetX(), x0);
  EXPECT_EQ(hero->GetDirection(), Direction::Left);
  // Keys released, the turn happens at column 3.
  Frames(*level, 240);
  EXPECT_EQ(hero->GetDirection(), Direction::Up);
  EXPECT_FLOAT_EQ(hero->GetX(), 105.0f);
  EXPECT_FLOAT_EQ(hero->GetY(), 45.0f);
  EXPECT_EQ(hero->GetWantedDirection(), -1);
}

struct TwoKeysCase {
  const char* name;
  std::vector<std::string> map;
  int expectDirection;
};

class HeroTwoKeys : public ::testing::TestWithParam<TwoKeysCase> {};

TEST_P(HeroTwoKeys, LeftWinsWhenPossibleElseTheHeroRunsOn) {
  World world;
  auto level = world.MakeLevel(World::Level(GetParam().map));
  RunUntilWalking(*level);
  CHero* hero = level->GetHero();
  const float x0 = hero->GetX();
  // One pass: the choice of this moment (a pixel later the blocked side may open again).
  hero->SetInput(0, 0, Input_Left | Input_Right);
  hero->Update(0.005f);
  EXPECT_EQ(hero->GetDirection(), GetParam().expectDirection);
  EXPECT_TRUE(hero->IsMoving());
  if (GetParam().expectDirection == Direction::Left)
    EXPECT_LT(hero->GetX(), x0);
  else
    EXPECT_GT(hero->GetX(), x0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeroTwoKeys,
                         ::testing::Values(TwoKeysCase{"LeftOpen", {"####################", "#.....h...........o#"}, Direction::Left},
                                           // Facing right with a wall on its left: it runs on right.
                                           TwoKeysCase{"LeftBlocked", {"####################", "#h...............o.#"}, Direction::Right}),
                         [](const auto& info) { return info.param.name; });

struct RailCase {
  float offset;
  bool turns;
};

class HeroRail : public ::testing::TestWithParam<RailCase> {};

TEST_P(HeroRail, TurnsIntoASideCorridorOnlyWithinOneAndAHalfPixels) {
  World world;
  auto level = world.MakeLevel(World::Level(kTee));
  RunUntilWalking(*level);
  CHero* hero = level->GetHero();
  hero->SetPosition(105.0f + GetParam().offset, 75.0f);
  // One short pass: within a whole frame the hero would run on to the rail and turn anyway.
  hero->SetInput(0, 0, Input_Up);
  hero->Update(0.005f);
  EXPECT_EQ(hero->GetDirection() == Direction::Up, GetParam().turns);
  EXPECT_EQ(hero->GetWantedDirection(), GetParam().turns ? -1 : int(Direction::Up));
  if (GetParam().turns) {
    EXPECT_FLOAT_EQ(hero->GetX(), 105.0f);  // snapped onto the column's rail
    EXPECT_LT(hero->GetY(), 75.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Offsets, HeroRail,
                         ::testing::Values(RailCase{1.4f, true}, RailCase{-1.4f, true}, RailCase{1.6f, false},
                                           RailCase{-1.6f, false}));

struct MouseCase {
  float dx, dy;
  bool button;
  int expectDirection;  // -1: the hero does not move
  float expectAngle;
};

class HeroMouse : public ::testing::TestWithParam<MouseCase> {};

TEST_P(HeroMouse, SteersOutsideTheDeadZoneOnlyWithTheButton) {
  World world;
  auto level = world.MakeLevel(World::Level({"####################", "#.......H.........o#"}));
  RunUntilWalking(*level);
  CHero* hero = level->GetHero();
  const float x0 = hero->GetX();
  LevelInput in;
  in.mouseX = hero->GetX() + 200.0f + GetParam().dx;
  in.mouseY = hero->GetY() + GetParam().dy;
  in.flags = Input_MouseMoved | (GetParam().button ? Input_MouseButton : 0);
  Frames(*level, 1, in);
  EXPECT_FLOAT_EQ(hero->GetArrowAngle(), GetParam().expectAngle);
  EXPECT_GT(hero->GetArrowTime(), 0.0f);
  if (GetParam().expectDirection < 0) {
    EXPECT_FALSE(hero->IsMoving());
    EXPECT_FLOAT_EQ(hero->GetX(), x0);
  } else {
    EXPECT_EQ(hero->GetDirection(), GetParam().expectDirection);
    EXPECT_TRUE(hero->IsMoving());
  }
}

constexpr float kPi = 3.14159265f;
INSTANTIATE_TEST_SUITE_P(Cases, HeroMouse,
                         ::testing::Values(MouseCase{10, 0, true, -1, 0.0f},                // inside the dead zone of 20
                                           MouseCase{25, 0, true, Direction::Right, 0.0f},  // outside: steers
                                           MouseCase{25, 0, false, -1, 0.0f},               // no button: only the arrow
                                           MouseCase{-25, 3, true, Direction::Left, -kPi},
                                           MouseCase{4, -30, true, Direction::Left, kPi / 2}));  // up is a wall: runs on

TEST(Hero, ArrowFadesInWhileTheMouseIsUsedAndOutAfterTheHideDelay) {
  World world;
  auto level = world.MakeLevel(World::Level(kTee));
  RunUntilWalking(*level);
  CHero* hero = level->GetHero();
  LevelInput moved;
  moved.flags = Input_MouseMoved;
  Frames(*level, 1, moved);
  EXPECT_NEAR(hero->GetArrowAlpha(), kFrame / 0.25f, 1e-4f);
  Frames(*level, 20, moved);
  EXPECT_FLOAT_EQ(hero->GetArrowAlpha(), 1.0f);
  // ArrowHideDelay 1 s, then 0.25 s of fading.
  Frames(*level, 55);
  EXPECT_FLOAT_EQ(hero->GetArrowAlpha(), 1.0f);
  Frames(*level, 30);
  EXPECT_FLOAT_EQ(hero->GetArrowAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(hero->GetArrowTime(), 0.0f);
}

TEST(Hero, GasHoldsTheCellsItLeftForGasCellTime) {
  World world;
  auto level = world.MakeLevel(World::Level({"####################", "#g......H.........o#"}));
  RunUntilWalking(*level);
  CHero* hero = level->GetHero();
  CLevelStatus* status = level->GetStatus();
  status->Type(Bonus_Gas).timer = 100.0f;
  const int start = hero->CellIndex();
  Frames(*level, 1);
  const float left = hero->GetClock();
  // Its own cell never counts.
  EXPECT_FALSE(hero->GasAt(start));
  EXPECT_FLOAT_EQ(hero->GetGasTime(start), left + 2.0f);
  Frames(*level, 1, Keys(Input_Right));
  Frames(*level, 40);
  ASSERT_NE(hero->CellIndex(), start);
  EXPECT_TRUE(hero->GasAt(start));
  // Gas stays until the clock passes the time the cell was last left plus GasCellTime.
  const float until = hero->GetGasTime(start);
  while (hero->GetClock() + kFrame <= until) Frames(*level, 1);
  EXPECT_TRUE(hero->GasAt(start));
  Frames(*level, 2);
  EXPECT_FALSE(hero->GasAt(start));
  EXPECT_FALSE(hero->GasAt(-1));
  EXPECT_FALSE(hero->GasAt(400));
}

struct KillCase {
  const char* name;
  int state;  // the state the hero is put in
  bool dies;
};

class HeroKill : public ::testing::TestWithParam<KillCase> {};

TEST_P(HeroKill, OnlyAWalkingHeroCanBeCaught) {
  World world;
  auto level = world.MakeLevel(World::Level(kTee));
  CHero* hero = level->GetHero();
  if (GetParam().state != CHero::Appearing) RunUntilWalking(*level);
  if (GetParam().state == CHero::Transit) hero->EnterPortal(45.0f, 75.0f);
  ASSERT_EQ(hero->GetState(), GetParam().state);
  hero->Kill();
  EXPECT_EQ(hero->GetState() == CHero::Dying, GetParam().dies);
  EXPECT_EQ(hero->IsAlive(), !GetParam().dies);
  hero->Kill();  // a second catch changes nothing
  EXPECT_EQ(hero->GetState() == CHero::Dying, GetParam().dies);
}

INSTANTIATE_TEST_SUITE_P(States, HeroKill,
                         ::testing::Values(KillCase{"Appearing", CHero::Appearing, false},
                                           KillCase{"Walking", CHero::Walking, true},
                                           KillCase{"Transit", CHero::Transit, false}),
                         [](const auto& info) { return info.param.name; });

TEST(Hero, DyingEndsDeadAndTheLevelReportsTheLoss) {
  World world;
  auto level = world.MakeLevel(World::Level(kTee));
  RunUntilWalking(*level);
  CHero* hero = level->GetHero();
  hero->Kill();
  EXPECT_TRUE(world.sounds->find("HeroDeath")->isPlaying());
  int result = 0;
  for (int i = 0; i < 120 && result == 0; ++i) result = level->Update(kFrame, true, {});
  EXPECT_EQ(hero->GetState(), CHero::Dead);
  EXPECT_EQ(result, 2);
}

TEST(Hero, BiteReplaysTheMouthOnlyWhenAtRestAndNotTurning) {
  World world;
  auto level = world.MakeLevel(World::Level(kTee));
  RunUntilWalking(*level);
  CHero* hero = level->GetHero();
  ASSERT_TRUE(hero->GetCurrentAnim()->isStopped());
  hero->Bite();
  EXPECT_FALSE(hero->GetCurrentAnim()->isStopped());
  // A turn animation plays: a bite does nothing.
  Frames(*level, 30);
  Frames(*level, 1, Keys(Input_Right));
  ASSERT_TRUE(hero->IsTurning());
  const aAnim* turn = hero->GetCurrentAnim();
  const std::uint16_t frame = turn->currentFrame();
  hero->Bite();
  EXPECT_EQ(hero->GetCurrentAnim(), turn);
  EXPECT_EQ(turn->currentFrame(), frame);
  EXPECT_TRUE(hero->IsTurning());
}

TEST(Hero, PortalShrinksTheHeroAndGrowsItAtTheExit) {
  World world;
  // Portal entrance 0 at column 5, exit 1 at column 15.
  auto level = world.MakeLevel(World::Level({"####################", "#....0...h.....1..o#", "####################", "##o#################"}));
  RunUntilWalking(*level);
  CHero* hero = level->GetHero();
  Frames(*level, 1, Keys(Input_Left));
  int frames = 0;
  while (hero->GetState() == CHero::Walking && frames++ < 300) Frames(*level, 1);
  ASSERT_EQ(hero->GetState(), CHero::Transit);
  Frames(*level, 10);
  EXPECT_LT(hero->GetScale(), 0.5f);
  while (hero->GetState() == CHero::Transit && frames++ < 400) Frames(*level, 1);
  EXPECT_EQ(hero->GetState(), CHero::Walking);
  EXPECT_FLOAT_EQ(hero->GetScale(), 1.0f);
  EXPECT_NEAR(hero->GetX(), 465.0f, 1.0f);  // at most one pass of running after the change
  EXPECT_FLOAT_EQ(hero->GetY(), 45.0f);
  // The exit end never takes the hero in: it runs on to the left.
  Frames(*level, 30);
  EXPECT_EQ(hero->GetState(), CHero::Walking);
  EXPECT_LT(hero->GetX(), 465.0f);
}

TEST(Hero, LeavesAClearedLevelAndTheLevelReportsIt) {
  World world;
  auto level = world.MakeLevel(World::Level({"####################", "#.......H.o........#"}));
  RunUntilWalking(*level);
  CHero* hero = level->GetHero();
  Frames(*level, 1, Keys(Input_Right));
  int result = 0;
  for (int i = 0; i < 300 && result == 0; ++i) result = level->Update(kFrame, true, {});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(hero->GetState(), CHero::Completed);
  EXPECT_FLOAT_EQ(hero->GetScale(), 0.0f);
  EXPECT_EQ(level->GetStatus()->Type(Bonus_Pellet).collected, 1);
}

TEST(Hero, RuinBreaksTheWallAheadWhenTheCellBeyondIsOpen) {
  World world;
  // A breakable wall at column 10 between two stretches of corridor; a second one at column 15
  // has a solid wall behind it.
  auto level = world.MakeLevel(World::Level({"####################", "#.......h.%...o%#..#", "####################", "##o#################"}));
  RunUntilWalking(*level);
  level->GetStatus()->Type(Bonus_Ruin).timer = 100.0f;
  Frames(*level, 1, Keys(Input_Right));
  Frames(*level, 240);
  CGrid* grid = level->GetGrid();
  EXPECT_TRUE(grid->IsCellPassable(30));
  EXPECT_FALSE(grid->IsCellPassable(35));
  EXPECT_FLOAT_EQ(level->GetHero()->GetX(), 435.0f);  // stopped before the second one
}

TEST(Hero, MaxStepFollowsTheFastestSpeed) {
  World world({{"Hero.Speed.Easy", "50"}, {"Hero.BonusSpeedMul.Easy", "3,0.5"}});
  CHero hero(nullptr, nullptr);
  ASSERT_TRUE(hero.IsValid());
  EXPECT_FLOAT_EQ(hero.GetMaxStep(), 1.0f / 150.0f);
  world.Reconfigure({{"Hero.Speed.Easy", "0"}});
  EXPECT_FLOAT_EQ(hero.GetMaxStep(), 1.0f);
}

}  // namespace
