// The whole game played through the runner: scripted menus and deaths, saved files over two runs,
// replayed input logs, the same bytes for the same seed, and the autoplayer clearing levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/flow/c_current.h"
#include "game/flow/c_highscores.h"
#include "runner/run_script.h"
#include "runner/runner.h"
#include "support/image_compare.h"
#include "support/test_support.h"
#include "tessel/base/a_picturedecoder.h"
#include "tessel/input/a_inputserver.h"
#include "tessel/shell/a_exception.h"
#include "tessel/shell/a_log.h"

namespace {

// Plays whole games through run_game and judges them by exit status, report, state file,
// screenshots and saved files. The fixture's run() writes the script to a temporary folder, fills
// in the paths a test left empty, and keeps the report and the state text in members that the next
// run replaces. Runs within a test share one user folder unless the options name another; that is
// how saved data reaches a second run, or is kept away from it.
const char kToLevelOne[] =
    "wait-for window:ProfileNew\n"
    "type Juno\n"
    "click Ok\n"
    "wait-for menu\n"
    "click New\n"
    "click %s\n"
    "click Ok\n"
    "wait-for window:StoryPlay 600\n"  // the first level opens its place's story
    "click Skip\n"
    "wait-for level:1 600\n";

// From the level's start window to the hero walking, past the level's hint.
const char kIntoPlay[] = "click Start\nwait-for window:Hint 600\nclick Ok\nwait-for playing 600\n";

// The %s of the template is the difficulty element to click, such as "Easy". The filled script is
// far below 512 bytes; snprintf would cut a longer one without an error, so the buffer has to grow
// with the template.
std::string toLevelOne(const char* difficulty) {
  char text[512];
  std::snprintf(text, sizeof text, kToLevelOne, difficulty);
  return text;
}

// The raw value after "key": in a state file (a number, a quoted string, true/false/null).
std::string field(const std::string& json, const std::string& key, std::size_t from = 0) {
  // This is a text search, not a JSON parser: it takes the first such key after "from", whatever
  // object it belongs to, and needs exactly one space after the colon. If "from" is npos because
  // the caller's own search failed, nothing is found and the result is "<missing>".
  const std::size_t at = json.find("\"" + key + "\": ", from);
  if (at == std::string::npos) return "<missing>";
  // The 4 covers the two quotes, the colon and the space: for "lives" the value starts 5 + 4 = 9
  // characters after the opening quote.
  const std::size_t start = at + key.size() + 4;
  // A quoted string keeps its quotes, so expectations spell them out. A comma or closing brace
  // inside a string would cut the value short.
  const std::size_t end = json.find_first_of(",\n}", start);
  return json.substr(start, end - start);
}
// The same inside the level object.
std::string levelField(const std::string& json, const std::string& key) {
  // Only the start of the search is limited: a key that the level object lacks but a later object
  // has would be taken from there. A null level does not match and gives "<no level>".
  const std::size_t level = json.find("\"level\": {\n");
  return level == std::string::npos ? "<no level>" : field(json, key, level);
}

class RunnerEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(user()); }

  std::string user() const { return m_dir.path() + "user"; }
  // The name is appended without a separator, so the folder's path has to end in a slash.
  std::string path(const std::string& name) const { return m_dir.path() + name; }

  // Runs with the script (if any) and returns the exit status; the state lands in state.json.
  // Runs draw only where they take pictures.
  static RunOptions undrawn() {
    RunOptions o;
    o.draw = false;
    return o;
  }
  // The options are a copy, so the paths filled in here do not leak into the caller's object,
  // which some tests copy again for their next run. With an empty script, options.script stays as
  // the caller set it.
  int run(const std::string& script, RunOptions options = undrawn()) {
    if (!script.empty()) {
      test::writeFile(path("script.txt"), script);
      options.script = path("script.txt");
    }
    if (options.user.empty()) options.user = user();
    if (options.state.empty()) options.state = path("state.json");
    options.quiet = true;
    const int status = run_game(options, &m_report);
    // Read after failed runs too, so m_state belongs to the latest run whatever its status.
    m_state = test::readFile(options.state);
    return status;
  }

  // googletest builds a new fixture object for each test, so no test sees the files of another.
  test::TempDir m_dir;
  RunReport m_report;
  std::string m_state;
};

TEST_F(RunnerEndToEnd, FirstStartThroughAProfileToTheFirstLevel) {
  ASSERT_EQ(run(toLevelOne("Easy") + "wait 20\nshot " + path("level1.png") + "\n", RunOptions{}), Run_Ok)
      << m_report.error;
  EXPECT_EQ(field(m_state, "top_window"), "\"LevelStart\"");
  EXPECT_EQ(field(m_state, "profile"), "\"Juno\"");
  EXPECT_EQ(field(m_state, "difficulty"), "\"easy\"");
  EXPECT_EQ(levelField(m_state, "number"), "1");
  EXPECT_EQ(levelField(m_state, "lives"), "3");
  EXPECT_EQ(levelField(m_state, "score"), "0");

  const std::string png = test::readFile(path("level1.png"));
  aPicture picture;
  ASSERT_TRUE(picture_decode(png.data(), png.size(), picture));
  EXPECT_EQ(picture.width, 800);
  EXPECT_EQ(picture.height, 600);
  // The art is still being drawn: a few changed pixels pass, another screen does not (any other
  // window over the level, or the level missing, changes far more than this share).
  test::ImageCompareOptions options;
  options.tolerance = 16;
  // While references are being updated the test ends here, before it reads a reference image that
  // may not exist yet.
  if (test::updatingGolden()) {
    EXPECT_TRUE(test::compareWithReference(picture.pixels, 800, 600, "runner/level1_start.png", options));
    return;
  }
  const std::string refBytes = test::readFile(std::string(KORVANE_TEST_DATA_DIR) + "/runner/level1_start.png");
  aPicture reference;
  ASSERT_TRUE(picture_decode(refBytes.data(), refBytes.size(), reference));
  ASSERT_EQ(reference.pixels.size(), picture.pixels.size());
  const int differing = test::countDifferences(picture.pixels, reference.pixels, options.tolerance);
  // The limit is 3 percent of the picture: 800 * 600 * 3 / 100 = 14400 pixels.
  EXPECT_LT(differing, 800 * 600 * 3 / 100) << "pixels differing from runner/level1_start.png";
  if (differing >= 800 * 600 * 3 / 100) test::compareWithReference(picture.pixels, 800, 600, "runner/level1_start.png");
}

TEST_F(RunnerEndToEnd, ALostLifeShowsItsWindowAndPlayGoesOn) {
  // The hero stands still on a hard level until an enemy catches it.
  const std::string caught = toLevelOne("Hard") + kIntoPlay + "wait-for lifelost 7200\n";
  // The limit of 7200 frames is two minutes of play at the default step of 1/60 second.
  ASSERT_EQ(run(caught), Run_Ok) << m_report.error;
  EXPECT_EQ(field(m_state, "top_window"), "\"LifeLosed\"");
  EXPECT_EQ(levelField(m_state, "lives"), "2");

  RunOptions fresh = undrawn();
  // The first run has already saved a profile in the shared folder, so the new-profile window that
  // the script waits for would not open there again.
  fresh.user = path("again");
  ASSERT_EQ(run(caught + "click Continue\nwait-for playing 600\n", fresh), Run_Ok) << m_report.error;
  EXPECT_EQ(field(m_state, "top_window"), "null");
  EXPECT_EQ(levelField(m_state, "lives"), "2");
  // The search starts at the hero object, so that a "state" key standing earlier in the file is
  // not taken for the hero's.
  EXPECT_EQ(field(m_state, "state", m_state.find("\"hero\"")), "\"Walking\"");
}

// The hero has three lives, so the script continues after two lost ones and the third death is the
// game over. The 400 frames of autoplay, under seven seconds, must earn enough to rank ahead of
// Ann's 100, or the order checked at the end does not come out.
TEST_F(RunnerEndToEnd, AGameOverEntersTheScoreInTheHighScores) {
  // Some points first (the planner eats), then the hero stands and waits for the enemies to
  // find it, three times.
  const std::string script = toLevelOne("Hard") + kIntoPlay +
                             "autoplay on\nwait 400\nautoplay off\n"
                             "wait-for lifelost 36000\nclick Continue\n"
                             "wait-for lifelost 36000\nclick Continue\n"
                             "wait-for gameover 36000\nclick Continue\n"
                             "wait-for window:Score 600\n";
  // A short table the few points can enter (the default one starts at a thousand).
  const std::vector<std::uint8_t> table = CHighScores::Encode({{"Ann", 100}});
  // Has to be in place before the run, because the game then adds its score to this table and not
  // to the default one.
  test::writeFile(user() + "/highscore.save", std::string(table.begin(), table.end()));
  ASSERT_EQ(run(script), Run_Ok) << m_report.error;
  EXPECT_EQ(field(m_state, "top_window"), "\"Score\"");
  EXPECT_EQ(field(m_state, "game_over_seen"), "true");
  // The level object has a score as well; starting at "progress" picks the total that is compared
  // with the saved entry.
  const std::string score = field(m_state, "score", m_state.find("\"progress\""));
  ASSERT_NE(score, "0");

  const std::string bytes = test::readFile(user() + "/highscore.save");
  std::vector<HighScoreEntry> entries;
  ASSERT_TRUE(CHighScores::Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                  CHighScores::kCapacity, entries));
  // An assertion and not an expectation, because both entries are indexed below.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "Juno");
  EXPECT_EQ(std::to_string(entries[0].score), score);
  EXPECT_EQ(entries[1].name, "Ann");
}

TEST_F(RunnerEndToEnd, ProfilesAndSettingsSurviveASecondRunOverTheSameUserFolder) {
  ASSERT_EQ(run("wait-for window:ProfileNew\ntype Juno\nclick Ok\nwait-for menu\n"
                "click Options\nwait-for window:Options 60\n"
                "click SoundLess\nclick SoundLess\nclick SoundLess\nclick Apply\n"
                "wait-for menu 60\nclick Exit\nwait-for window:Question 60\nclick Yes\nwait-for ended 600\n"),
            Run_Ok)
      << m_report.error;
  const float lowered = CurrentSettings().soundVolume;
  // Shows that the three clicks did change the setting; without this, equal volumes after the
  // second run would prove nothing.
  ASSERT_LT(lowered, GameSettings{}.soundVolume);

  RunOptions again = undrawn();
  // With no script, the run ends as soon as the menu shows, and 600 frames is the most it may
  // take.
  again.until = "menu";
  again.frames = 600;
  ASSERT_EQ(run("", again), Run_Ok) << m_report.error;
  EXPECT_EQ(field(m_state, "profile"), "\"Juno\"");
  EXPECT_EQ(field(m_state, "top_window"), "\"MainNew\"");  // no new-profile window this time
  EXPECT_FLOAT_EQ(CurrentSettings().soundVolume, lowered);
}

TEST_F(RunnerEndToEnd, TheSameSeedAndScriptGiveTheSameBytes) {
  const auto once = [&](const std::string& tag) {
    RunOptions o;
    o.autoplay = true;
    o.seed = 5;
    o.frames = 900;
    // Each run gets its own user folder, since the profile saved by the first would change how the
    // second starts. Apart from the paths, everything handed to the two runs is the same.
    o.user = path("user-" + tag);
    o.state = path("state-" + tag + ".json");
    // Frame 600 lies well inside the 900 frames, so the picture is taken before the run ends.
    o.shots = {{600, path("shot-" + tag + ".png")}};
    EXPECT_EQ(run(toLevelOne("Medium") + "click Start\n", o), Run_Ok) << m_report.error;
  };
  once("a");
  once("b");
  const std::string a = test::readFile(path("state-a.json")), b = test::readFile(path("state-b.json"));
  EXPECT_NE(levelField(a, "score"), "0");  // the run did play
  EXPECT_EQ(a, b);
  const std::string shotA = test::readFile(path("shot-a.png")), shotB = test::readFile(path("shot-b.png"));
  // Two empty files would also compare equal, so the first must have content.
  EXPECT_FALSE(shotA.empty());
  // Comparing inside EXPECT_TRUE makes a failure print the short message and not the bytes of two
  // PNG files.
  EXPECT_TRUE(shotA == shotB) << "the screenshots differ";
}

TEST_F(RunnerEndToEnd, ARecordedInputLogReplaysTheGame) {
  // Record a first start with the engine's own recorder, as a real game would.
  std::vector<unsigned char> log;
  RunOptions record = undrawn();
  record.onFrame = [&](const RunView& view) {
    aInputServer* input = aInputServer::getSingleton();
    // Recording starts at frame 1, and the script's opening "wait 5" holds back all input until it
    // is running.
    if (view.frames == 1) input->startRecording();
    // The log is copied out while the run is still going, at the window where the script ends, so
    // it holds everything from the typed name to the click on New.
    if (view.game && run_topWindowName(*view.game) == "NewGame") log = input->getLog();
  };
  ASSERT_EQ(run("wait 5\nwait-for window:ProfileNew\ntype Kai\nclick Ok\nwait-for menu\nclick New\nwait-for "
                "window:NewGame 60\n",
                record),
            Run_Ok)
      << m_report.error;
  // It would be empty if the callback had never seen the NewGame window on top.
  ASSERT_FALSE(log.empty());
  test::writeFile(path("game.input"), std::string(log.begin(), log.end()));

  RunOptions replay = undrawn();
  // The replay needs an empty user folder like the one the recording started from, so that the
  // logged typing meets the same new-profile window. There is no script, so the name Kai can only
  // come from the log.
  replay.user = path("fresh");
  replay.inputLog = path("game.input");
  replay.until = "window:NewGame";
  replay.frames = 600;
  ASSERT_EQ(run("", replay), Run_Ok) << m_report.error;
  EXPECT_EQ(field(m_state, "profile"), "\"Kai\"");

  RunOptions broken = undrawn();
  broken.inputLog = path("missing.input");
  // A log that cannot be read is answered with the status for bad usage, not with a failed game.
  EXPECT_EQ(run("", broken), Run_Usage);
}

TEST_F(RunnerEndToEnd, AnInternalCheckOrAnExceptionFailsTheRun) {
  // A line left by an earlier run does not count.
  test::writeFile(user() + "/tessel.log", "[00:00:00:000] old: check (old.cpp, line 1)\n");
  // The base for three runs of at most ten frames over the same user folder; the copies add only a
  // callback.
  RunOptions clean;
  clean.frames = 10;
  clean.draw = false;
  EXPECT_EQ(run("", clean), Run_Ok) << m_report.error;

  RunOptions checked = clean;
  checked.onFrame = [](const RunView& view) {
    if (view.frames == 5) {
      // The condition is false in frame 5 alone, so the report must hold exactly one line. The old
      // line in tessel.log would make it two if it were counted.
      A_CHECK(view.frames != 5, "CSomething::Update");
    }
  };
  EXPECT_EQ(run("", checked), Run_Failed);
  ASSERT_EQ(m_report.checkLines.size(), 1u);
  EXPECT_NE(m_report.checkLines[0].find("CSomething::Update: view.frames != 5 ("), std::string::npos);

  RunOptions thrown = clean;
  thrown.onFrame = [](const RunView& view) {
    // The exception must not leave run_game: it comes back as Run_Failed with its text in the
    // report, and the frame count stays at 3, where it was thrown.
    if (view.frames == 3) throw aException("the frame broke", "CSomething::Update", "(x.cpp, line 1)");
  };
  EXPECT_EQ(run("", thrown), Run_Failed);
  EXPECT_NE(m_report.error.find("the frame broke"), std::string::npos) << m_report.error;
  EXPECT_EQ(m_report.frames, 3);
}

TEST_F(RunnerEndToEnd, ScriptsThatCannotRunSayWhy) {
  const struct {
    const char* script;
    int status;
    const char* message;
  } cases[] = {
      {"wait 2\nbogus\n", Run_Usage, "line 2: unknown command"},
      {"wait-for window:ProfileNew\nclick Nowhere\n", Run_Usage, "has no element 'Nowhere'"},
      {"wait-for gameover 30\n", Run_Unreached, "wait-for gameover did not come true"},
  };
  // The rows share one user folder, which works because none of them finishes a profile. A click
  // on a missing element is found only during play, yet has the same status as a line that does
  // not parse; a wait that runs out has its own.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    RunOptions o;
    o.draw = false;
    EXPECT_EQ(run(c.script, o), c.status);
    EXPECT_NE(m_report.error.find(c.message), std::string::npos) << m_report.error;
  }
}

TEST_F(RunnerEndToEnd, StateFilesAreRewrittenEveryNFramesAndAtTheEnd) {
  std::vector<std::string> seen;
  RunOptions o = undrawn();
  o.frames = 25;
  o.stateEvery = 10;
  o.onFrame = [&](const RunView& view) {
    // Reads the file in the middle of the run: frame 15 finds what was written at 10, and frame 24
    // what was written at 20.
    if (view.frames == 15 || view.frames == 24) seen.push_back(field(test::readFile(path("state.json")), "frames"));
  };
  ASSERT_EQ(run("", o), Run_Ok) << m_report.error;
  EXPECT_EQ(seen, (std::vector<std::string>{"10", "20"}));
  // 25 is not a multiple of 10, so this count comes from the write at the end.
  EXPECT_EQ(field(m_state, "frames"), "25");
  EXPECT_EQ(field(m_state, "top_window"), "\"ProfileNew\"");

  // A screenshot frame beyond the end is reported, not silently dropped.
  RunOptions late;
  late.frames = 5;
  late.shots = {{50, path("late.png")}};
  EXPECT_EQ(run("", late), Run_Unreached);
  EXPECT_NE(m_report.error.find("was never reached"), std::string::npos) << m_report.error;
}

struct ClearCase {
  // Numbered as the command line stores it, from 0 for Easy to 2 for Hard.
  int difficulty;
  int level;
  bool enemies;  // the level has enemies
};

class AutoplayClears : public RunnerEndToEnd, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(AutoplayClears, TheLevelWithinFiveMinutesOfPlay) {
  RunOptions o;
  o.autoplay = true;
  o.draw = false;
  o.difficulty = GetParam().difficulty;
  o.level = GetParam().level;
  o.seed = 1;
  // A game over ends the run as well, so a lost game fails at the window check below and does not
  // play on to the frame limit.
  o.until = "cleared:" + std::to_string(GetParam().level) + "|gameover";
  // 18000 frames are 300 seconds at 60 per second, and each level number adds 600 more: level 2
  // gets 19200. The level's own clock is held to 300 separately below.
  o.frames = 18000 + 600 * GetParam().level;
  ASSERT_EQ(run("", o), Run_Ok) << m_report.error;
  EXPECT_EQ(field(m_state, "top_window"), "\"LevelComplete\"");
  EXPECT_EQ(levelField(m_state, "number"), std::to_string(GetParam().level));
  EXPECT_LE(std::stod(levelField(m_state, "time")), 300.0);
  if (GetParam().enemies) {
    // Matches only a list whose bracket is followed by a line break.
    EXPECT_NE(m_state.find("\"enemies\": [\n"), std::string::npos) << m_state;
  }
}

// Easy's first level has no enemies; its second is the first with one.
INSTANTIATE_TEST_SUITE_P(EverySet, AutoplayClears,
                         ::testing::Values(ClearCase{0, 1, false}, ClearCase{0, 2, true}, ClearCase{1, 1, true},
                                           ClearCase{2, 1, true}));

}  // namespace
