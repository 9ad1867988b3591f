// Enemies: waiting and birth, sight along corridors, turn choices, fleeing and blinking, death
// by contact, gas and waves, freezing, and the eyes going home.
#include "game/actors/c_enemy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/actors/actor_test_support.h"
#include "game/actors/actor_test_support_loop.h"
#include "game/actors/c_birthpoint.h"
#include "game/actors/c_bonus.h"
#include "game/actors/c_hero.h"
#include "game/actors/c_levelstatus.h"
#include "game/actors/game_random.h"
#include "game/world/c_level.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/graphics/a_particlesystem.h"

using namespace actortest;

namespace {

// Checks the enemy's decisions one at a time by placing enemy and hero at chosen points and
// updating the enemy alone. Scene builds the level and waits for the hero to walk; a test then
// sets positions, states or bonus timers and calls Tick, which moves neither the hero nor the
// status. Timers and waves therefore advance only where a test updates the status or runs whole
// frames. The expected numbers follow from the enemy line below together with the default
// settings, and the tables run one check over many positions.
const char* kEnemy = "enemy Plain normal=40 flee=30 chase=50 escape=60 sight=150 delay=0.5";

// Centre of a column in pixels, with cells 30 wide: column 5 is at 165. The function for rows
// works the same way.
float cx(int col) { return 30.0f * col + 15.0f; }
float cy(int row) { return 30.0f * row + 15.0f; }

// A level with one enemy whose hero walks already; the enemy is put where the test wants it.
struct Scene {
  explicit Scene(const std::vector<std::string>& map, const Settings& settings = {}) : world(settings) {
    level = world.MakeLevel(World::Level(map, kEnemy));
    // A constructor cannot use a fatal assertion, so the failure is recorded and the pointers stay
    // null.
    if (!level || !level->GetHero()) {
      ADD_FAILURE() << "no level or no hero";
      return;
    }
    RunUntilWalking(*level);
    hero = level->GetHero();
    // Where this enemy is by now does not matter, as the tests that depend on its position call
    // Place first.
    enemy = level->GetEnemies().empty() ? nullptr : level->GetEnemies()[0];
    status = level->GetStatus();
  }
  // One short update of the enemy alone.
  void Tick(float dt = 0.001f) { enemy->Update(dt); }
  // Declared before level, so it is built first and destroyed last; the level needs the world's
  // servers for its whole life.
  World world;
  std::unique_ptr<CLevel> level;
  CHero* hero = nullptr;
  CEnemy* enemy = nullptr;
  CLevelStatus* status = nullptr;
};

// Column 5 runs down from the row-1 corridor to row 6.
const std::vector<std::string> kSightMap = {
    "####################",
    "#.........#.......B#",
    "#####.##############",
    "#####.##############",
    "#####.##############",
    "#####.##############",
    "#####.......H......#",
    "####################",
    "##o#################",
};

// The hero's offsets are in pixels from the centre of the enemy's cell in row 1.
struct SightCase {
  const char* name;
  int enemyCol;
  float heroDx, heroDy;
  int expectDirection;
};

class EnemySight : public ::testing::TestWithParam<SightCase> {};

TEST_P(EnemySight, SeesTheHeroOnlyAlongAnOpenLineWithinRange) {
  Scene s(kSightMap);
  ASSERT_TRUE(s.enemy);
  const SightCase& c = GetParam();
  // Facing Left along the corridor with a turn chance of 0, an enemy that sees nobody just runs
  // on. Left in the table therefore means "not seen".
  s.enemy->Place(cx(c.enemyCol), cy(1), CEnemy::Hunting, Direction::Left);
  s.hero->SetPosition(cx(c.enemyCol) + c.heroDx, cy(1) + c.heroDy);
  s.Tick();
  EXPECT_EQ(s.enemy->GetDirection(), c.expectDirection);
}

// The sight range is 150: the hero at exactly 150 along the row is seen, the one at 160 is not. In
// the last case the distance is only 120, from column 8 to column 12, so nothing but the wall can
// hide the hero.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemySight,
    ::testing::Values(SightCase{"BelowAndTwentyToTheSide", 5, 20, 100, Direction::Down},
                      SightCase{"TwentyNineToTheSide", 5, 29, 100, Direction::Left},
                      SightCase{"BeyondTheSightRange", 5, 0, 160, Direction::Left},
                      SightCase{"AlongTheRow", 3, 150, 0, Direction::Right},
                      // The wall at column 10 stands between them.
                      SightCase{"ThroughAWall", 8, 120, 0, Direction::Left}),
    [](const auto& info) { return info.param.name; });

TEST(Enemy, ChasesASightedHeroAtChaseSpeed) {
  Scene s(kSightMap);
  s.enemy->Place(cx(5), cy(1), CEnemy::Hunting, Direction::Left);
  s.hero->SetPosition(cx(5), cy(5));
  // 0.3 s in all. Gaining 10 at 100 px/s² takes 0.1 s, so the rest shows that the speed stops at
  // the chase value. The hero is 120 px away, too far to be caught in that time.
  for (int i = 0; i < 30; ++i) s.Tick(0.01f);
  EXPECT_EQ(s.enemy->GetDirection(), Direction::Down);
  EXPECT_EQ(s.enemy->GetLook(), Direction::Down);
  // From 40 towards 50 at 100 px/s².
  EXPECT_FLOAT_EQ(s.enemy->GetSpeed(), 50.0f);
}

// Row 1 is a corridor; column 1 turns down at its west end to a dead end in row 5; column 6
// leaves downwards to a dead end in row 3.
const std::vector<std::string> kTurnMap = {
    "####################",
    "#.................B#",
    "#.####.#############",
    "#.####.#############",
    "#.##################",
    "#.##################",
    "####################",
    "##o##H##############",
};

struct TurnCase {
  const char* name;
  int col, row, direction;
  int turnProbability;
  int expectDirection;
};

class EnemyTurns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(EnemyTurns, TakeTheWayTheCellAllows) {
  const TurnCase& c = GetParam();
  Scene s(kTurnMap, {{"Enemy.TurnProbability", std::to_string(c.turnProbability)}});
  s.hero->SetPosition(cx(17), cy(7));  // out of every line of sight
  // Several seeds show that the result does not hang on one lucky draw; Place puts the enemy back
  // before each.
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    GameSeed(seed);
    s.enemy->Place(cx(c.col), cy(c.row), CEnemy::Hunting, c.direction);
    s.Tick();
    EXPECT_EQ(s.enemy->GetDirection(), c.expectDirection) << "seed " << seed;
  }
}

// The junction at column 6 has a wall above it, so Down is the only side to turn to and a chance
// of 100 gives one certain answer. The same chance in a dead end still has to give the way back,
// since no side is open there.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyTurns,
    ::testing::Values(TurnCase{"StraightRunsOn", 10, 1, Direction::Left, 0, Direction::Left},
                      TurnCase{"JunctionRunsOnWithoutChance", 6, 1, Direction::Left, 0, Direction::Left},
                      TurnCase{"JunctionAlwaysTurnsWithFullChance", 6, 1, Direction::Left, 100, Direction::Down},
                      TurnCase{"CornerTakesTheOpenSide", 1, 1, Direction::Left, 0, Direction::Down},
                      TurnCase{"DeadEndReverses", 6, 3, Direction::Down, 0, Direction::Up},
                      TurnCase{"DeadEndReversesWithFullChance", 1, 5, Direction::Down, 100, Direction::Up}),
    [](const auto& info) { return info.param.name; });

TEST(Enemy, CoinFlipPicksBothSidesOfAJunction) {
  // A cross: both sides of the row-2 corridor are open at column 6.
  Scene s({"####################", "######.#############", "#.................B#", "######.#############",
           "####################", "##o##H##############"},
          {{"Enemy.TurnProbability", "100"}});
  s.hero->SetPosition(cx(17), cy(5));
  int up = 0, down = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    GameSeed(seed);
    s.enemy->Place(cx(6), cy(2), CEnemy::Hunting, Direction::Left);
    s.Tick();
    // The comparison adds 1 or 0.
    up += s.enemy->GetDirection() == Direction::Up;
    down += s.enemy->GetDirection() == Direction::Down;
  }
  // With a chance of 100 the enemy never runs straight on, so the two counts cover all 40 seeds.
  // The seeds are fixed, which makes the outcome repeatable.
  EXPECT_EQ(up + down, 40);
  EXPECT_GT(up, 0);
  EXPECT_GT(down, 0);
}

// A cross at column 6 of row 2; the hero stands below it in column 6.
const std::vector<std::string> kCross = {
    "####################", "######.#############", "#.................B#", "######.#############",
    "######.#############", "######.#############", "####################", "##o##H##############",
};

TEST(Enemy, FleeingNeverTurnsTowardsASightedHero) {
  Scene s(kCross, {{"Enemy.TurnProbability", "100"}});
  // 90 px below the crossing and within sight. Both sides are open and a turn is certain, so only
  // the sighted hero can rule out Down.
  s.hero->SetPosition(cx(6), cy(5));
  // Set by hand and not counted down by Tick. At 0 the enemy would go back to hunting on its first
  // update.
  s.status->Type(Bonus_Flee).timer = 5.0f;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    GameSeed(seed);
    s.enemy->Place(cx(6), cy(2), CEnemy::Fleeing, Direction::Left);
    s.Tick();
    EXPECT_EQ(s.enemy->GetDirection(), Direction::Up) << "seed " << seed;
  }
  // A hunting one runs at the hero instead.
  s.enemy->Place(cx(6), cy(2), CEnemy::Hunting, Direction::Left);
  s.Tick();
  EXPECT_EQ(s.enemy->GetDirection(), Direction::Down);
}

TEST(Enemy, FleeingTurnsBackWhenRunningAtTheHero) {
  Scene s(kSightMap);
  s.status->Type(Bonus_Flee).timer = 5.0f;
  s.enemy->Place(cx(3), cy(1), CEnemy::Fleeing, Direction::Right);
  // Four cells ahead in the same corridor, 120 px, so the enemy sees the hero in its running
  // direction.
  s.hero->SetPosition(cx(7), cy(1));
  s.Tick();
  EXPECT_EQ(s.enemy->GetDirection(), Direction::Left);
  // Escape speed while the hero is seen, and AfterEscapeTime after.
  s.Tick(0.02f);
  // Still the full AfterEscapeTime although the enemy has turned away: the timer is renewed for as
  // long as the hero is in sight.
  EXPECT_FLOAT_EQ(s.enemy->GetEscapeTimer(), 1.0f);
  // Out of sight the escape timer runs down; the speed stays at escape speed meanwhile.
  s.hero->SetPosition(cx(17), cy(6));
  // 15 steps of 0.02 s take 0.3 s off the timer of 1 s, which leaves 0.7.
  for (int i = 0; i < 15; ++i) s.Tick(0.02f);
  EXPECT_FLOAT_EQ(s.enemy->GetSpeed(), 60.0f);
  EXPECT_NEAR(s.enemy->GetEscapeTimer(), 0.7f, 1e-4f);
  // 1.2 s: the remaining 0.7 s of escape, then 0.5 s for slowing from 60 to 30, which needs 0.3 s
  // at 100 px/s².
  for (int i = 0; i < 60; ++i) s.Tick(0.02f);
  EXPECT_FLOAT_EQ(s.enemy->GetSpeed(), 30.0f);  // back down to flee speed
}

struct BlinkCase {
  float fleeTimer;
  bool gray;
};

class EnemyBlink : public ::testing::TestWithParam<BlinkCase> {};

TEST_P(EnemyBlink, StaysGrayUntilTheLastBlinksThenAlternates) {
  Scene s(kTurnMap);
  s.hero->SetPosition(cx(17), cy(7));
  s.enemy->Place(cx(10), cy(1), CEnemy::Fleeing, Direction::Left);
  s.status->Type(Bonus_Flee).timer = GetParam().fleeTimer;
  // Tiny, so that the enemy hardly moves; the flee timer itself is not touched by it.
  s.Tick(0.0001f);
  EXPECT_EQ(s.enemy->GetState(), CEnemy::Fleeing);
  // Three blinks of twice 0.25 s fill the last 1.5 s. Counted in whole quarters left, an even
  // number is gray and an odd one is not: 1.4 s holds 5 and shows the normal look, 1.2 s holds 4
  // and is gray, 0.1 s holds 0 and is gray.
  EXPECT_EQ(s.enemy->IsGray(), GetParam().gray);
}

// AvoidBlinkTime 0.25, AvoidBlinkCount 3.
INSTANTIATE_TEST_SUITE_P(Timers, EnemyBlink,
                         ::testing::Values(BlinkCase{6.0f, true}, BlinkCase{1.51f, true}, BlinkCase{1.4f, false},
                                           BlinkCase{1.2f, true}, BlinkCase{0.9f, false}, BlinkCase{0.6f, true},
                                           BlinkCase{0.3f, false}, BlinkCase{0.1f, true}));

TEST(Enemy, BlinkCountsLongFleesOverShortBlinksWithoutOverflow) {
  Scene s(kTurnMap, {{"Enemy.AvoidBlinkTime", "0.000001"}});
  s.hero->SetPosition(cx(17), cy(7));
  s.enemy->Place(cx(10), cy(1), CEnemy::Fleeing, Direction::Left);
  // A million seconds divided by a millionth makes 10^12 blinks, far beyond a 32-bit integer. The
  // enemy is nowhere near its last three blinks, so it has to be gray.
  s.status->Type(Bonus_Flee).timer = 1e6f;
  s.Tick(0.0001f);
  EXPECT_TRUE(s.enemy->IsGray());
}

TEST(Enemy, FleeEndsInHunting) {
  Scene s(kTurnMap);
  s.hero->SetPosition(cx(17), cy(7));
  s.enemy->Place(cx(10), cy(1), CEnemy::Fleeing, Direction::Left);
  // The enemy was placed fleeing while no flee time is left, which is what it finds when the bonus
  // runs out.
  s.status->Type(Bonus_Flee).timer = 0.0f;
  s.Tick();
  EXPECT_EQ(s.enemy->GetState(), CEnemy::Hunting);
  EXPECT_FALSE(s.enemy->IsGray());
}

struct ContactCase {
  const char* name;
  int heroState;
  int enemyState;
  bool heroDies;
  bool enemyDies;
};

class EnemyContact : public ::testing::TestWithParam<ContactCase> {};

TEST_P(EnemyContact, CatchesOrIsEatenOnlyWhenTheHeroWalks) {
  const ContactCase& c = GetParam();
  World world;
  auto level = world.MakeLevel(World::Level(kSightMap, kEnemy));
  CHero* hero = level->GetHero();
  CEnemy* enemy = level->GetEnemies()[0];
  // The appearing cases skip this, as a fresh level starts in that state.
  if (c.heroState != CHero::Appearing) RunUntilWalking(*level);
  if (c.heroState == CHero::Transit) hero->EnterPortal(cx(3), cy(1));
  ASSERT_EQ(hero->GetState(), c.heroState);
  // Runs in all cases, also for the hunting enemies, so the outcome depends on the enemy's own
  // state and not on the timer.
  level->GetStatus()->Type(Bonus_Flee).timer = 5.0f;
  // 8 px lies inside the KillDistance of 12, so the distance never prevents the contact.
  enemy->Place(hero->GetX() + 8.0f, hero->GetY(), c.enemyState, Direction::Left);
  // Taken after the walk-in, so that the difference below holds only what this one contact earns.
  const int score = level->GetStatus()->score;
  enemy->Update(0.001f);
  EXPECT_EQ(hero->GetState() == CHero::Dying, c.heroDies);
  EXPECT_EQ(enemy->GetState() == CEnemy::Dying, c.enemyDies);
  EXPECT_EQ(level->GetStatus()->GetEnemiesKilled(), c.enemyDies ? 1 : 0);
  EXPECT_EQ(level->GetStatus()->score - score, c.enemyDies ? 200 : 0);
  EXPECT_EQ(world.sounds->find("EnemyDeathEat1")->isPlaying(), c.enemyDies);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyContact,
    ::testing::Values(ContactCase{"HuntingCatchesWalking", CHero::Walking, CEnemy::Hunting, true, false},
                      ContactCase{"FleeingIsEatenByWalking", CHero::Walking, CEnemy::Fleeing, false, true},
                      ContactCase{"HuntingIgnoresAppearing", CHero::Appearing, CEnemy::Hunting, false, false},
                      ContactCase{"FleeingIgnoresAppearing", CHero::Appearing, CEnemy::Fleeing, false, false},
                      ContactCase{"HuntingIgnoresTransit", CHero::Transit, CEnemy::Hunting, false, false},
                      ContactCase{"FleeingIgnoresTransit", CHero::Transit, CEnemy::Fleeing, false, false}),
    [](const auto& info) { return info.param.name; });

TEST(Enemy, WaitsForItsDelayOnlyAfterTheHeroHasAppeared) {
  World world;
  auto level = world.MakeLevel(World::Level(kSightMap, kEnemy));
  CEnemy* enemy = level->GetEnemies()[0];
  CHero* hero = level->GetHero();
  int frames = 0;
  while (hero->GetState() == CHero::Appearing) {
    Frames(*level, 1);
    ++frames;
  }
  // The hero took longer than the birth delay to appear; the enemy still waits.
  ASSERT_GT(frames * kFrame, 0.5f);
  EXPECT_EQ(enemy->GetState(), CEnemy::Waiting);
  Frames(*level, 1);
  EXPECT_EQ(enemy->GetBirthPoint()->GetInside().size(), 1u);
  // 28 frames since the hero began to walk are 0.467 s, just short of the delay of 0.5 s; the four
  // frames after that bring it to 0.533 s.
  Frames(*level, 27);
  EXPECT_EQ(enemy->GetState(), CEnemy::Waiting);
  Frames(*level, 4);
  EXPECT_EQ(enemy->GetState(), CEnemy::Hunting);
  EXPECT_TRUE(enemy->GetBirthPoint()->GetInside().empty());
  // Out through the only open side of the birth point (Left).
  EXPECT_EQ(enemy->GetDirection(), Direction::Left);
  EXPECT_LT(enemy->GetX(), cx(18));
}

TEST(Enemy, WalledInBirthPointKeepsItsEnemyAtHome) {
  World world;
  auto level = world.MakeLevel(World::Level({"####################", "#.......H.o......#B#", "####################",
                                             "##o#################"},
                                            kEnemy));
  RunUntilWalking(*level);
  // One second, twice the birth delay, so the enemy has been born.
  Frames(*level, 60);
  CEnemy* enemy = level->GetEnemies()[0];
  EXPECT_EQ(enemy->GetState(), CEnemy::Hunting);
  // No side of the cell is open, so there is no direction at all; the enemy hunts but stays
  // exactly on its cell's centre.
  EXPECT_EQ(enemy->GetDirection(), -1);
  EXPECT_FLOAT_EQ(enemy->GetX(), cx(18));
  EXPECT_FLOAT_EQ(enemy->GetY(), cy(1));
}

TEST(Enemy, GasKillsWithTheGasSound) {
  Scene s(kSightMap);
  // Switches the gas on without a bonus having to be collected.
  s.status->Type(Bonus_Gas).timer = 10.0f;
  const int start = s.hero->CellIndex();
  Frames(*s.level, 1, Keys(Input_Right));
  // With the frame before, 41 frames at 60 px/s carry the hero about 41 px away. That is outside
  // KillDistance, so only the gas can kill at the start cell, and less than the 2 s of GasCellTime
  // have passed.
  Frames(*s.level, 40);
  ASSERT_TRUE(s.hero->GasAt(start));
  // Turns the cell number back into column and row.
  s.enemy->Place(cx(start % 20), cy(start / 20), CEnemy::Hunting, Direction::Left);
  s.Tick();
  EXPECT_EQ(s.enemy->GetState(), CEnemy::Dying);
  EXPECT_TRUE(s.world.sounds->find("EnemyDeathGas1")->isPlaying());
  EXPECT_FALSE(s.world.sounds->find("EnemyDeathEat1")->isPlaying());
}

TEST(Enemy, FreezeWaveFreezesWhenItArrivesAndThawsAfterItsTime) {
  Scene s(kTurnMap);
  s.hero->SetPosition(cx(17), cy(7));
  s.enemy->Place(cx(10), cy(1), CEnemy::Hunting, Direction::Left);
  CBonus freeze(s.level->GetGrid(), s.hero, s.status, "Freeze");
  freeze.Place(21, 1.0f);  // 270 px away
  s.status->Collect(&freeze);
  // This update lets the enemy notice the pulse while it is still there. Without it the status
  // update below would remove the pulse unseen.
  s.Tick();
  EXPECT_EQ(s.enemy->GetState(), CEnemy::Hunting);
  // The wave grows at 300 px/s; the started pulse is gone after the status update, the enemy
  // remembers it.
  s.status->Update(0.5f);
  s.Tick();
  EXPECT_EQ(s.enemy->GetState(), CEnemy::Hunting);
  // The wave is now at 300 px and has passed the 270 px to the enemy; after the first half second
  // it was at 150.
  s.status->Update(0.5f);
  s.Tick();
  EXPECT_EQ(s.enemy->GetState(), CEnemy::Frozen);
  EXPECT_FLOAT_EQ(s.enemy->GetSpeed(), 0.0f);
  const float x = s.enemy->GetX();
  // Shaking in the last FreezeBlinkTime (1 s) of the freeze timer (2 s left now).
  s.status->Update(0.5f);
  s.Tick();
  EXPECT_FALSE(s.enemy->IsGray());
  // 0.75 s of the freeze is left, which is inside the last second, so the blinking and shaking
  // have begun.
  s.status->Update(0.75f);
  s.Tick();
  EXPECT_TRUE(s.enemy->IsGray());
  // Amplitude (1 - 0.75) / 1 × 3.
  EXPECT_LE(std::fabs(s.enemy->GetShake()), 0.75f + 1e-4f);
  // The shake is kept apart from the position, which must not move while frozen.
  EXPECT_FLOAT_EQ(s.enemy->GetX(), x);
  // Uses up the last 0.75 s of the 3 s, so the enemy thaws on its next update.
  s.status->Update(0.75f);
  s.Tick();
  EXPECT_EQ(s.enemy->GetState(), CEnemy::Hunting);
  EXPECT_TRUE(s.world.sounds->find("EnemyUnfreeze")->isPlaying());
  EXPECT_TRUE(s.enemy->GetCrashParticles()->isEmitting());
}

TEST(Enemy, ExplosionWaveKillsHuntingAndFrozenEnemies) {
  for (int state : {int(CEnemy::Hunting), int(CEnemy::Frozen)}) {
    Scene s(kTurnMap);
    s.hero->SetPosition(cx(17), cy(7));
    // Keeps the frozen enemy from thawing before the wave arrives; the hunting one is not affected
    // by it.
    s.status->Type(Bonus_Freeze).timer = 10.0f;
    s.enemy->Place(cx(10), cy(1), state, Direction::Left);
    CBonus boom(s.level->GetGrid(), s.hero, s.status, "Boom");
    // Cell 29 is column 9 of row 1, one cell or 30 px from the enemy. At 300 px/s the wave covers
    // that in the 0.1 s below.
    boom.Place(29, 1.0f);
    s.status->Collect(&boom);
    s.Tick();
    s.status->Update(0.1f);
    s.Tick();
    EXPECT_EQ(s.enemy->GetState(), CEnemy::Dying) << "from state " << state;
    EXPECT_EQ(s.status->GetEnemiesKilled(), 1);
  }
}

TEST(Enemy, EyesGoHomeAlongTheMapAndWaitAgain) {
  Scene s(kTurnMap);
  s.status->Type(Bonus_Flee).timer = 5.0f;
  s.enemy->Place(cx(1), cy(5), CEnemy::Fleeing, Direction::Up);
  // 5 px away, within KillDistance, so the fleeing enemy is eaten at the far end of the dead end.
  s.hero->SetPosition(cx(1), cy(5) - 5.0f);
  s.Tick();
  ASSERT_EQ(s.enemy->GetState(), CEnemy::Dying);
  s.hero->SetPosition(cx(17), cy(7));
  // Counts through both loops and bounds them, so that an enemy that never changes state fails the
  // test instead of hanging it.
  int frames = 0;
  while (s.enemy->GetState() == CEnemy::Dying && frames++ < 100) s.Tick(kFrame);
  ASSERT_EQ(s.enemy->GetState(), CEnemy::EyesReturning);
  EXPECT_FLOAT_EQ(s.enemy->GetSpeed(), 120.0f);
  while (s.enemy->GetState() == CEnemy::EyesReturning && frames++ < 2000) s.Tick(1.0f / 240.0f);
  EXPECT_EQ(s.enemy->GetState(), CEnemy::Waiting);
  // Home as soon as the eyes are centred on the birth point's cell.
  EXPECT_NEAR(s.enemy->GetX(), cx(18), 1.5f);
  EXPECT_FLOAT_EQ(s.enemy->GetY(), cy(1));
  ASSERT_EQ(s.enemy->GetBirthPoint()->GetInside().size(), 1u);
}

TEST(Enemy, EyesTieGoesLeftBeforeDown) {
  // Birth point at column 5 of row 2; the eyes stand at column 6 of row 1, one step from it both
  // to the left (above the birth point) and down (beside it).
  Scene s({"####################", "#..................#", "#....B.............#", "####################",
           "##o##H##############"});
  s.hero->SetPosition(cx(17), cy(3));
  s.enemy->Place(cx(6), cy(1), CEnemy::EyesReturning, Direction::Right);
  s.Tick();
  EXPECT_EQ(s.enemy->GetDirection(), Direction::Left);
}

TEST(Enemy, PartialResetSendsEnemiesHome) {
  Scene s(kSightMap);
  // One second is longer than the birth delay, so the enemy is out before the partial reset.
  Frames(*s.level, 60);
  ASSERT_EQ(s.enemy->GetState(), CEnemy::Hunting);
  s.level->Reset(false);
  EXPECT_EQ(s.enemy->GetState(), CEnemy::Waiting);
}

TEST(Enemy, MaxStepFollowsTheFastestSpeedIncludingTheEyes) {
  World world;
  // The fastest of the speeds passed in is 200, and the longest step is the time it takes to run
  // one pixel at that speed.
  CEnemy fast(nullptr, nullptr, nullptr, nullptr, "Plain", 10, 20, 200, 30, 100, 1);
  ASSERT_TRUE(fast.IsValid());
  EXPECT_FLOAT_EQ(fast.GetMaxStep(), 1.0f / 200.0f);
  // None of these speeds reaches the 120 of Enemy.EyesSpeed, so the eyes set the limit: 1/120 s.
  CEnemy slow(nullptr, nullptr, nullptr, nullptr, "Plain", 10, 20, 30, 30, 100, 1);
  EXPECT_FLOAT_EQ(slow.GetMaxStep(), 1.0f / 120.0f);
  // No section of enemy.ini has this name, so the enemy is not valid.
  CEnemy missing(nullptr, nullptr, nullptr, nullptr, "Nobody", 10, 20, 30, 30, 100, 1);
  EXPECT_FALSE(missing.IsValid());
}

}  // namespace
