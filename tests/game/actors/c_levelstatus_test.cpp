// The level status: collecting every bonus type, letters and the word, lives, slots, score and
// its multiplier, pop-ups, flights, enemy deaths and the waves.
#include "game/actors/c_levelstatus.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "game/actors/actor_test_support.h"
#include "game/actors/actor_util.h"
#include "game/actors/c_bonus.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/graphics/a_particlesystem.h"

using namespace actortest;

namespace {

// Builds the status on top of a test world and collects named bonuses into it, so a test can drive
// the status without a level. Members are constructed in declaration order and destroyed in
// reverse: the world exists before the status, and the bonuses go before the status whose address
// they were given.
struct StatusScene {
  explicit StatusScene(const Settings& settings = {}) : world(settings), status(3) { status.Reset(); }
  // A bonus of that name standing at a cell, collected.
  void Collect(const char* name, int cell = 45) {
    // The vector owns every collected bonus until the scene ends, so a pointer passed to the
    // status stays valid for the whole test.
    bonuses.push_back(std::make_unique<CBonus>(nullptr, nullptr, &status, name));
    // ASSERT_TRUE returns from this helper only. After a failure here the calling test still runs
    // on, without the bonus having been placed or collected.
    ASSERT_TRUE(bonuses.back()->IsValid()) << name;
    bonuses.back()->Place(cell, 1.0f);
    status.Collect(bonuses.back().get());
  }
  World world;
  CLevelStatus status;
  std::vector<std::unique_ptr<CBonus>> bonuses;
};

TEST(LevelStatus, LetterFliesToItsPlaceAndShowsTheWord) {
  StatusScene s;
  s.Collect("o", 45);
  // Each letter owns one bit in word order: k is 1, o is 2, r is 4 and v is 8. The bit is set at
  // collection, while lettersShown follows on landing.
  EXPECT_EQ(s.status.letters, 0b0010);
  EXPECT_EQ(s.status.lettersShown, 0);
  ASSERT_EQ(s.status.GetFlights().size(), 1u);
  const CLevelStatus::Flight& f = s.status.GetFlights()[0];
  // Cell 45 on a grid 20 wide is column 5, row 2, so its centre lies at x = 5 * 30 + 15 = 165.
  // Flights use screen coordinates, which adds 200 and gives 365.
  EXPECT_FLOAT_EQ(f.startX, 45 % 20 * 30 + 15 + 200);
  // Letters of 16 px: the word of four starts at (600 - 64) / 2 + 200; letter 1 is centred 24 in.
  EXPECT_FLOAT_EQ(f.targetX, 8 + 268 + 16 + 200);
  EXPECT_FLOAT_EQ(f.targetY, 8 + 15);
  EXPECT_FLOAT_EQ(s.status.GetWordShowTime(), 3.0f);
  EXPECT_EQ(s.status.score, 25);
  // The letter shows once its flight has landed.
  s.status.Update(0.3f);
  EXPECT_EQ(s.status.lettersShown, 0);
  s.status.Update(0.3f);
  EXPECT_EQ(s.status.lettersShown, 0b0010);
  EXPECT_TRUE(s.status.GetFlights().empty());
  EXPECT_TRUE(s.status.GetBonusFixParticles()->isEmitting());
}

TEST(LevelStatus, ALetterCollectedEverywhereAlreadyOnlyScoresAndShowsTheWordAgain) {
  StatusScene s;
  s.Collect("k");
  // Two seconds land the first flight, so an empty flight list after the second k proves that the
  // repeat launched none. They also bring the show time from 3 s down to 1 s, which makes its
  // restart visible.
  s.status.Update(2.0f);
  ASSERT_FLOAT_EQ(s.status.GetWordShowTime(), 1.0f);
  const int score = s.status.score;
  s.Collect("k");
  EXPECT_EQ(s.status.letters, 0b0001);
  EXPECT_TRUE(s.status.GetFlights().empty());
  EXPECT_EQ(s.status.score, score + 25);
  EXPECT_FLOAT_EQ(s.status.GetWordShowTime(), 3.0f);
}

// Follows one word from its first letter to the start of the next. The reward ignores the life
// maximum that the Life bonus obeys, and the finished mask stays set until another letter is
// collected.
TEST(LevelStatus, CompletedWordGivesALifeAndStartsAgainWithTheNextLetter) {
  StatusScene s;
  s.status.lives = 5;  // at LivesMaxNum: the word's life is not capped
  s.status.livesShown = 5;
  for (const char* l : {"k", "o", "r"}) s.Collect(l);
  EXPECT_EQ(s.status.lives, 5);
  const int score = s.status.score;
  s.Collect("v");
  EXPECT_EQ(s.status.letters, 0b1111);
  EXPECT_EQ(s.status.lives, 6);
  // The shown count rises together with the real one. A life from the Life bonus shows only after
  // its icon has landed.
  EXPECT_EQ(s.status.livesShown, 6);
  // The last letter earns its usual 25 points and the complete word 500 more.
  EXPECT_EQ(s.status.score, score + 25 + 500);
  EXPECT_TRUE(s.world.sounds->find("ExtraLife")->isPlaying());
  bool word = false;
  // Searched by text because the letters' own scores may have pop-ups in the same list, so the
  // position of this one is not fixed.
  for (const CLevelStatus::Popup& p : s.status.GetPopups())
    if (p.text == "WORD!") {
      word = true;
      EXPECT_FLOAT_EQ(p.phase, 3.14159265f);
      EXPECT_FLOAT_EQ(p.r, 1.0f);
      EXPECT_FLOAT_EQ(p.g, 0.0f);
      EXPECT_FLOAT_EQ(p.a, 1.0f);
      EXPECT_FLOAT_EQ(p.y, 45 / 20 * 30 + 15 - 10.0f);  // one font height above
    }
  EXPECT_TRUE(word);
  // Nothing is cleared at once; the next letter starts a new word.
  s.status.Update(0.1f);
  EXPECT_EQ(s.status.letters, 0b1111);
  s.Collect("r");
  // The full mask is replaced, not added to: r alone leaves 0b0100.
  EXPECT_EQ(s.status.letters, 0b0100);
  EXPECT_EQ(s.status.lettersShown, 0);
}

// One row gives the lives before the bonus, the lives expected after it, and whether an icon flies
// to the display.
struct LifeCase {
  int lives;
  int expectLives;
  bool flight;
};

class LevelStatusLife : public ::testing::TestWithParam<LifeCase> {};

TEST_P(LevelStatusLife, ExtraLifeUpToTheMaximum) {
  StatusScene s;
  // Both counts start equal, so a later difference between them can only come from the bonus.
  s.status.lives = s.status.livesShown = GetParam().lives;
  s.Collect("Life");
  EXPECT_EQ(s.status.lives, GetParam().expectLives);
  EXPECT_EQ(s.status.GetFlights().size(), GetParam().flight ? 1u : 0u);
  // The 20 points are given even when the maximum denies the life.
  EXPECT_EQ(s.status.score, 20);
  EXPECT_EQ(s.status.livesShown, GetParam().lives);
  if (GetParam().flight) {
    // The icon flies to the first free place in the row, 24 px per life already there: with 2
    // lives the target is 30 + 48 = 78.
    EXPECT_FLOAT_EQ(s.status.GetFlights()[0].targetX, 30.0f + GetParam().lives * 24.0f);
    s.status.Update(0.6f);
    EXPECT_EQ(s.status.livesShown, GetParam().expectLives);
  }
}

// Five is the maximum. The row with 7 shows that lives already above it are kept, not cut back to
// 5.
INSTANTIATE_TEST_SUITE_P(Lives, LevelStatusLife,
                         ::testing::Values(LifeCase{2, 3, true}, LifeCase{4, 5, true}, LifeCase{5, 5, false},
                                           LifeCase{7, 7, false}));

// Collecting an effect again sets its timer back to the full 6 s instead of adding to it: after 2
// s it stands at 4, then at 6, not 10. The icon returns to the slot it already had.
TEST(LevelStatus, SecondFleeRestartsTheTimerAndReusesItsSlot) {
  StatusScene s;
  s.Collect("Gas");
  s.Collect("Flee");
  s.status.Update(2.0f);
  EXPECT_FLOAT_EQ(s.status.FleeTimer(), 4.0f);
  s.Collect("Flee");
  EXPECT_FLOAT_EQ(s.status.FleeTimer(), 6.0f);
  // This must stay a reference to the live slots, because the checks after the next Update read
  // the changed values through it.
  const auto& slots = s.status.GetSlots();
  ASSERT_EQ(slots.size(), 4u);
  EXPECT_EQ(slots[0].type, Bonus_Gas);
  EXPECT_EQ(slots[1].type, Bonus_Flee);
  EXPECT_EQ(slots[2].type, Bonus_EmptySlot);
  EXPECT_FLOAT_EQ(slots[1].flightTime, 0.5f);
  EXPECT_FLOAT_EQ(s.status.GetFlights().back().targetX, 80.0f);  // SlotPos2
  // The icon lands with the remaining time of the effect.
  s.status.Update(0.6f);
  EXPECT_FLOAT_EQ(slots[1].flightTime, 0.0f);
  // The effect runs while its icon is still flying, so 6 - 0.6 = 5.4 s remain.
  EXPECT_FLOAT_EQ(slots[1].remaining, 5.4f);
}

// Slots only display effects. With all four taken, Fast gets neither slot nor flight, yet its
// timer and speed multiplier start as usual.
TEST(LevelStatus, FifthEffectGetsNoSlotButActs) {
  StatusScene s;
  for (const char* e : {"Flee", "Gas", "Freeze", "Ruin"}) s.Collect(e);
  s.Collect("Fast");
  const auto& slots = s.status.GetSlots();
  EXPECT_EQ(slots[0].type, Bonus_Flee);
  EXPECT_EQ(slots[1].type, Bonus_Gas);
  EXPECT_EQ(slots[2].type, Bonus_Freeze);
  EXPECT_EQ(slots[3].type, Bonus_Ruin);
  EXPECT_EQ(s.status.GetFlights().size(), 4u);
  EXPECT_FLOAT_EQ(s.status.GetSpeedMul(), 2.0f);  // BonusSpeedMul[1]
  EXPECT_FLOAT_EQ(s.status.Type(Bonus_Speed).timer, 5.0f);
}

TEST(LevelStatus, WithoutSlotsTheEffectsStillWork) {
  // The setting reaches the world before the status is constructed, so the status starts with no
  // slots.
  StatusScene s(Settings{{"Status.SlotNumber", "0"}});
  s.Collect("Flee");
  EXPECT_TRUE(s.status.GetSlots().empty());
  EXPECT_TRUE(s.status.GetFlights().empty());
  EXPECT_FLOAT_EQ(s.status.FleeTimer(), 6.0f);
}

TEST(LevelStatus, EmptiedSlotAndMultipliersWhenTheTimersRunOut) {
  StatusScene s;
  s.Collect("Fast");
  s.Collect("Triple");
  EXPECT_EQ(s.status.GetScoreMul(), 3);
  // Fast lasts 5 s: the updates stop at 4.9 s, just before its end, and then at 5.1 s, just after
  // it.
  s.status.Update(4.9f);
  EXPECT_FLOAT_EQ(s.status.GetSpeedMul(), 2.0f);
  s.status.Update(0.2f);
  EXPECT_FLOAT_EQ(s.status.GetSpeedMul(), 1.0f);
  EXPECT_EQ(s.status.GetScoreMul(), 1);
  EXPECT_EQ(s.status.GetSlots()[0].type, Bonus_EmptySlot);
  EXPECT_EQ(s.status.GetSlots()[1].type, Bonus_EmptySlot);
}

TEST(LevelStatus, ScoreMultiplierScalesScoreAndPopup) {
  StatusScene s;
  s.Collect("Triple");
  const int score = s.status.score;
  s.Collect("Fruit");
  // A fruit is worth 50 and the multiplier is 3. The pop-up must carry the multiplied value, not
  // the base one.
  EXPECT_EQ(s.status.score - score, 150);
  ASSERT_FALSE(s.status.GetPopups().empty());
  EXPECT_EQ(s.status.GetPopups().back().value, 150);
  // The text stays a pattern and the number is kept apart from it, which lets the displayed value
  // change while the pop-up counts up.
  EXPECT_EQ(s.status.GetPopups().back().text, "+%i");
  // The pellet scores without a pop-up.
  const std::size_t popups = s.status.GetPopups().size();
  s.Collect("Pellet");
  // The pellet adds 10 * 3 = 30 to the fruit's 150.
  EXPECT_EQ(s.status.score - score, 180);
  EXPECT_EQ(s.status.GetPopups().size(), popups);
}

// Walks a pop-up through its life: it counts up for 1 s at full alpha, fades over the next 0.5 s
// and is then removed.
TEST(LevelStatus, PopupCountsUpRisesAndFades) {
  StatusScene s;
  const aVec2 at{100, 200};
  s.status.AddScore(100, &at, 0xFFFFFF00u);
  ASSERT_EQ(s.status.GetPopups().size(), 1u);
  // Used only before the first Update. Later checks fetch the pop-up again, since updating may
  // change the list.
  const CLevelStatus::Popup& p = s.status.GetPopups()[0];
  EXPECT_FLOAT_EQ(p.x, 300.0f);
  EXPECT_FLOAT_EQ(p.b, 0.0f);
  s.status.Update(0.5f);
  // Half of the 1 s count-up has passed, so half of the 100 points show.
  EXPECT_EQ(CLevelStatus::PopupShownValue(s.status.GetPopups()[0], 1.0f), 50);
  EXPECT_FLOAT_EQ(s.status.GetPopups()[0].y, 185.0f);
  s.status.Update(0.5f);
  EXPECT_EQ(CLevelStatus::PopupShownValue(s.status.GetPopups()[0], 1.0f), 100);
  EXPECT_FLOAT_EQ(s.status.GetPopups()[0].a, 1.0f);
  s.status.Update(0.25f);
  EXPECT_EQ(CLevelStatus::PopupShownValue(s.status.GetPopups()[0], 1.0f), 100);
  EXPECT_NEAR(s.status.GetPopups()[0].a, 0.5f, 1e-5f);
  // The total age becomes 1.51 s. The extra hundredth puts it clearly past the end at 1.5 s,
  // whatever the rounding.
  s.status.Update(0.26f);
  EXPECT_TRUE(s.status.GetPopups().empty());
  // Nothing scored, nothing shown.
  s.status.AddScore(0, &at, 0xFFFFFF00u);
  EXPECT_TRUE(s.status.GetPopups().empty());
}

struct SlotBlinkCase {
  float remaining;
  bool hidden;
};

class LevelStatusSlotBlink : public ::testing::TestWithParam<SlotBlinkCase> {};

TEST_P(LevelStatusSlotBlink, IconBlinksInTheLastTwoSeconds) {
  EXPECT_EQ(CLevelStatus::SlotIconHidden(GetParam().remaining), GetParam().hidden);
}

// The last two seconds fall into steps of 0.2 s, and the icon is hidden in the odd ones counted
// from the end: 1.9 / 0.2 lies in step 9 and hides it, 1.7 / 0.2 in step 8 and shows it. The
// values sit in the middle of a step, away from rounding at its edges.
INSTANTIATE_TEST_SUITE_P(Remaining, LevelStatusSlotBlink,
                         ::testing::Values(SlotBlinkCase{3.0f, false}, SlotBlinkCase{2.1f, false},
                                           SlotBlinkCase{1.9f, true}, SlotBlinkCase{1.7f, false},
                                           SlotBlinkCase{1.5f, true}, SlotBlinkCase{1.3f, false},
                                           SlotBlinkCase{1.1f, true}, SlotBlinkCase{0.7f, true},
                                           SlotBlinkCase{0.5f, false}, SlotBlinkCase{0.3f, true},
                                           SlotBlinkCase{0.1f, false}));

// The started flags are one-shot signals: whoever reacts to them must read them between the
// collection and the next Update. Even an update of 0.01 s clears them, while the flee timer runs
// on.
TEST(LevelStatus, StartedFlagsLastOneUpdate) {
  StatusScene s;
  s.Collect("Flee");
  s.Collect("Freeze");
  s.Collect("Boom");
  EXPECT_TRUE(s.status.FleeStarted());
  EXPECT_TRUE(s.status.FreezeStarted());
  EXPECT_TRUE(s.status.ExplosionStarted());
  s.status.Update(0.01f);
  EXPECT_FALSE(s.status.FleeStarted());
  EXPECT_FALSE(s.status.FreezeStarted());
  EXPECT_FALSE(s.status.ExplosionStarted());
  EXPECT_GT(s.status.FleeTimer(), 0.0f);
}

TEST(LevelStatus, WavesReachWhileTheirTimersRun) {
  StatusScene s;
  s.Collect("Boom", 45);  // centre (165, 75)
  // At radius 0 the wave already reaches its own centre.
  EXPECT_TRUE(s.status.ExplosionReaches(165, 75));
  EXPECT_FALSE(s.status.ExplosionReaches(165, 105));
  s.status.Update(0.1f);  // radius 30
  EXPECT_TRUE(s.status.ExplosionReaches(165, 105));
  // This point is 30 px away on both axes, about 42 px in a straight line. The wave is round, so a
  // radius of 30 does not reach it, while the point exactly 30 px below counts as reached.
  EXPECT_FALSE(s.status.ExplosionReaches(195, 105));
  EXPECT_FALSE(s.status.FreezeReaches(165, 75));
  s.status.Update(2.0f);  // the timer (2 s) ran out
  EXPECT_FALSE(s.status.ExplosionReaches(165, 75));
}

// The first argument selects the sound: 1 plays the Eat series, 2 the Gas series and 0 neither.
// Whatever its value, each death counts, scores and gets a pop-up.
TEST(LevelStatus, EnemyDeathsCountScoreAndCycleTheirSounds) {
  StatusScene s;
  s.status.EnemyDeath(1, 100, 100, 200);
  EXPECT_TRUE(s.world.sounds->find("EnemyDeathEat1")->isPlaying());
  EXPECT_FALSE(s.world.sounds->find("EnemyDeathEat2")->isPlaying());
  s.status.EnemyDeath(1, 100, 100, 200);
  EXPECT_TRUE(s.world.sounds->find("EnemyDeathEat2")->isPlaying());
  s.status.EnemyDeath(2, 100, 100, 200);
  EXPECT_TRUE(s.world.sounds->find("EnemyDeathGas1")->isPlaying());
  s.status.EnemyDeath(0, 100, 100, 200);
  // A death of kind 0 must not advance the gas series either.
  EXPECT_FALSE(s.world.sounds->find("EnemyDeathGas2")->isPlaying());
  EXPECT_EQ(s.status.GetEnemiesKilled(), 4);
  EXPECT_EQ(s.status.score, 800);
  EXPECT_EQ(s.status.GetPopups().size(), 4u);
}

TEST(LevelStatus, CountsAndClearing) {
  StatusScene s;
  CBonus pellet(nullptr, nullptr, &s.status, "Pellet"), story(nullptr, nullptr, &s.status, "Story"),
      fruit(nullptr, nullptr, &s.status, "Fruit");
  for (CBonus* b : {&pellet, &story, &fruit}) {
    // The bonuses are registered and placed before Reset, and the counts checked below include
    // them.
    s.status.RegisterBonus(b);
    b->Place(50, 1.0f);
  }
  s.status.Reset();
  EXPECT_EQ(s.status.GetFruitPlaced(), 1);
  EXPECT_FALSE(s.status.LevelCleared());
  s.status.Collect(&pellet);
  s.status.Collect(&story);
  // The fruit is still standing here: a level counts as cleared without it, whereas AllCollected
  // waits for it.
  EXPECT_TRUE(s.status.LevelCleared());
  EXPECT_EQ(s.status.storyCount, 1);
  EXPECT_FLOAT_EQ(s.status.GetFlights().back().targetX, 40.0f);  // StoryBonusPos
  s.status.Update(0.1f);
  EXPECT_FALSE(s.status.AllCollected());  // the fruit is still there
  s.status.Collect(&fruit);
  s.status.Update(0.1f);
  EXPECT_TRUE(s.status.AllCollected());
  EXPECT_EQ(s.status.GetFruitCollected(), 1);
  EXPECT_FLOAT_EQ(s.status.GetLevelTime(), 0.2f);
  // A reset keeps the counts and clears the display.
  s.status.Reset();
  EXPECT_TRUE(s.status.LevelCleared());
  EXPECT_TRUE(s.status.GetFlights().empty());
  EXPECT_TRUE(s.status.GetPopups().empty());
  // Reset drops the flights, so the shown count has to match storyCount without waiting for a
  // landing.
  EXPECT_EQ(s.status.storyCountShown, 1);
}

TEST(LevelStatus, ScoreStaysWithinRangeWhateverTheData) {
  StatusScene s;
  s.Collect("Triple");
  const aVec2 at{0, 0};
  // Tripled, this would be 6,000,000,000, beyond the largest int of 2,147,483,647. Both the score
  // and the pop-up value stop at that limit instead of wrapping.
  s.status.AddScore(2000000000, &at, 0xFFFFFF00u);
  EXPECT_EQ(s.status.score, std::numeric_limits<int>::max());
  s.status.AddScore(5, nullptr, 0xFFFFFF00u);
  EXPECT_EQ(s.status.score, std::numeric_limits<int>::max());
  // The last pop-up is still the first one: adding 5 points with a null position scored without
  // creating another.
  EXPECT_EQ(s.status.GetPopups().back().value, std::numeric_limits<int>::max());
  // A huge remaining time must not break the step calculation, as a float this large does not fit
  // an int.
  EXPECT_FALSE(CLevelStatus::SlotIconHidden(1e30f));
  CLevelStatus::Popup big;
  big.value = 2000000000;
  big.age = 100.0f;
  // At 100 times the count-up time the shown value holds at the full amount and does not keep
  // growing with age.
  EXPECT_EQ(CLevelStatus::PopupShownValue(big, 1.0f), 2000000000);
}

struct FormatCase {
  const char* pattern;
  int value;
  const char* expect;
};

class ActorFormat : public ::testing::TestWithParam<FormatCase> {};

// A pattern is formatted only if it holds exactly one integer conversion, and otherwise comes back
// unchanged. This matters because printf-style functions trust the pattern: %s would take the int
// for a pointer, %n would write through it, and a second %i would read an argument that was not
// passed.
TEST_P(ActorFormat, OnlyOneIntegerConversionIsUsedAsAFormat) {
  EXPECT_EQ(actor_formatInt(GetParam().pattern, GetParam().value), GetParam().expect);
}

// A doubled percent sign is literal text and does not count as a conversion, so "+%d%%" still
// formats. A lone trailing percent and an excessive width such as 99999 leave the pattern as it
// is.
INSTANTIATE_TEST_SUITE_P(Patterns, ActorFormat,
                         ::testing::Values(FormatCase{"%06i", 42, "000042"}, FormatCase{"LEVEL %i", 3, "LEVEL 3"},
                                           FormatCase{"+%d%%", 5, "+5%"}, FormatCase{"WORD!", 9, "WORD!"},
                                           FormatCase{"%s", 1, "%s"}, FormatCase{"%i %i", 1, "%i %i"},
                                           FormatCase{"%n", 1, "%n"}, FormatCase{"%99999i", 1, "%99999i"},
                                           FormatCase{"100%", 1, "100%"}));

}  // namespace
