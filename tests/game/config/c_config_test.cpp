// The configuration store: the thirteen files, the suffix rule, the lookups and their misses.
#include "game/config/c_config.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/config/config_fixture.h"
#include "tessel/graphics/a_particlesystem.h"

namespace {

using test::frameNumbers;
using test::frameRects;
using Rects = std::vector<std::vector<int>>;

// Called with a difficulty, make also loads that difficulty. With no argument it stops after the
// constructor, which is how the tests below tell the two halves of CConfig apart. The fixture
// holds the object in its config member, so references taken from make stay valid after the
// statement that made them.
class ConfigTest : public test::ConfigFixture {};

// --- main.ini ---

struct SuffixCase {
  // The case rows below fill these fields by position, so the order here and there must change
  // together. The first row reads as difficulty 0, speed 80, gasCellTime 3, multipliers 1.2 and
  // 1.4, spikes 2 and 3, button 4, runner 1.
  int difficulty;
  float speed, gasCellTime, mul0, mul1;
  float spikesRelease, spikesHide, buttonPush;
  float runnerSpeedChange;
};

// Inheriting from both gives TEST_P the fixture's make and log together with GetParam.
class ConfigSuffix : public ConfigTest, public ::testing::WithParamInterface<SuffixCase> {};

TEST_P(ConfigSuffix, SuffixedKeysAreReadForTheDifficultyOnly) {
  const SuffixCase& c = GetParam();
  CConfig& cfg = make(c.difficulty);
  const MainSettings& m = cfg.GetMain();
  EXPECT_EQ(cfg.GetDifficulty(), c.difficulty);
  EXPECT_FLOAT_EQ(m.hero.speed, c.speed);  // never the plain Speed = 10
  EXPECT_FLOAT_EQ(m.bonus.gasCellTime, c.gasCellTime);
  EXPECT_FLOAT_EQ(m.hero.bonusSpeedMul[0], c.mul0);
  EXPECT_FLOAT_EQ(m.hero.bonusSpeedMul[1], c.mul1);
  // A lookup that misses returns null, so an ASSERT stands before the first dereference of each
  // record: a missing section then ends the test with a message instead of a crash.
  ASSERT_NE(cfg.GetSpikes("Spikes"), nullptr);
  EXPECT_FLOAT_EQ(cfg.GetSpikes("Spikes")->releaseTime, c.spikesRelease);
  EXPECT_FLOAT_EQ(cfg.GetSpikes("Spikes")->hideTime, c.spikesHide);
  // The animation names and the open mask have no column in SuffixCase: they are expected to be
  // the same at all three difficulties, while the times beside them change.
  EXPECT_EQ(cfg.GetSpikes("Spikes")->anim, "SpikesUp");
  ASSERT_NE(cfg.GetButton("Red"), nullptr);
  EXPECT_FLOAT_EQ(cfg.GetButton("Red")->pushTime, c.buttonPush);
  EXPECT_EQ(cfg.GetButton("Red")->openMask, 5);
  EXPECT_EQ(cfg.GetButton("Red")->anim, "ButtonRed");
  ASSERT_NE(cfg.GetEnemy("Runner"), nullptr);
  EXPECT_FLOAT_EQ(cfg.GetEnemy("Runner")->speedChangePerSec, c.runnerSpeedChange);
}

// At difficulty 1 BonusSpeedMul holds three numbers: the third is ignored.
INSTANTIATE_TEST_SUITE_P(Difficulties, ConfigSuffix,
                         ::testing::Values(SuffixCase{0, 80, 3, 1.2f, 1.4f, 2, 3, 4, 1},
                                           SuffixCase{1, 95.5f, 2.5f, 1.5f, 2, 1.5f, 2.5f, 3, 2},
                                           SuffixCase{2, 120, 2, 1.1f, 1.3f, 1, 2, 2, 3}));

// The numbers mirror the fixture's main.ini as read at difficulty 1, so a changed value there has
// to be changed here too.
TEST_F(ConfigTest, ReadsEveryMainSetting) {
  const MainSettings& m = make(1).GetMain();
  EXPECT_EQ(m.hero.appearTurnNum, 3);
  EXPECT_EQ(m.hero.arrowRadius, 24);
  EXPECT_EQ(m.hero.mouseDeathZone, 6);
  EXPECT_FLOAT_EQ(m.hero.arrowHideDelay, 0.75f);
  EXPECT_FLOAT_EQ(m.hero.arrowFadeTime, 0.25f);
  EXPECT_FLOAT_EQ(m.hero.appearTime, 1.5f);
  EXPECT_FLOAT_EQ(m.hero.growTime, 0.4f);
  EXPECT_FLOAT_EQ(m.portal.enterDistance, 8);
  EXPECT_FLOAT_EQ(m.spikes.killDistance, 12.5f);
  EXPECT_FLOAT_EQ(m.button.pushDistance, 9);

  EXPECT_EQ(m.bonus.replayProbability, 250);
  EXPECT_EQ(m.bonus.fruitCollectScore, 1000);
  // The u suffix matches an unsigned field; comparing it with a plain int literal inside EXPECT_EQ
  // would draw a signed/unsigned warning.
  EXPECT_EQ(m.bonus.levelClearScore, 5000u);
  EXPECT_FLOAT_EQ(m.bonus.growTime, 0.3f);
  EXPECT_FLOAT_EQ(m.bonus.startEatDistance, 20);
  EXPECT_FLOAT_EQ(m.bonus.pickDistance, 6);
  EXPECT_FLOAT_EQ(m.bonus.freezeSpeed, 40);
  EXPECT_FLOAT_EQ(m.bonus.explosionSpeed, 300);

  EXPECT_EQ(m.enemy.avoidBlinkCount, 4);
  EXPECT_EQ(m.enemy.eatSoundCount, 3);
  EXPECT_EQ(m.enemy.gasSoundCount, 2);
  EXPECT_EQ(m.enemy.turnProbability, 35);
  EXPECT_EQ(m.enemy.scorePerEnemy, 200);
  EXPECT_FLOAT_EQ(m.enemy.afterEscapeTime, 2.5f);
  EXPECT_FLOAT_EQ(m.enemy.killDistance, 14);
  EXPECT_FLOAT_EQ(m.enemy.eyesSpeed, 180);
  EXPECT_FLOAT_EQ(m.enemy.freezeBlinkAmplitude, 0.5f);
  EXPECT_FLOAT_EQ(m.enemy.freezeBlinkTime, 0.1f);
  EXPECT_FLOAT_EQ(m.enemy.avoidBlinkTime, 0.2f);

  EXPECT_FLOAT_EQ(m.status.livesPos.x, 20.5f);
  EXPECT_FLOAT_EQ(m.status.livesPos.y, 540);
  EXPECT_FLOAT_EQ(m.status.storyBonusPos.x, 100);
  EXPECT_FLOAT_EQ(m.status.storyBonusPos.y, 500);
  // The extra parentheses are needed because the preprocessor does not treat braces as grouping:
  // without them the commas of the rectangle would split it into several macro arguments.
  EXPECT_EQ(m.status.livesImageRect, (Rect16{0, 30, 28, 26}));
  EXPECT_FLOAT_EQ(m.status.scoreParams.x, 100);
  EXPECT_FLOAT_EQ(m.status.scoreParams.y, 40);
  EXPECT_EQ(m.status.scoreParams.align, 2u);
  EXPECT_FLOAT_EQ(m.status.scoreParams.scale, 1.5f);
  EXPECT_EQ(m.status.scoreParams.colour, 0xFFFFEE00u);
  EXPECT_EQ(m.status.levelParams.align, 6u);
  EXPECT_EQ(m.status.levelParams.colour, 0xFF80C0FFu);
  // SlotPos4 stands in the file but is beyond SlotNumber.
  EXPECT_EQ(m.status.slotNumber, 3);
  // The array must be as long as slotNumber says, and the check has to be fatal because the loop
  // below indexes three entries. Entry i comes from key SlotPos(i+1), so SlotPos1 lands in
  // slotPos[0].
  ASSERT_EQ(m.status.slotPos.size(), 3u);
  const float slotX[] = {30, 70, 110};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(m.status.slotPos[i].x, slotX[i]);
    EXPECT_FLOAT_EQ(m.status.slotPos[i].y, 200);
  }
  EXPECT_EQ(m.status.livesMaxNum, 6);
  EXPECT_EQ(m.status.livesStep, 32);
  EXPECT_EQ(m.status.wordScore, 3000u);
  EXPECT_FLOAT_EQ(m.status.flitTime, 0.8f);
  EXPECT_FLOAT_EQ(m.status.flitPeakZoom, 1.75f);
  EXPECT_FLOAT_EQ(m.status.wordShowTime, 2);
  // The format strings are stored as written and not expanded by the configuration. As a printf
  // format, %07d would turn 1234 into 0001234.
  EXPECT_EQ(m.status.scoreString, "%07d");
  EXPECT_EQ(m.status.scoreFont, "Score");
  EXPECT_EQ(m.status.levelString, "Level %d");
  EXPECT_EQ(m.status.levelFont, "Small");
  EXPECT_EQ(m.status.bonusWord, "KORVANE");

  EXPECT_FLOAT_EQ(m.popupText.fontSize, 0.8f);
  EXPECT_FLOAT_EQ(m.popupText.flowDistance, 40);
  EXPECT_FLOAT_EQ(m.popupText.flowTime, 1.2f);
  EXPECT_FLOAT_EQ(m.popupText.fadeTime, 0.4f);
  EXPECT_FLOAT_EQ(m.popupText.sinAmplitude, 3);
  EXPECT_FLOAT_EQ(m.popupText.sinPeriodTime, 0.5f);
  EXPECT_EQ(m.popupText.font, "Popup");
  EXPECT_FALSE(log.contains("SlotPos4"));
}

// No Load has run here, so the settings must read as zeros and empty strings rather than as
// uninitialised memory, and lookups in the tables that Load fills must miss without harm.
TEST_F(ConfigTest, BeforeTheFirstLoadTheDifficultyHalfIsEmpty) {
  CConfig& cfg = make();
  EXPECT_EQ(cfg.GetMain().hero.speed, 0);
  EXPECT_EQ(cfg.GetMain().status.slotNumber, 0);
  EXPECT_TRUE(cfg.GetMain().status.slotPos.empty());
  EXPECT_EQ(cfg.GetMain().status.bonusWord, "");
  EXPECT_EQ(cfg.GetEnemy("Runner"), nullptr);
  EXPECT_EQ(cfg.GetAnim("Blink"), nullptr);
  // The constructor's half is there already.
  EXPECT_NE(cfg.GetDoor("Door1"), nullptr);
}

// The directory goes before make, because the constructor already reads files. Both halves are
// then checked: main.ini settings from Load, and tiles and story data from the constructor.
TEST_F(ConfigTest, MissingFilesGiveEmptyTablesAndZeroSettings) {
  std::filesystem::remove_all(m_home + "data/config");
  CConfig& cfg = make(2);
  EXPECT_EQ(cfg.GetMain().hero.speed, 0);
  EXPECT_EQ(cfg.GetMain().status.scoreString, "");
  EXPECT_TRUE(cfg.GetStoryLocations().empty());
  EXPECT_TRUE(cfg.GetStoryPages().empty());
  EXPECT_EQ(cfg.GetTiles("Stone"), nullptr);
  EXPECT_TRUE(log.contains("file_readFullAndMalloc. Error open file: "));
}

// --- Getters ---

struct MissCase {
  // The whole log line is compared, so a change to the wording of a miss message breaks its case.
  const char* line;
  // The predicate makes the call as well as judging the result, since the getters signal a miss in
  // different types: a null pointer, a zero vector or an empty string.
  std::function<bool(const CConfig&)> returnsEmpty;
};

TEST_F(ConfigTest, EveryGetterLogsItsMissAndReturnsItsEmptyValue) {
  const MissCase cases[] = {
      {"CConfig::GetAnim(Nope) = 0", [](const CConfig& c) { return c.GetAnim("Nope") == nullptr; }},
      {"CConfig::GetAnimEx(Nope) = 0", [](const CConfig& c) { return c.GetAnimEx("Nope") == nullptr; }},
      {"CConfig::GetBonus(Nope) = 0", [](const CConfig& c) { return c.GetBonus("Nope") == nullptr; }},
      {"CConfig::GetEnemy(Nope) = 0", [](const CConfig& c) { return c.GetEnemy("Nope") == nullptr; }},
      {"CConfig::GetTiles(Nope) = 0", [](const CConfig& c) { return c.GetTiles("Nope") == nullptr; }},
      {"CConfig::GetBirth(Nope) = 0", [](const CConfig& c) { return c.GetBirth("Nope") == nullptr; }},
      {"CConfig::GetPortal(Nope) = 0", [](const CConfig& c) { return c.GetPortal("Nope") == nullptr; }},
      {"CConfig::GetOffset(Nope) = (0,0)",
       [](const CConfig& c) {
         // The vector comes back by value, so there is no null to signal a miss: a real offset of
         // 0,0 looks the same to the caller, and the log line is what tells them apart.
         const aVec2 o = c.GetOffset("Nope");
         return o.x == 0 && o.y == 0;
       }},
      {"CConfig::GetParticleSys(Nope) = 0", [](const CConfig& c) { return c.GetParticleSys("Nope") == nullptr; }},
      {"CConfig::GetSpikes(Nope) = 0", [](const CConfig& c) { return c.GetSpikes("Nope") == nullptr; }},
      {"CConfig::GetButton(Nope) = 0", [](const CConfig& c) { return c.GetButton("Nope") == nullptr; }},
      {"CConfig::GetDoor(Nope) = 0", [](const CConfig& c) { return c.GetDoor("Nope") == nullptr; }},
      {"CConfig::GetBack(Nope) = \"\"", [](const CConfig& c) { return c.GetBack("Nope").empty(); }},
  };
  // Loading writes log lines of its own, so the configuration is built before the loop, which
  // clears the log ahead of each lookup.
  const CConfig& cfg = make(1);
  for (const MissCase& c : cases) {
    SCOPED_TRACE(c.line);
    // The second round catches a lookup that leaves something behind: if the first miss inserted
    // an empty record or was remembered as already reported, the second call would return
    // something else or log nothing.
    for (int call = 0; call < 2; ++call) {
      log.clear();
      EXPECT_TRUE(c.returnsEmpty(cfg));
      EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});  // once per call
    }
  }
}

// Door1 is found and door1 is not, and the log repeats the name exactly as it was asked for, so a
// wrong capital can be spotted from the log.
TEST_F(ConfigTest, NamesAreCaseSensitive) {
  CConfig& cfg = make(1);
  EXPECT_NE(cfg.GetDoor("Door1"), nullptr);
  log.clear();
  EXPECT_EQ(cfg.GetDoor("door1"), nullptr);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"CConfig::GetDoor(door1) = 0"});
}

// Construction publishes the pointer and destruction takes it back. Once config is reset, cfg
// refers to a dead object, so only the static getter is used after that.
TEST_F(ConfigTest, IsTheGlobalInstanceWhileItLives) {
  EXPECT_EQ(CConfig::Get(), nullptr);
  CConfig& cfg = make();
  EXPECT_EQ(CConfig::Get(), &cfg);
  config.reset();
  EXPECT_EQ(CConfig::Get(), nullptr);
}

// --- Reloading ---

TEST_F(ConfigTest, ASecondLoadReplacesTheDifficultyTablesAndKeepsOffsets) {
  CConfig& cfg = make(0);
  ASSERT_NE(cfg.GetAnim("Idle"), nullptr);
  ASSERT_NE(cfg.GetAnimEx("Walker"), nullptr);
  EXPECT_FLOAT_EQ(cfg.GetEnemy("Runner")->speedChangePerSec, 1);

  // Only anim.ini is swapped, and before the second Load, which reads the files afresh. The other
  // files stay as they were, so the changes in the runner and the hero speed below come from the
  // new difficulty alone.
  configFileFrom("second", "anim.ini");
  cfg.Load(1);
  // Cleared after the load, so that the line count at the end covers just the lookups that follow.
  // Adding another missing lookup below would change that count.
  log.clear();
  // Gone: defined only by the first anim.ini or only at difficulty 0.
  EXPECT_EQ(cfg.GetAnim("Idle"), nullptr);
  EXPECT_EQ(cfg.GetAnimEx("Walker"), nullptr);
  // Replaced by the new file's definition.
  ASSERT_NE(cfg.GetAnim("Blink"), nullptr);
  // The first anim.ini gives Blink five frames, so a count of 1 shows that the record was replaced
  // and not appended to.
  EXPECT_EQ(cfg.GetAnim("Blink")->frameCount(), 1);
  EXPECT_FLOAT_EQ(cfg.GetAnim("Blink")->frameTime(), 0.5f);
  EXPECT_FLOAT_EQ(cfg.GetEnemy("Runner")->speedChangePerSec, 2);
  EXPECT_FLOAT_EQ(cfg.GetMain().hero.speed, 95.5f);
  // Offsets written by the first load stay.
  EXPECT_FLOAT_EQ(cfg.GetOffset("Walker").x, 3);
  EXPECT_FLOAT_EQ(cfg.GetOffset("Walker").y, -4);
  // The offset is found under the full name with its suffix, unlike the animation, which a load at
  // difficulty 0 stores as plain Idle.
  EXPECT_FLOAT_EQ(cfg.GetOffset("Idle.Easy").x, 1);
  EXPECT_EQ(log.lines().size(), 2u);  // the two "Gone" lookups only
}

// Going from three slots to one shows that a load rebuilds the array from the new SlotNumber
// instead of just growing it. The replacement file has no other section, so the rest of the
// settings fall back to zero rather than keeping their old values.
TEST_F(ConfigTest, ALaterLoadFreesTheSlotArrayItDoesNotNeed) {
  CConfig& cfg = make(1);
  ASSERT_EQ(cfg.GetMain().status.slotPos.size(), 3u);
  configFile("main.ini", "[Status]\nSlotNumber = 1\nSlotPos1 = 5,6\n");
  cfg.Load(1);
  ASSERT_EQ(cfg.GetMain().status.slotPos.size(), 1u);
  EXPECT_FLOAT_EQ(cfg.GetMain().status.slotPos[0].y, 6);
  EXPECT_EQ(cfg.GetMain().hero.speed, 0);  // the key is gone from the new file
}

// --- enemy.ini ---

struct EnemyCase {
  int difficulty;
  const char* name;
  const char* body;
  const char* coat1;
  const char* coat2;
  float speedChange;
  int score;
};

// Defaults are resolved in file order, in one pass: a default must stand above the enemies that
// name it, or they keep zeros, as Early does. Values of the enemy's own win over the default for
// the active difficulty: Override has 7 at difficulty 1, but at 0 it shows 1, the same as Runner
// there.
TEST_F(ConfigTest, EnemiesTakeTheirDefaultsAndTheirOwnOverrides) {
  const EnemyCase cases[] = {
      {1, "Runner", "RunnerBody", "RunnerCoat", "", 2, 300},
      {1, "Early", "EarlyBody", "", "", 0, 0},  // names a default defined further down
      {1, "Sleeper", "SleeperBody", "", "SleeperHat", 0.5f, 150},
      {1, "Override", "OverrideBody", "", "", 7, 300},  // the plain key is not consulted
      {0, "Sleeper", "SleeperBody", "", "SleeperHat", 0, 150},
      {0, "Override", "OverrideBody", "", "", 1, 300},
      {2, "Runner", "RunnerBody", "RunnerCoat", "", 3, 300},
  };
  for (const EnemyCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.difficulty));
    const EnemyConfig* e = make(c.difficulty).GetEnemy(c.name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->body, c.body);
    EXPECT_EQ(e->coat1, c.coat1);
    EXPECT_EQ(e->coat2, c.coat2);
    EXPECT_FLOAT_EQ(e->speedChangePerSec, c.speedChange);
    EXPECT_EQ(e->score, c.score);
  }
}

TEST_F(ConfigTest, ADefaultIsNoEnemyAndAMissingOneIsLoggedOnce) {
  CConfig& cfg = make(1);
  int notFound = 0;
  // Lines are counted instead of using contains, which could not notice a duplicate. The
  // comparison is evaluated before the +=, so it adds 1 for a matching line and 0 otherwise.
  for (const std::string& line : log.lines()) notFound += line.find("Enemy default") != std::string::npos;
  EXPECT_EQ(notFound, 1);
  EXPECT_TRUE(log.contains("CConfig. Enemy default \"Slow\" not found"));
  log.clear();
  // A default is reachable neither by its section name with the # nor by the bare name, so it
  // cannot be mistaken for an enemy that can be spawned.
  EXPECT_EQ(cfg.GetEnemy("#Fast"), nullptr);
  EXPECT_EQ(cfg.GetEnemy("Fast"), nullptr);
}

// --- bonus.ini ---

TEST_F(ConfigTest, PlainBonusesReadEveryField) {
  CConfig& cfg = make(1);
  const BonusConfig* cherry = cfg.GetBonus("Cherry");
  ASSERT_NE(cherry, nullptr);
  // The order of the sounds is part of the expectation, since vectors compare element by element.
  EXPECT_EQ(cherry->sounds, (std::vector<std::string>{"eat1", "eat2", "eat3"}));
  EXPECT_EQ(cherry->staticRect, (Rect16{0, 0, 30, 30}));
  EXPECT_FLOAT_EQ(cherry->actionTime, 5.5f);
  EXPECT_EQ(cherry->anim, "CherryAnim");
  EXPECT_EQ(cherry->particle, "Sparkle");
  EXPECT_EQ(cherry->type, 1);
  EXPECT_EQ(cherry->score, 100);
  const BonusConfig* freeze = cfg.GetBonus("Freeze");
  ASSERT_NE(freeze, nullptr);
  EXPECT_FLOAT_EQ(freeze->actionTime, 0);
  EXPECT_EQ(freeze->particle, "");
  // The [a-z] section is expanded into one bonus per letter and leaves no record under its own
  // name.
  EXPECT_EQ(cfg.GetBonus("a-z"), nullptr);
  // ActionTime is suffixed: no ActionTime.Easy, so 0 at difficulty 0.
  EXPECT_FLOAT_EQ(make(0).GetBonus("Cherry")->actionTime, 0);
}

TEST_F(ConfigTest, LetterBonusesSplitTheStaticRectAndTheAlphabetPicture) {
  CConfig& cfg = make(1);
  // Frames run through the Alphabet picture row by row, three to a row, two to a letter. Letter i
  // owns frames 2i and 2i+1, and frame n sits at column n % 3, row n / 3. For b these are frames 2
  // and 3: the last cell of the first row, then the first of the second, so a letter may straddle
  // two rows.
  const Rects frames[] = {
      {{0, 0, 33, 30}, {33, 0, 33, 30}}, {{66, 0, 33, 30}, {0, 30, 33, 30}}, {{33, 30, 33, 30}, {66, 30, 33, 30}}};
  for (int i = 0; i < 3; ++i) {
    const std::string name(1, static_cast<char>('a' + i));
    SCOPED_TRACE(name);
    const BonusConfig* b = cfg.GetBonus(name.c_str());
    ASSERT_NE(b, nullptr);
    // The static rectangle is cut into equal 33-pixel strips, giving x = 10, 43 and 76. The cast
    // is required because brace initialisation rejects narrowing an int to 16 bits.
    EXPECT_EQ(b->staticRect, (Rect16{static_cast<std::int16_t>(10 + 33 * i), 60, 33, 30}));
    // The low byte holds 3 for any letter and the character code sits above it: for a that is 3 +
    // 256 * 97 = 24835, so type % 256 gives back 3 and type / 256 the letter.
    EXPECT_EQ(b->type, 3 + 256 * ('a' + i));
    EXPECT_FLOAT_EQ(b->actionTime, 0);  // even with ActionTime.Medium in the section
    EXPECT_EQ(b->anim, name);
    EXPECT_EQ(b->particle, "Glow");
    EXPECT_EQ(b->score, 500);
    EXPECT_EQ(b->sounds, std::vector<std::string>{"letter"});
    EXPECT_FLOAT_EQ(cfg.GetOffset(name.c_str()).x, 1.5f);
    EXPECT_FLOAT_EQ(cfg.GetOffset(name.c_str()).y, -2);
    const aAnim* anim = cfg.GetAnim(name.c_str());
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(frameRects(*anim), frames[i]);
    EXPECT_EQ(anim->mode(), 1);
    EXPECT_FLOAT_EQ(anim->frameTime(), 0.1f);
    EXPECT_EQ(anim->frame(0)->image.texture(), m_images->getImage("Alphabet")->texture());
  }
  // The names are lower case even where the Letters key is written in capitals, as the AB and ABCD
  // cases further down show.
  EXPECT_EQ(cfg.GetBonus("A"), nullptr);
}

// --- anim.ini ---

struct StandartCase {
  int difficulty;
  const char* name;
  // Tells a missing animation from one that exists without frames; the frames list is empty in
  // both cases.
  bool present;
  Rects frames;
};

// A key whose suffix fits the loaded difficulty is stored without it; with another difficulty's
// suffix it does not stand in for the plain name. Frames are cut row by row and stop at the frame
// count or at the end of the grid, whichever comes first: Blink has 3 columns and 5 frames, so
// frame 3 wraps to 0,10 and the sixth cell stays unused.
TEST_F(ConfigTest, StandartAnimationsCutTheirPictureAndDropTheSuffix) {
  const StandartCase cases[] = {
      {0, "Idle", true, {{0, 0, 20, 20}, {20, 0, 20, 20}}},
      {0, "Idle.Easy", false, {}},
      {1, "Idle", false, {}},
      {1, "Idle.Easy", true, {}},  // a name of its own, with no picture of that name
      {1, "Blink", true, {{0, 0, 10, 10}, {10, 0, 10, 10}, {20, 0, 10, 10}, {0, 10, 10, 10}, {10, 10, 10, 10}}},
      {1, "Short", true, {{0, 0, 10, 10}, {10, 0, 10, 10}}},  // the rows run out before 5 frames
      {1, "Flat", true, {}},                                  // rows 0
      {2, "Walker", true, {{0, 0, 10, 10}, {10, 0, 10, 10}, {20, 0, 10, 10}}},
      {1, "Walker", false, {}},
  };
  for (const StandartCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.difficulty));
    CConfig& cfg = make(c.difficulty);
    const aAnim* anim = cfg.GetAnim(c.name);
    ASSERT_EQ(anim != nullptr, c.present);
    if (anim) {
      EXPECT_EQ(frameRects(*anim), c.frames);
    }
  }
  const aAnim* idle = make(0).GetAnim("Idle");
  EXPECT_EQ(idle->mode(), 1);
  EXPECT_FLOAT_EQ(idle->frameTime(), 0.2f);
  // Cleared so that the missing picture has to be reported by the load at difficulty 1, where the
  // suffix is not dropped.
  log.clear();
  make(1);
  EXPECT_TRUE(log.contains("aImageManager. Cannot find image: Idle.Easy"));
}

// Block k fills slots 3k to 3k+2 with its walk, its turn and the same turn backwards. Slots 12 to
// 15 join the turn of block k to that of the next block, and the last one wraps round to block 0,
// hence 18, 19, 3, 4.
TEST_F(ConfigTest, ExtendedSetsFillTheirSixteenSlotsFromFourBlocks) {
  CConfig& cfg = make(1);
  const AnimSet* set = cfg.GetAnimEx("Walker");
  ASSERT_NE(set, nullptr);
  // 4 columns, 3 walk and 2 turn frames per block: block k starts at frame 5k.
  const std::vector<int> slots[16] = {{0, 1, 2},    {3, 4},         {4, 3},           {5, 6, 7},     {8, 9},   {9, 8},
                                      {10, 11, 12}, {13, 14},       {14, 13},         {15, 16, 17},  {18, 19}, {19, 18},
                                      {3, 4, 8, 9}, {8, 9, 13, 14}, {13, 14, 18, 19}, {18, 19, 3, 4}};
  for (int s = 0; s < 16; ++s) {
    SCOPED_TRACE("slot " + std::to_string(s));
    const aAnim& a = set->Slot(s);
    EXPECT_EQ(frameNumbers(a, 10, 10, 4), slots[s]);
    const bool walk = s < 12 && s % 3 == 0;
    // The joined turns run at half the frame time of a single turn, so both last equally long: 4
    // frames of 0.03 s and 2 frames of 0.06 s each take 0.12 s.
    EXPECT_FLOAT_EQ(a.frameTime(), walk ? 0.1f : s >= 12 ? 0.03f : 0.06f);
    EXPECT_EQ(a.mode(), walk ? 1 : 0);
  }
}

TEST(AnimSetSelect, MapsEveryDirectionPairToItsSlot) {
  // Rows are the old direction, columns the new one. The diagonal (9, 3, 6, 0) holds the walk
  // slots, the pairs 0-1 and 2-3 take the four-frame slots 12 to 15, and the other pairs take the
  // two-frame turns. Each of the 16 slots appears exactly once.
  const int table[4][4] = {{9, 15, 8, 10}, {13, 3, 4, 2}, {7, 5, 6, 14}, {11, 1, 12, 0}};
  AnimSet set;
  for (int from = 0; from < 4; ++from)
    for (int to = 0; to < 4; ++to) {
      EXPECT_EQ(AnimSet::SlotIndex(from, to), table[from][to]) << from << "," << to;
      EXPECT_EQ(set.Select(from, to), &set.Slot(table[from][to]));
    }
  // A -1 on one side stands for no direction and is replaced by the other side, which gives the
  // walk slot of that direction. With -1 on both sides, or with any other value outside 0 to 3,
  // there is nothing to choose and the result is null.
  for (int d = 0; d < 4; ++d) {
    EXPECT_EQ(set.Select(-1, d), &set.Slot(table[d][d]));
    EXPECT_EQ(set.Select(d, -1), &set.Slot(table[d][d]));
  }
  EXPECT_EQ(set.Select(-1, -1), nullptr);
  EXPECT_EQ(set.Select(4, 0), nullptr);
  EXPECT_EQ(set.Select(0, -2), nullptr);
}

TEST_F(ConfigTest, CopiedAnimSetsShareTheirFrames) {
  const AnimSet* set = make(1).GetAnimEx("Walker");
  ASSERT_NE(set, nullptr);
  const AnimSet copy = *set;
  for (int s = 0; s < AnimSet::kSlots; ++s) EXPECT_TRUE(copy.Slot(s).sharesFramesWith(set->Slot(s)));
}

// --- The constructor's files ---

TEST_F(ConfigTest, LevelObjectRecords) {
  CConfig& cfg = make();
  ASSERT_NE(cfg.GetBirth("Birth"), nullptr);
  EXPECT_EQ(cfg.GetBirth("Birth")->anim, "BirthAnim");
  EXPECT_EQ(cfg.GetBirth("Birth")->particle, "Sparkle");
  ASSERT_NE(cfg.GetDoor("Door1"), nullptr);
  EXPECT_EQ(cfg.GetDoor("Door1")->animOpen, "DoorOpen");
  EXPECT_EQ(cfg.GetDoor("Door1")->animClose, "DoorClose");
  EXPECT_EQ(cfg.GetDoor("Door1")->openMask, 3);
  EXPECT_EQ(cfg.GetBack("Forest"), "forest2.jpg");  // the later section replaces the first
  EXPECT_EQ(cfg.GetBack("Cave"), "cave.jpg");

  const PortalConfig* blue = cfg.GetPortal("Blue");
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->anim, "PortalBlue");
  EXPECT_EQ(blue->door, "PortalDoor");
  EXPECT_EQ(blue->particle, "Swirl");
  EXPECT_EQ(blue->sound, "whoosh");
  const PortalConfig* quiet = cfg.GetPortal("Quiet");
  ASSERT_NE(quiet, nullptr);
  EXPECT_EQ(quiet->particle, "");
  EXPECT_EQ(quiet->sound, "");
}

TEST_F(ConfigTest, TilesetRulesOverlaysAndResolvedHandles) {
  CConfig& cfg = make();
  const TilesConfig* t = cfg.GetTiles("Stone");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->rules, (std::vector<int>{5, 7, 1010, 110, 9, 2, 1111, 0}));
  // The overlays are plain arrays of three, copied into vectors so that EXPECT_EQ compares the
  // elements instead of the pointers and prints them on failure.
  EXPECT_EQ(std::vector<int>(t->horOverlay, t->horOverlay + 3), (std::vector<int>{52, 53, 54}));
  EXPECT_EQ(std::vector<int>(t->verOverlay, t->verOverlay + 3), (std::vector<int>{55, 56, 0}));  // short value
  EXPECT_EQ(t->fragRect, (Rect16{0, 210, 30, 30}));
  EXPECT_EQ(t->particleDust, "Dust");
  EXPECT_EQ(t->particleFrag, "Frag");
  EXPECT_EQ(t->image.texture(), m_images->getImage("Tiles")->texture());
  EXPECT_EQ(t->image.width(), 300);
  // Needed ahead of the comparison below: if the sound were unknown to both sides, two null
  // pointers would compare equal and the check would pass.
  ASSERT_NE(t->ruinSound, nullptr);
  EXPECT_EQ(t->ruinSound, m_sounds->find("ruin"));
}

// Names that cannot be resolved do not discard the tileset. Code that uses the record therefore
// has to cope with an empty image and a null ruinSound.
TEST_F(ConfigTest, TilesetWithUnknownNamesKeepsEmptyHandles) {
  configFile("tileset.ini", "[Bare]\nImage = NoSuchPicture\nRuinSound = nosound\n");
  CConfig& cfg = make();
  const TilesConfig* t = cfg.GetTiles("Bare");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->image.isEmpty());
  EXPECT_EQ(t->ruinSound, nullptr);
  EXPECT_TRUE(t->rules.empty());
  EXPECT_TRUE(log.contains("aImageManager. Cannot find image: NoSuchPicture"));
}

TEST_F(ConfigTest, ParticleSystemsComeFromTheirFilesWithTheParticlesTexture) {
  CConfig& cfg = make();
  aParticleSystem* sparkle = cfg.GetParticleSys("Sparkle");
  ASSERT_NE(sparkle, nullptr);
  EXPECT_EQ(sparkle->getParams().maxParticles, 7);
  // A system whose file is missing is kept with the default parameters.
  ASSERT_NE(cfg.GetParticleSys("Dust"), nullptr);
  EXPECT_EQ(cfg.GetParticleSys("Dust")->getParams().maxParticles, 100);
  EXPECT_TRUE(log.contains("gamedata:particles/Dust.psys"));
  log.clear();
  EXPECT_EQ(cfg.GetParticleSys("Nope"), nullptr);  // a key of another section

  // The texture coordinates of a drawn particle are the rectangle 8,4,16,16 of the 64 x 32 picture.
  sparkle->start();
  sparkle->update(0.1f);
  // Vertices are read below, so at least one particle must have been emitted by the 0.1 s update;
  // otherwise the test has to stop here.
  ASSERT_GT(sparkle->getLiveCount(), 0);
  sparkle->draw();
  const aVertex& v = sparkle->getVertices()[0];
  // Pixels are divided by the picture's size, width for u and height for v: 8/64 and 4/32 for the
  // first corner. Vertex 3 is the opposite corner, at (8 + 16)/64 and (4 + 16)/32. The sides of
  // the picture differ, so a swapped divisor would show.
  EXPECT_FLOAT_EQ(v.u, 8.0f / 64);
  EXPECT_FLOAT_EQ(v.v, 4.0f / 32);
  const aVertex& corner = sparkle->getVertices()[3];
  EXPECT_FLOAT_EQ(corner.u, 24.0f / 64);
  EXPECT_FLOAT_EQ(corner.v, 20.0f / 32);
}

TEST_F(ConfigTest, StoryLocationsAndPagesInFileOrder) {
  CConfig& cfg = make();
  const auto& locs = cfg.GetStoryLocations();
  ASSERT_EQ(locs.size(), 2u);
  EXPECT_EQ(locs[0].name, "Moss Garden");
  EXPECT_EQ(locs[0].bonus, "Cherry");
  EXPECT_EQ(locs[0].levelsNum, 4);
  EXPECT_EQ(locs[0].iconRect, (Rect16{0, 0, 64, 48}));
  EXPECT_EQ(locs[1].name, "Echo Caves");
  EXPECT_EQ(locs[1].bonus, "Freeze");
  EXPECT_EQ(locs[1].levelsNum, 6);
  EXPECT_EQ(locs[1].iconRect, (Rect16{64, 0, 64, 48}));

  struct Page {
    int level;
    const char* picture;
    std::vector<std::string> lines;
  };
  const Page expected[] = {
      {3, "page1", {"The night was long.", "Then the lamps went out."}},
      {3, "page2", {"Run!"}},
      {7, "p7", {"Run!"}},
      {3, "page3", {"Then the lamps went out."}},  // the second [Level.3] reads its own keys
  };
  // Pages keep the order of the file and are neither sorted nor grouped by level: the levels run
  // 3, 3, 7, 3. A reader that wants the pages of one level has to go through the whole list.
  const auto& pages = cfg.GetStoryPages();
  ASSERT_EQ(pages.size(), std::size(expected));
  for (std::size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pages[i].level, expected[i].level);
    EXPECT_EQ(pages[i].picture, expected[i].picture);
    EXPECT_EQ(pages[i].lines, expected[i].lines);
  }
  EXPECT_TRUE(log.contains("CConfig. Story section [Intro] is neither Loc nor Level.N, skipped"));
}

// --- Bad input: logged, clamped, never a crash or a huge allocation ---

struct BadCase {
  const char* what;
  const char* file;
  const char* text;
  const char* line;  // a log line that must appear
  // Returns void because the ASSERT macros used in some checks leave the enclosing function with a
  // plain return. A failed one ends that check, and the loop goes on to the next case.
  std::function<void(CConfig&)> check;
};

// Holds the keys that the letter cases share and ends in a newline, so that the text appended to
// it starts a new key. The width of 90 is divided among the letters, which makes 45 for two of
// them.
const char* const kAlphabetHead =
    "[a-z]\nSounds = s\nStaticRect = 0,0,90,30\nOffset = 0,0\nFrameTime = 0.1\nAnimMode = 0\n";

std::string letters(const char* rest) { return std::string(kAlphabetHead) + rest; }

// Returns -1 for an animation that does not exist, so that a case expecting 0 frames fails if the
// whole record was dropped.
int framesOf(CConfig& cfg, const char* anim) {
  const aAnim* a = cfg.GetAnim(anim);
  return a ? a->frameCount() : -1;
}

TEST_F(ConfigTest, BadValuesAreLoggedAndClamped) {
  // The texts are named variables because BadCase keeps just the c_str() pointer: a temporary
  // string would be gone before the loop reads it.
  const std::string zeroSize = letters("Letters = AB\nFramesPerLetter = 2\nFrameSize = 0,0\n");
  const std::string noLetters = letters("Letters =\nFramesPerLetter = 2\nFrameSize = 33,30\n");
  const std::string negativeFrames = letters("Letters = AB\nFramesPerLetter = -3\nFrameSize = 33,30\n");
  const std::string hugeFrames = letters("Letters = ABCD\nFramesPerLetter = 2000000000\nFrameSize = 1,1\n");
  const std::string tooWide = letters("Letters = AB\nFramesPerLetter = 2\nFrameSize = 200,30\n");
  const BadCase cases[] = {
      {"letter frame size 0", "bonus.ini", zeroSize.c_str(),
       "CConfig. Bonus [a-z] FrameSize 0,0: letters get no frames",
       [](CConfig& c) {
         EXPECT_EQ(framesOf(c, "a"), 0);
         ASSERT_NE(c.GetBonus("b"), nullptr);
         // Losing the frames does not cost the letter its record: the static rectangle is still
         // split, 90 / 2 = 45.
         EXPECT_EQ(c.GetBonus("b")->staticRect.width, 45);
       }},
      {"letter count 0", "bonus.ini", noLetters.c_str(), "CConfig. Bonus [a-z] has no Letters",
       [](CConfig& c) { EXPECT_EQ(c.GetBonus("a"), nullptr); }},
      {"negative frames per letter", "bonus.ini", negativeFrames.c_str(),
       "CConfig. Negative FramesPerLetter (-3) of \"a-z\" taken as 0",
       [](CConfig& c) { EXPECT_EQ(framesOf(c, "b"), 0); }},
      {"huge frames per letter", "bonus.ini", hugeFrames.c_str(),
       "CConfig. Too many FramesPerLetter (2000000000) of \"a-z\" cut to 1024",
       [](CConfig& c) { EXPECT_EQ(framesOf(c, "d"), 1024); }},
      {"letter frames wider than the picture", "bonus.ini", tooWide.c_str(),
       "CConfig. Bonus [a-z] frame width 200 does not fit the Alphabet picture: letters get no frames",
       [](CConfig& c) { EXPECT_EQ(framesOf(c, "a"), 0); }},
      {"animation of 0 columns", "anim.ini", "[Standart]\nBlink = 0,2,5,0.1,0\n",
       "CConfig. Animation \"Blink\" has a grid of 0 x 2: no frames",
       [](CConfig& c) { EXPECT_EQ(framesOf(c, "Blink"), 0); }},
      {"animation of negative rows", "anim.ini", "[Standart]\nBlink = 3,-1,5,0.1,0\n",
       "CConfig. Animation \"Blink\" has a grid of 3 x -1: no frames",
       [](CConfig& c) { EXPECT_EQ(framesOf(c, "Blink"), 0); }},
      {"negative frame count", "anim.ini", "[Standart]\nBlink = 3,2,-5,0.1,0\n",
       "CConfig. Negative frames (-5) of \"Blink\" taken as 0", [](CConfig& c) { EXPECT_EQ(framesOf(c, "Blink"), 0); }},
      {"huge frame count", "anim.ini", "[Standart]\nBlink = 1,2000000000,2000000000,0.1,0\n",
       "CConfig. Too many frames (2000000000) of \"Blink\" cut to 1024",
       [](CConfig& c) { EXPECT_EQ(framesOf(c, "Blink"), 1024); }},
      {"set of 0 rows", "anim.ini", "[Extended]\nWalker = 4,0,2,0.06,3,0.1,1\n",
       "CConfig. Animation set \"Walker\" has a grid of 4 x 0: no frames",
       [](CConfig& c) {
         ASSERT_NE(c.GetAnimEx("Walker"), nullptr);
         for (int s = 0; s < AnimSet::kSlots; ++s) EXPECT_EQ(c.GetAnimEx("Walker")->Slot(s).frameCount(), 0);
       }},
      {"set of 0 columns", "anim.ini", "[Extended]\nWalker = 0,5,2,0.06,3,0.1,1\n",
       "CConfig. Animation set \"Walker\" has a grid of 0 x 5: no frames",
       [](CConfig& c) { EXPECT_EQ(c.GetAnimEx("Walker")->Slot(0).frameCount(), 0); }},
      {"negative walk frames", "anim.ini", "[Extended]\nWalker = 4,5,2,0.06,-3,0.1,1\n",
       "CConfig. Negative walk frames (-3) of \"Walker\" taken as 0",
       [](CConfig& c) {
         EXPECT_EQ(c.GetAnimEx("Walker")->Slot(0).frameCount(), 0);
         // With the walk frames taken as 0, a block is just its 2 turn frames, so block 1 starts
         // at frame 2 and its turn in slot 4 is frames 2 and 3.
         EXPECT_EQ(frameNumbers(c.GetAnimEx("Walker")->Slot(4), 10, 10, 4), (std::vector<int>{2, 3}));
       }},
      {"huge turn frames", "anim.ini", "[Extended]\nWalker = 4,5,3000000,0.06,1,0.1,1\n",
       "CConfig. Too many turn frames (3000000) of \"Walker\" cut to 1024",
       [](CConfig& c) { EXPECT_EQ(c.GetAnimEx("Walker")->Slot(12).frameCount(), 2048); }},
      {"slot count in the millions", "main.ini", "[Status]\nSlotNumber = 5000000\n",
       "CConfig. SlotNumber 5000000 cut to 1000",
       [](CConfig& c) {
         // The stored number is cut together with the array, so a loop up to slotNumber stays
         // within slotPos.
         EXPECT_EQ(c.GetMain().status.slotNumber, 1000);
         EXPECT_EQ(c.GetMain().status.slotPos.size(), 1000u);
       }},
      {"negative slot count", "main.ini", "[Status]\nSlotNumber = -4\n", "CConfig. Negative SlotNumber (-4) taken as 0",
       [](CConfig& c) { EXPECT_TRUE(c.GetMain().status.slotPos.empty()); }},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the basic files back first, since the previous case overwrote one of them. The bad file
    // must then be in place before make reads it, and the log is cleared in between so that the
    // expected line comes from this load.
    useFixture("basic");
    configFile(c.file, c.text);
    log.clear();
    CConfig& cfg = make(1);
    EXPECT_TRUE(log.contains(c.line)) << log.text();
    c.check(cfg);
  }
}

// SlotPos1 is present in the file but lies beyond a count of zero, so it is neither stored nor
// mentioned in the log.
TEST_F(ConfigTest, SlotNumberZeroReadsNoSlotKeys) {
  configFile("main.ini", "[Status]\nSlotNumber = 0\nSlotPos1 = 1,1\n");
  CConfig& cfg = make(1);
  EXPECT_TRUE(cfg.GetMain().status.slotPos.empty());
  EXPECT_FALSE(log.contains("SlotPos"));
}

// Values above the range become 2 and values below it become 0. The hero speed of 120 belongs to
// difficulty 2, which shows that the files were read with the clamped number and not just that the
// getter reports it.
TEST_F(ConfigTest, ADifficultyOutOfRangeIsLoggedAndClamped) {
  CConfig& cfg = make();
  cfg.Load(7);
  EXPECT_EQ(cfg.GetDifficulty(), 2);
  EXPECT_FLOAT_EQ(cfg.GetMain().hero.speed, 120);
  EXPECT_TRUE(log.contains("CConfig::Load. Difficulty 7 out of range, 2 used"));
  cfg.Load(-1);
  EXPECT_EQ(cfg.GetDifficulty(), 0);
}

}  // namespace
