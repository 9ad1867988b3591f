// The level: creation from the level file, the frame update in sub-steps, input, the respawn
// cell, the extra bonuses, the resets and the drawing order.
#include "game/world/c_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "game/actors/actor_test_support.h"
#include "game/actors/actor_test_support_loop.h"
#include "game/actors/c_birthpoint.h"
#include "game/actors/c_bonus.h"
#include "game/actors/c_button.h"
#include "game/actors/c_door.h"
#include "game/actors/c_enemy.h"
#include "game/actors/c_hero.h"
#include "game/actors/c_levelstatus.h"
#include "game/actors/c_portal.h"
#include "game/actors/c_spikes.h"
#include "game/actors/game_random.h"
#include "game/level/c_grid.h"
#include "support/test_support.h"
#include "tessel/graphics/a_imagemanager.h"
#include "tessel/graphics/a_texture.h"
#include "tessel/input/a_inputserver.h"
#include "tessel/input/a_keys.h"
#include "tessel/platform/null/a_nullinputdevices.h"
#include "tessel/platform/null/a_nullwindowsystem.h"
#include "tessel/shell/a_messagepump.h"

using namespace actortest;

namespace {

// A fixed clock for the "seed from the time" steps, undone at the end of the scope.
struct FixedTime {
  // The clock source keeps a pointer to this object and reads value at each call. A test can
  // therefore change the time in mid-scope, but the object must stay at its address while the
  // source is installed.
  explicit FixedTime(std::uint32_t t) : value(t) {
    SetGameTimeSource([this] { return value; });
  }
  ~FixedTime() { SetGameTimeSource({}); }
  std::uint32_t value;
};

// There is no line end in this text, so tests that list several enemies or add another directive
// append the "\n" themselves.
const char* kEnemy = "enemy Ghost normal=40 flee=30 chase=50 escape=60 sight=150 delay=0.5";

// Cells are numbered row by row, 20 to a row: the H in row 1, column 1 is cell 1 × 20 + 1 = 21,
// and the pellets in columns 3, 5, 7 and 9 are cells 23, 25, 27 and 29.
const std::vector<std::string> kCorridor = {
    "####################",
    "#H.o.o.o.o........B#",
    "####################",
};

TEST(Level, CreatesActorsFromTheLevelFile) {
  World world;
  auto level = world.MakeLevel(World::Level(kCorridor, kEnemy));
  ASSERT_TRUE(level);
  ASSERT_NE(level->GetHero(), nullptr);
  EXPECT_EQ(level->GetRespawnCell(), 21);
  EXPECT_EQ(level->GetRespawnDirection(), Direction::Left);
  EXPECT_EQ(level->GetBonuses().size(), 4u);
  EXPECT_EQ(level->GetBirthPoints().size(), 1u);
  EXPECT_EQ(level->GetEnemies().size(), 1u);
  EXPECT_EQ(level->GetStatus()->Type(Bonus_Pellet).placed, 4);
  // The limit equals the number of bonuses the map itself places, here the four pellets.
  EXPECT_EQ(level->GetExtraLimit(), 4);
  // 1 / the fastest speed: the hero's 60 × 2 and the eyes' 120.
  EXPECT_FLOAT_EQ(level->GetStep(), 1.0f / 120.0f);
  EXPECT_EQ(level->GetHero()->GetState(), CHero::Appearing);
  // A cell is 30 wide and actors stand at its centre, so column 1 gives 30 × 1 + 15 = 45.
  EXPECT_FLOAT_EQ(level->GetHero()->GetX(), 45.0f);
  for (int cell : {23, 25, 27, 29}) {
    ASSERT_NE(level->GetBonusCell(cell), nullptr) << cell;
    EXPECT_TRUE(level->GetBonusCell(cell)->IsPlaced());
    // Bonuses from the map start at full size, unlike the extras, which are still below 1 just
    // after they are placed.
    EXPECT_FLOAT_EQ(level->GetBonusCell(cell)->GetSize(), 1.0f);
  }
  // The enemies' shared crash particles are listed once.
  EXPECT_EQ(std::count(level->GetUpperParticles().begin(), level->GetUpperParticles().end(),
                       level->GetEnemies()[0]->GetCrashParticles()),
            1);
}

// The file written here holds one level and numbering starts at 1, so 0, 2 and -1 all fall outside
// and give a null pointer. Create returns a raw pointer that the caller owns, hence the unique_ptr
// around the valid one.
TEST(Level, OutsideTheSetThereIsNoLevel) {
  World world;
  world.WriteLevels(World::Level(kCorridor));
  EXPECT_EQ(CLevel::Create(0, 0), nullptr);
  EXPECT_EQ(CLevel::Create(2, 0), nullptr);
  EXPECT_EQ(CLevel::Create(-1, 0), nullptr);
  std::unique_ptr<CLevel> one(CLevel::Create(1, 0));
  EXPECT_NE(one, nullptr);
}

TEST(Level, WithoutHeroStartTheLevelHasNoHeroAndSaysSo) {
  // The capture has to exist before the level is made, because the message is logged during
  // creation.
  test::LogCapture log;
  World world;
  auto level = world.MakeLevel(World::Level({"####################", "#..o...............#"}));
  ASSERT_TRUE(level);
  EXPECT_EQ(level->GetHero(), nullptr);
  EXPECT_TRUE(log.contains("Level 1. Hero not created"));
  // A null hero must be tolerated by the frame update and by the drawing too, not just by
  // creation.
  EXPECT_EQ(level->Update(kFrame, true, {}), 0);
  level->Draw();
}

TEST(Level, PortalEndsPairUpWhenTheSecondEndIsMet) {
  World world;
  // Ends 0 and 1 in cells 5 and 100 make "portal0"; a lone end 3 makes nothing.
  std::vector<std::string> map = {"#####0##############", "#H....3...........o#"};
  // Rows 2 to 4 are filled with wall so that the next row pushed is row 5, whose first column is
  // cell 5 × 20 = 100.
  map.resize(5, "####################");
  map.push_back("0###################");
  // The row was pushed with a '0' in this place. It has to become '1', or the map would hold end 0
  // twice and no partner for it.
  map[5][0] = '1';
  map.push_back("##..################");
  auto level = world.MakeLevel(World::Level(map));
  ASSERT_TRUE(level);
  ASSERT_EQ(level->GetPortals().size(), 1u);
  // The lower end is the entry and the higher one the exit: cell 5 is column 5, so x is 30 × 5 +
  // 15 = 165, while cell 100 is column 0 of row 5, which gives 15 and 165.
  EXPECT_FLOAT_EQ(level->GetPortals()[0]->GetX(), 165.0f);
  EXPECT_FLOAT_EQ(level->GetPortals()[0]->GetExitX(), 15.0f);
  EXPECT_FLOAT_EQ(level->GetPortals()[0]->GetExitY(), 165.0f);
}

TEST(Level, EnemiesAreHandedToTheBirthPointsInTurn) {
  World world;
  std::string enemies;
  for (int i = 0; i < 5; ++i) enemies += std::string(kEnemy) + "\n";
  auto level = world.MakeLevel(World::Level({"####################", "#HB...o.......B....#"}, enemies));
  ASSERT_EQ(level->GetBirthPoints().size(), 2u);
  ASSERT_EQ(level->GetEnemies().size(), 5u);
  const auto& e = level->GetEnemies();
  const auto& b = level->GetBirthPoints();
  // Enemy i goes to birth point i modulo the number of points: with two points the even enemies
  // get the first and the odd ones the second.
  for (int i : {0, 2, 4}) EXPECT_EQ(e[i]->GetBirthPoint(), b[0]) << i;
  for (int i : {1, 3}) EXPECT_EQ(e[i]->GetBirthPoint(), b[1]) << i;
}

// An enemy line in the level file is not enough, since an enemy also needs a birth point to come
// from. The level is still created.
TEST(Level, WithoutBirthPointsNoEnemyIsMade) {
  World world;
  auto level = world.MakeLevel(World::Level({"####################", "#H....o............#"}, kEnemy));
  EXPECT_TRUE(level->GetEnemies().empty());
}

TEST(Level, ExtraBonusesStayBelowTheLimit) {
  World world;
  // Three pellets and a story bonus: limit 4, so only three of the ten extras are made.
  auto level = world.MakeLevel(World::Level({"####################", "#H.o.o.o.s.........#"},
                                            "extra Fruit Life Fruit Fruit Fruit Fruit Fruit Fruit Fruit Fruit"));
  EXPECT_EQ(level->GetExtraLimit(), 4);
  ASSERT_EQ(level->GetExtraBonuses().size(), 3u);
  // Extras are taken in the order of the list until the limit stops them, so the three made are
  // Fruit, Life and Fruit.
  EXPECT_EQ(level->GetStatus()->Type(Bonus_Fruit).placed, 2);
  EXPECT_EQ(level->GetStatus()->Type(Bonus_Life).placed, 1);
}

// Both buttons must refer to the very door object the level lists, which is why the pointers are
// compared.
TEST(Level, ButtonsHoldTheDoorsOfTheirMask) {
  World world;
  auto level = world.MakeLevel(World::Level({"####################", "#H.b.D.b.......o...#"}));
  ASSERT_EQ(level->GetButtons().size(), 2u);
  ASSERT_EQ(level->GetDoors().size(), 1u);
  for (CButton* b : level->GetButtons()) {
    ASSERT_EQ(b->GetDoors().size(), 1u);
    EXPECT_EQ(b->GetDoors()[0], level->GetDoors()[0]);
  }
}

// The loaded background is held by the class and not by a level object. It therefore changes as
// levels are created, even while earlier levels are still alive.
TEST(Level, BackgroundIsSharedByConsecutiveLevelsAndDroppedWithout) {
  World world;
  const std::string a = World::Level({"####################", "#H.o...............#"}, "background Night");
  const std::string none = World::Level({"####################", "#H.o...............#"});
  world.WriteLevels(a + a + none);
  std::unique_ptr<CLevel> first(CLevel::Create(1, 0));
  ASSERT_FALSE(CLevel::LoadedBackground().isEmpty());
  EXPECT_EQ(CLevel::LoadedBackgroundName(), "night.png");
  // Comparing the texture pointer shows that the second level reused the loaded picture; an equal
  // name alone would not tell this from a reload.
  const aTexture* texture = CLevel::LoadedBackground().texture();
  std::unique_ptr<CLevel> second(CLevel::Create(2, 0));
  EXPECT_EQ(CLevel::LoadedBackground().texture(), texture);
  std::unique_ptr<CLevel> third(CLevel::Create(3, 0));
  EXPECT_TRUE(CLevel::LoadedBackground().isEmpty());
  EXPECT_EQ(CLevel::LoadedBackgroundName(), "");
}

// The elapsed time as a multiple of the level's step, and the passes expected for it: one for each
// whole step and one more for a remainder. So 2.5 steps give 2 + 1 = 3 passes.
struct StepCase {
  float multiple;
  int passes;
};

class LevelSubSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(LevelSubSteps, RunsWholeStepsThenTheRest) {
  World world;
  auto level = world.MakeLevel(World::Level(kCorridor, kEnemy));
  level->Update(level->GetStep() * GetParam().multiple, true, {});
  EXPECT_EQ(level->GetLastPassCount(), GetParam().passes);
}

// The exact multiple 1 must not add an empty pass for a rest of nothing, and zero elapsed time
// must run no pass at all.
INSTANTIATE_TEST_SUITE_P(Multiples, LevelSubSteps,
                         ::testing::Values(StepCase{1.0f, 1}, StepCase{2.5f, 3}, StepCase{0.25f, 1}, StepCase{0.0f, 0},
                                           StepCase{3.5f, 4}));

TEST(Level, NotPlayingFreezesHeroAndEnemiesButNotTheFurniture) {
  World world;
  auto level = world.MakeLevel(World::Level(
      {"####################", "#...H.....S.......B#", "####################", "##o#################"}, kEnemy));
  // The hero must be walking and the enemy hunting before the freeze; otherwise unchanged
  // positions would prove nothing.
  RunUntilWalking(*level);
  Frames(*level, 1, Keys(Input_Right));
  Frames(*level, 60);
  CHero* hero = level->GetHero();
  CEnemy* enemy = level->GetEnemies()[0];
  ASSERT_EQ(enemy->GetState(), CEnemy::Hunting);
  const float hx = hero->GetX(), ex = enemy->GetX(), clock = hero->GetClock();
  ASSERT_EQ(level->GetSpikes().size(), 1u);
  const CSpikes* spikes = level->GetSpikes()[0];
  // The two states exclude each other in time, so sightings are gathered over the whole loop. It
  // has to outlast the 2 s hidden phase, so that both are met wherever the timer stands at the
  // start.
  bool sawOut = false, sawHidden = false;
  for (int i = 0; i < 240; ++i) {
    // A held key is passed on purpose: the hero must stay put although there is input.
    EXPECT_EQ(level->Update(kFrame, false, Keys(Input_Left)), 0);
    sawOut = sawOut || spikes->IsOut();
    sawHidden = sawHidden || spikes->IsHidden();
  }
  EXPECT_FLOAT_EQ(hero->GetX(), hx);
  EXPECT_FLOAT_EQ(hero->GetClock(), clock);
  EXPECT_FLOAT_EQ(enemy->GetX(), ex);
  // The spikes went on with their timer (hidden for 2 s, out for 1 s).
  EXPECT_TRUE(sawOut);
  EXPECT_TRUE(sawHidden);
}

TEST(Level, NotPlayingReportsNothingEvenWhenCompleted) {
  World world;
  auto level = world.MakeLevel(World::Level({"####################", "#.......H.o........#"}));
  RunUntilWalking(*level);
  Frames(*level, 1, Keys(Input_Right));
  int result = 0;
  // Stops at the first frame that reports something; the bound of 300 keeps a level that is not
  // completed from looping for ever.
  for (int i = 0; i < 300 && result == 0; ++i) result = level->Update(kFrame, true, {});
  ASSERT_EQ(result, 1);
  // Completion is a state and not a one-time event: a frame that is not played hides it, and the
  // next played frame reports 1 again.
  EXPECT_EQ(level->Update(kFrame, false, {}), 0);
  EXPECT_EQ(level->Update(kFrame, true, {}), 1);
}

// The button and the four keys are given as state numbers: 0 and 1 count as not held, 2 and 3 as
// held.
struct InputCase {
  bool moved;
  int button, left, right, up, down;
  int expect;
};

class LevelInputFlags : public ::testing::TestWithParam<InputCase> {};

// While the button is held the arrow flags are dropped, even with all four keys down. Mouse
// movement alone does not drop them: moved with up in state 2 gives both flags.
TEST_P(LevelInputFlags, ArrowsUnlessTheButtonSteers) {
  const InputCase& c = GetParam();
  EXPECT_EQ(CLevel::MakeInputFlags(c.moved, c.button, c.left, c.right, c.up, c.down), c.expect);
}

INSTANTIATE_TEST_SUITE_P(States, LevelInputFlags,
                         ::testing::Values(InputCase{false, 0, 2, 0, 0, 0, Input_Left},
                                           InputCase{false, 0, 3, 3, 0, 0, Input_Left | Input_Right},
                                           InputCase{false, 0, 1, 0, 0, 3, Input_Down},  // released is not held
                                           InputCase{true, 0, 0, 0, 2, 0, Input_MouseMoved | Input_Up},
                                           InputCase{false, 2, 3, 3, 3, 3, Input_MouseButton},
                                           InputCase{true, 3, 0, 0, 3, 0, Input_MouseButton | Input_MouseMoved},
                                           InputCase{false, 1, 0, 2, 0, 0, Input_Right}));

TEST(Level, ReadsTheInputServer) {
  aNullWindowSystem ws;
  aNullInputDevices devices;
  platform_setWindowSystem(&ws);
  platform_setInputDevices(&devices);
  // The application flags are global, so they are cleared before the window is made and again at
  // the end to keep this test apart from others.
  app_resetFlags();
  ws.createWindow({});
  {
    // The inner scope ends the input server before the last ReadInput, which must cope with there
    // being none, and before the devices it reads are taken away.
    aInputServer input;
    devices.setKey(DIK_LEFT, true);
    devices.setKey(DIK_DOWN, true);
    // Device changes reach ReadInput through this update; setting a key on the device alone is not
    // enough.
    input.update();
    EXPECT_EQ(CLevel::ReadInput().flags, Input_Left | Input_Down);
    // The button held: the mouse steers, the arrows are not passed.
    devices.mouse.buttons[aMouse_Left] = 0x80;
    devices.mouse.x = 4;
    input.update();
    const LevelInput in = CLevel::ReadInput();
    // The left and down keys set earlier are still held, so their absence from the flags comes
    // from the button and not from a release.
    EXPECT_EQ(in.flags, Input_MouseButton | Input_MouseMoved);
    int mx = 0, my = 0;
    input.getMousePos(mx, my);
    EXPECT_FLOAT_EQ(in.mouseX, float(mx));
    EXPECT_FLOAT_EQ(in.mouseY, float(my));
  }
  EXPECT_EQ(CLevel::ReadInput().flags, 0);  // no input server, no input
  // The window system and devices are locals of this test. The global pointers must be cleared
  // before they go out of scope.
  platform_setInputDevices(nullptr);
  platform_setWindowSystem(nullptr);
  app_resetFlags();
}

TEST(Level, RespawnCellFollowsTheHeroOverEmptyAndEatenCells) {
  // The pellet walled in on the last row cannot be reached. It keeps one pellet uneaten, so the
  // level is not completed when the hero eats the one in the corridor.
  World world;
  auto level = world.MakeLevel(
      World::Level({"####################", "#...H.o.S.D........#", "####################", "##o#################"}));
  RunUntilWalking(*level);
  CHero* hero = level->GetHero();
  EXPECT_EQ(level->GetRespawnCell(), 24);
  Frames(*level, 1, Keys(Input_Right));
  // Over the empty cell 25 and the pellet's cell 26 once eaten, not onto the spikes at 28.
  while (hero->GetX() < 30 * 8 + 15 && level->GetHero()->GetState() == CHero::Walking) Frames(*level, 1);
  // Cell 27 is the last plain cell before the spikes. The loop ends once the hero reaches x = 30 ×
  // 8 + 15 = 255, the centre of cell 28, and the respawn cell must not have followed him there.
  EXPECT_EQ(level->GetRespawnCell(), 27);
  EXPECT_EQ(level->GetRespawnDirection(), Direction::Right);
  EXPECT_FALSE(level->GetBonusCell(26)->IsPlaced());
  // A partial reset brings the hero back there.
  level->Reset(false);
  // Column 7 of the respawn cell gives 225, not the start's 135: a partial reset uses the tracked
  // cell and direction.
  EXPECT_FLOAT_EQ(hero->GetX(), 30 * 7 + 15);
  EXPECT_EQ(hero->GetDirection(), Direction::Right);
  EXPECT_EQ(hero->GetState(), CHero::Appearing);
}

TEST(Level, RespawnIsNotTakenOnAPelletStillThere) {
  World world;
  auto level = world.MakeLevel(World::Level({"####################", "#...H.o.o..........#"}));
  RunUntilWalking(*level);
  // The hero is put onto a placed pellet's cell, out of its pick distance: the cell is not taken.
  level->GetHero()->SetPosition(30 * 8 + 4, 45);
  // The tiny time step makes the level look at the hero's cell while he hardly moves. At x = 244
  // he is in column 8, which spans 240 to 270, but 11 short of the pellet at its centre.
  level->Update(0.0001f, true, {});
  EXPECT_EQ(level->GetRespawnCell(), 24);
}

// Nine pellets in a row, two extra fruits: each is placed when a third of the pellets is eaten.
const std::vector<std::string> kExtraMap = {"####################", "#H.ooooooooo.......#", "####################",
                                            "##o#################"};

TEST(Level, ExtraBonusesAppearAsPelletsAreEatenOnEatenCells) {
  World world;
  // The extras use random numbers seeded from the time, so a fixed clock makes the chosen cells
  // repeatable.
  FixedTime time(77);
  auto level = world.MakeLevel(World::Level(kExtraMap, "extra Fruit Life"));
  // Nine pellets in the corridor and the unreachable one on the last row make 10.
  ASSERT_EQ(level->GetExtraLimit(), 10);
  ASSERT_EQ(level->GetExtraBonuses().size(), 2u);
  RunUntilWalking(*level);
  Frames(*level, 1, Keys(Input_Right));
  CLevelStatus* status = level->GetStatus();
  // (b + 1) × 10 / 3 pellets: the first at 4 eaten, the second at 7.
  while (status->ClearCollected() < 4) Frames(*level, 1);
  // The fourth pellet is eaten during a frame, but the extra appears in the frame after it, so the
  // count is still 0 here and 1 after one more frame.
  EXPECT_EQ(level->GetExtraPlaced(), 0);
  Frames(*level, 1);
  EXPECT_EQ(level->GetExtraPlaced(), 1);
  // The extra's cell is found by searching the 20 × 20 field for its pointer. The first four
  // pellets lay in cells 23 to 26, which bounds the result.
  int placedCell = -1;
  for (int c = 0; c < 400; ++c)
    if (level->GetBonusCell(c) == level->GetExtraBonuses()[0]) placedCell = c;
  ASSERT_GE(placedCell, 23);
  EXPECT_LE(placedCell, 26);  // one of the four eaten cells
  EXPECT_TRUE(level->GetExtraBonuses()[0]->IsPlaced());
  EXPECT_LT(level->GetExtraBonuses()[0]->GetSize(), 1.0f);
  while (status->ClearCollected() < 7) Frames(*level, 1);
  Frames(*level, 1);
  EXPECT_EQ(level->GetExtraPlaced(), 2);
  // Once both extras are out, further play must not raise the count past the size of the list.
  Frames(*level, 600);
  EXPECT_EQ(level->GetExtraPlaced(), 2);
}

TEST(Level, WithoutExtrasNothingIsPlaced) {
  World world;
  auto level = world.MakeLevel(World::Level(kExtraMap));
  RunUntilWalking(*level);
  Frames(*level, 1, Keys(Input_Right));
  Frames(*level, 300);
  EXPECT_EQ(level->GetExtraPlaced(), 0);
  for (int c = 0; c < 400; ++c)
    if (CBonus* b = level->GetBonusCell(c)) {
      EXPECT_EQ(b->GetType(), Bonus_Pellet);
    }
}

TEST(Level, FullResetRestoresBonusesWallsAndShufflesTheExtrasBySeed) {
  World world;
  FixedTime time(5);
  const std::string text =
      World::Level({"####################", "#H.ooooooooo%..%...#", "####################", "##o#################"},
                   "extra Fruit Life Gas Flee Boom Freeze Ruin Fast Triple");
  world.WriteLevels(text);
  // Reads the types in list order, so two lists compare equal just when the extras stand in the
  // same order.
  auto types = [](const CLevel& l) {
    std::vector<int> v;
    for (const CBonus* b : l.GetExtraBonuses()) v.push_back(b->GetConfig()->type);
    return v;
  };
  std::unique_ptr<CLevel> a(CLevel::Create(1, 0)), b(CLevel::Create(1, 0));
  ASSERT_EQ(a->GetExtraBonuses().size(), 9u);
  // The order as loaded is kept before the first full reset, since that reset is what shuffles the
  // list.
  const std::vector<int> loaded = types(*a);
  a->Reset(true);
  b->Reset(true);
  EXPECT_EQ(types(*a), types(*b)) << "the same seed gives the same shuffle";
  EXPECT_NE(types(*a), loaded);
  // The new time must be set before the next level is reset, or it would get the same seed and the
  // same order.
  time.value = 6;
  std::unique_ptr<CLevel> c(CLevel::Create(1, 0));
  c->Reset(true);
  EXPECT_NE(types(*c), types(*a));

  CLevel* level = a.get();
  RunUntilWalking(*level);
  // The long timer keeps the effect running for the whole walk, so the hero can break through the
  // '%' at column 12, which is cell 32.
  level->GetStatus()->Type(Bonus_Ruin).timer = 100.0f;
  Frames(*level, 1, Keys(Input_Right));
  Frames(*level, 300);
  ASSERT_TRUE(level->GetGrid()->IsCellPassable(32));
  const CBonus* first = level->GetBonuses()[0];
  ASSERT_FALSE(first->IsPlaced());
  ASSERT_GT(level->GetExtraPlaced(), 0);
  // Partial: walls, eaten bonuses and the extras on the field stay.
  const int extras = level->GetExtraPlaced();
  level->Reset(false);
  EXPECT_TRUE(level->GetGrid()->IsCellPassable(32));
  EXPECT_FALSE(first->IsPlaced());
  EXPECT_EQ(level->GetExtraPlaced(), extras);
  // Full: both come back, the extras are off the field again.
  level->Reset(true);
  EXPECT_FALSE(level->GetGrid()->IsCellPassable(32));
  for (int cell = 23; cell <= 31; ++cell) {
    ASSERT_NE(level->GetBonusCell(cell), nullptr);
    EXPECT_TRUE(level->GetBonusCell(cell)->IsPlaced());
    // An extra may have taken over an eaten pellet's cell, so the pointers are compared: cell 23
    // must hold bonus 0 again, and so on to cell 31 with bonus 8.
    EXPECT_EQ(level->GetBonusCell(cell), level->GetBonuses()[cell - 23]);
  }
  EXPECT_EQ(level->GetExtraPlaced(), 0);
  for (const CBonus* e : level->GetExtraBonuses()) EXPECT_FALSE(e->IsPlaced());
}

TEST(Level, ABonusThatCannotBeMadeLeavesItsCellEmpty) {
  World world;
  // "Nothing" is no bonus of the configuration; the pellet after it keeps its own cell.
  auto level =
      world.MakeLevel(World::Level({"####################", "#H.n.o.............#"}, "legend n bonus Nothing"));
  // The failed bonus leaves no null entry in the list, so list positions need not match the
  // letters of the map: the first entry is the pellet of cell 25.
  ASSERT_EQ(level->GetBonuses().size(), 1u);
  EXPECT_EQ(level->GetBonusCell(23), nullptr);
  EXPECT_EQ(level->GetBonusCell(25), level->GetBonuses()[0]);
  EXPECT_FLOAT_EQ(level->GetBonuses()[0]->GetX(), 165.0f);
}

TEST(Level, DrawsInItsLayers) {
  World world;
  auto level = world.MakeLevel(
      World::Level({"####################", "#H.o.b.S.0..1.D...B#", "####################", "##o#################"},
                   std::string(kEnemy) + "\nbackground Night"));
  RunUntilWalking(*level);
  // Gives the enemy time to pass its 0.5 s delay and leave the birth point, so that its picture is
  // among those drawn.
  Frames(*level, 40);
  ASSERT_EQ(level->GetEnemies()[0]->GetState(), CEnemy::Hunting);
  // The recorded sprites carry texture ids, and this table turns them back into names. It works
  // because the listed pictures have different textures.
  std::map<aTextureId, std::string> names;
  for (const char* n :
       {"Walls", "Birth", "Button", "Spikes", "Pellet", "PortalGate", "DoorClose", "Ghost", "Hero", "Status"})
    names[world.images->getImage(n)->texture()->texture()] = n;
  names[CLevel::LoadedBackground().texture()->texture()] = "Background";
  // Forgets what was drawn earlier, so the record holds the sprites of this one Draw.
  world.nullDevice.clearRecord();
  level->Draw();
  std::vector<std::string> order;
  for (const aSpriteDraw& s : world.nullDevice.sprites) {
    auto it = names.find(s.texture);
    if (it == names.end()) continue;
    // Neighbouring sprites of one texture count as one entry. A layer drawn in two parts with
    // another between them would appear twice and fail the comparison.
    if (order.empty() || order.back() != it->second) order.push_back(it->second);
  }
  const std::vector<std::string> expect = {"Background", "Walls",     "Birth", "Button", "Spikes", "Pellet",
                                           "PortalGate", "DoorClose", "Ghost", "Hero",   "Status"};
  EXPECT_EQ(order, expect);
}

// Long play with random keys and every effect now and then: actors stay on the field and on
// their rails, the level goes on through lost lives and clears.
TEST(Level, LongRandomPlayKeepsEveryActorOnTheField) {
  World world;
  FixedTime time(99);
  std::string enemies;
  for (int i = 0; i < 8; ++i)
    enemies += "enemy Ghost normal=" + std::to_string(35 + i * 3) + " flee=30 chase=55 escape=65 sight=150 delay=" +
               std::to_string(0.4 * i) + "\n";
  const std::vector<std::string> map = {
      "####################", "#H.o.o.o.o.o.o.o..B#", "#.####.######.####.#", "#.#..f.#..s.#.#..o.#",
      "#.#.##.#.##.#.#.##.#", "#...0..b...D.....1.#", "###.####.###.#######", "#...S....o...z...F.#",
      "#.######.###.#####.#", "#..o.o...%.....x.o.#", "#.##.###.#.####.##.#", "#.g..r.......v...m.#",
      "####################"};
  auto level = world.MakeLevel(World::Level(map, enemies + "extra Fruit Life Gas"));
  ASSERT_TRUE(level);
  // Seeding after the level is made fixes the random numbers for the play itself, so that a
  // failing frame can be reached again.
  GameSeed(4242);
  std::uint32_t rng = 7;
  int flags = 0, cleared = 0, lost = 0, enemyFrames = 0, eaten = 0;
  for (int frame = 0; frame < 4000; ++frame) {
    if (frame % 90 == 0) {
      // The keys come from a generator of their own, apart from the game's. The unsigned product
      // wraps around, which is well defined, and the upper bits pick one of the flags 1, 2, 4 and
      // 8.
      rng = rng * 1103515245u + 12345u;
      flags = 1 << ((rng >> 16) % 4);
    }
    const int before = level->GetStatus()->ClearCollected();
    const int r = level->Update(kFrame, true, Keys(flags));
    // Compared before a reset can change the counter. It counts the frames in which something was
    // eaten, not the pellets.
    eaten += level->GetStatus()->ClearCollected() > before;
    // A result of 2 is a lost life and needs the partial reset; 1 is a cleared level and needs the
    // full one.
    if (r == 2) {
      ++lost;
      level->Reset(false);
    } else if (r == 1) {
      ++cleared;
      level->Reset(true);
    }
    const CHero* hero = level->GetHero();
    ASSERT_GE(hero->GetX(), 0.0f);
    ASSERT_LT(hero->GetX(), 600.0f);
    ASSERT_GE(hero->GetY(), 0.0f);
    ASSERT_LT(hero->GetY(), 600.0f);
    const float offX = std::fabs(hero->GetX() - (30.0f * (hero->CellIndex() % 20) + 15.0f));
    const float offY = std::fabs(hero->GetY() - (30.0f * (hero->CellIndex() / 20) + 15.0f));
    // One axis may be off centre while the hero moves along it, but not both. In cell 21 at x =
    // 52, y = 45 the offsets are 7 and 0, which passes.
    ASSERT_TRUE(offX <= 1.5f || offY <= 1.5f) << "hero off its rails at frame " << frame;
    ASSERT_TRUE(level->GetGrid()->IsCellPassable(hero->CellIndex()) || hero->GetState() != CHero::Walking ||
                level->GetObjectCode(hero->CellIndex()) % 8 == 7)
        << "hero in a wall at frame " << frame;
    for (const CEnemy* e : level->GetEnemies()) {
      // Enemies still waiting are left out of both the position checks and the count.
      if (e->GetState() == CEnemy::Waiting) continue;
      ++enemyFrames;
      ASSERT_GE(e->GetX(), 0.0f) << "frame " << frame;
      ASSERT_LT(e->GetX(), 600.0f) << "frame " << frame;
      ASSERT_GE(e->GetY(), 0.0f) << "frame " << frame;
      ASSERT_LT(e->GetY(), 600.0f) << "frame " << frame;
    }
    // Falls on frames 250, 750 and so on up to 3750, eight times in the run.
    if (frame % 500 == 250) {
      CLevelStatus* status = level->GetStatus();
      status->Type(Bonus_Flee).timer = 4.0f;
      status->Type(Bonus_Gas).timer = 3.0f;
    }
  }
  // Something happened: the hero ate and the enemies were out.
  EXPECT_GT(eaten, 5);
  EXPECT_GT(lost + cleared, 0);
  // The count adds up over eight enemies, so passing 4000 means that on average more than one was
  // out per frame.
  EXPECT_GT(enemyFrames, 4000);
}

}  // namespace
