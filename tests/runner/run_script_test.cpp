// Scripts: what each command does to the input devices frame by frame, the messages for bad
// lines, key names and conditions.
#include "runner/run_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tessel/base/a_keys.h"
#include "tessel/platform/null/a_nullinputdevices.h"

namespace {

// Checks scripts at two levels: the parsers for scripts, key names and conditions are called
// directly, and whole scripts are played through CRunInput on null input devices. Playing calls
// Advance once per frame and then samples the devices, so the expected numbers are frame indexes
// counted from 0. The views carry no game, so a condition or click that needs one fails.
std::vector<RunOp> parse(const std::string& text) {
  std::vector<RunOp> ops;
  std::string error;
  EXPECT_TRUE(run_parseScript(text, ops, error)) << error;
  return ops;
}

// Plays a script without a game; records the devices as they are during each frame.
struct Timeline {
  aNullInputDevices devices;
  // Each entry is a copy of the 256 key bytes, indexed by DIK code. The three lists grow together,
  // so one index means the same frame in all of them.
  std::vector<std::vector<unsigned char>> keys;  // per frame
  std::vector<int> buttons;
  std::vector<std::pair<int, int>> pointer;
  std::string error;

  // Advance runs before the snapshot, so entry f shows the devices after the script's work for
  // frame f. A failing Advance returns before anything is recorded, which leaves keys.size() as
  // the number of frames that went well. Entries are appended and not cleared, so use a new
  // Timeline for each script.
  bool play(const std::string& text, int frames) {
    CRunInput input(devices);
    input.Add(parse(text));
    RunView view;
    for (int f = 0; f < frames; ++f) {
      view.frames = f;
      CRunInput::Effects effects;
      if (!input.Advance(view, effects, error)) return false;
      keys.emplace_back(devices.keyboard, devices.keyboard + 256);
      buttons.push_back(devices.mouse.buttons[0]);
      pointer.emplace_back(devices.pointerX, devices.pointerY);
    }
    return true;
  }
  // The frames during which the key was down.
  std::vector<int> down(int key) const {
    std::vector<int> frames;
    for (std::size_t f = 0; f < keys.size(); ++f)
      if (keys[f][key]) frames.push_back(static_cast<int>(f));
    return frames;
  }
};

TEST(RunScript, KeysAreDownForTheFramesTheCommandsSay) {
  Timeline t;
  ASSERT_TRUE(
      t.play("tap Q   # one frame down, one up\n"
             "hold LEFT 3\n"
             "tap LCONTROL+R\n"
             "at 12\n"
             "press A\n"
             "wait 2\n"
             "release A\n",
             18));
  // The tap of Q takes frames 0 and 1, LEFT is down in 2 to 4 and up in 5, and the chord goes down
  // in 6. "at 12" then idles until frame 12, where A goes down; "wait 2" keeps it down for 12 and
  // 13, and the release shows from 14.
  EXPECT_EQ(t.down(DIK_Q), (std::vector<int>{0}));
  EXPECT_EQ(t.down(DIK_LEFT), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(t.down(DIK_LCONTROL), (std::vector<int>{6}));
  EXPECT_EQ(t.down(DIK_R), (std::vector<int>{6}));
  EXPECT_EQ(t.down(DIK_A), (std::vector<int>{12, 13}));
}

TEST(RunScript, TypingShiftsOnlyTheLettersThatNeedIt) {
  Timeline t;
  ASSERT_TRUE(t.play("type Ab", 6));
  EXPECT_EQ(t.down(DIK_A), (std::vector<int>{0}));
  // Shift stays down through both frames of the capital, 0 and 1, and must be up by frame 2 or the
  // small b would be shifted too.
  EXPECT_EQ(t.down(DIK_LSHIFT), (std::vector<int>{0, 1}));
  EXPECT_EQ(t.down(DIK_B), (std::vector<int>{2}));
}

TEST(RunScript, ClickAtAPlaceMovesFirstThenPressesAndLetsGo) {
  Timeline t;
  ASSERT_TRUE(t.play("click 120 340", 4));
  EXPECT_EQ(t.pointer[0], std::make_pair(120, 340));
  // Frame 0 only moves the pointer, frame 1 presses and frame 2 lets go.
  EXPECT_EQ(t.buttons, (std::vector<int>{0, 0x80, 0, 0}));
}

TEST(RunScript, AWaitForThatNeverHoldsFailsAfterItsLimit) {
  Timeline t;
  EXPECT_FALSE(t.play("wait 1\nwait-for menu 5", 20));
  // The Advance for frame 6 is the one that gives up, and it leaves no snapshot.
  EXPECT_EQ(t.keys.size(), 6u);  // one frame of wait, five of waiting
  EXPECT_NE(t.error.find("line 2: wait-for menu"), std::string::npos) << t.error;
}

TEST(RunScript, ClickingAnElementNeedsAWindowThatHasIt) {
  Timeline t;
  EXPECT_FALSE(t.play("wait 2\nclick Ok", 10));
  EXPECT_NE(t.error.find("line 2"), std::string::npos) << t.error;
  EXPECT_NE(t.error.find("'Ok'"), std::string::npos) << t.error;
}

TEST(RunScript, ShotsEndAndAutoplayComeBackAsEffects) {
  aNullInputDevices devices;
  CRunInput input(devices);
  input.Add(parse("shot a.png\nautoplay on\nwait 1\nend\ntap Q"));
  RunView view;
  CRunInput::Effects first, second;
  std::string error;
  ASSERT_TRUE(input.Advance(view, first, error));
  // A shot and an autoplay switch take no frame of their own, so both arrive with the first
  // Advance, which goes on to the wait in the same call.
  EXPECT_EQ(first.shots, (std::vector<std::string>{"a.png"}));
  EXPECT_EQ(first.autoplay, 1);
  EXPECT_FALSE(first.end);
  EXPECT_TRUE(input.Idle());  // a plain wait lets the autoplayer act
  ASSERT_TRUE(input.Advance(view, second, error));
  EXPECT_TRUE(second.end);
  EXPECT_TRUE(input.Empty());  // nothing after "end" runs
  EXPECT_EQ(devices.keyboard[DIK_Q], 0);
}

TEST(RunScript, BadLinesAreRefusedWithTheirLineNumber) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"jump 3", "line 1: unknown command 'jump'"},
      {"# a comment\n\ntap NOPE", "line 3: unknown key 'NOPE'"},
      {"tap LCONTROL+", "unknown key ''"},
      {"tap A B", "line 1: tap wants one key"},
      {"wait", "line 1: wait wants a frame count"},
      {"wait -1", "line 1: wait wants a frame count"},
      {"wait 3x", "line 1: wait wants a frame count"},
      {"hold LEFT", "line 1: hold wants a key and frames"},
      {"hold LEFT 0", "line 1: hold wants a key and frames"},
      {"move 10", "line 1: move wants X Y"},
      {"click", "line 1: click wants X Y or an element name"},
      {"mouse down sideways", "line 1: mouse wants"},
      {"wait-for", "line 1: wait-for wants a condition"},
      {"wait-for nowhere", "line 1: unknown condition 'nowhere'"},
      {"wait-for menu 0", "line 1: wait-for wants a frame limit"},
      {"type", "line 1: type wants a text"},
      {"type caf\xc3\xa9", "line 1: cannot type"},
      {"autoplay maybe", "line 1: autoplay wants on or off"},
      {"end now", "line 1: end takes nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<RunOp> ops;
    std::string error;
    EXPECT_FALSE(run_parseScript(c.text, ops, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(RunScript, TypeKeepsHashesAndSpacesOfItsText) {
  Timeline t;
  ASSERT_TRUE(t.play("type a #b\r\n", 8));
  // Each character takes two frames: a at 0, the space at 2, the hash at 4 and b at 6. The hash
  // does not open a comment here as it does after "tap Q", and the line's "\r\n" is not typed.
  EXPECT_EQ(t.down(DIK_A), (std::vector<int>{0}));
  EXPECT_EQ(t.down(DIK_SPACE), (std::vector<int>{2}));
  EXPECT_EQ(t.down(DIK_B), (std::vector<int>{6}));
}

TEST(RunScript, KeyNamesAreTheEngineNamesWithoutPrefix) {
  const struct {
    const char* name;
    int code;
  } cases[] = {
      {"LEFT", DIK_LEFT},
      {"left", DIK_LEFT},
      {"DIK_RETURN", DIK_RETURN},
      {"LCONTROL", DIK_LCONTROL},
      {"0", DIK_0},
      {"F1", DIK_F1},
      {"ESCAPE", DIK_ESCAPE},
      {"PGUP", DIK_PRIOR},
      {"NOPE", -1},
      {"", -1},
      {"DIK_", -1},
  };
  // Case and the DIK_ prefix make no difference, and PGUP is a second name for DIK_PRIOR. An
  // unknown name, an empty one and the bare prefix all give -1.
  for (const auto& c : cases) EXPECT_EQ(run_keyCode(c.name), c.code) << c.name;
}

TEST(RunScript, ConditionsParseOrSayWhatIsWrong) {
  const struct {
    const char* text;
    bool ok;
    // In the refused rows Ended is only a filler; the loop leaves such a row before comparing it.
    RunCondition::Kind kind;
    int number;
    const char* name;
  } cases[] = {
      {"menu", true, RunCondition::Menu, 0, ""},
      {"level:3", true, RunCondition::Level, 3, ""},
      {"cleared", true, RunCondition::Cleared, 0, ""},
      {"cleared:12", true, RunCondition::Cleared, 12, ""},
      {"window:LifeLosed", true, RunCondition::Window, 0, "LifeLosed"},
      {"window:Hint", true, RunCondition::Window, 0, "Hint"},
      {"state:playing", true, RunCondition::State, 0, "Playing"},
      {"GameOver", true, RunCondition::GameOver, 0, ""},
      {"completed", true, RunCondition::Completed, 0, ""},
      {"level", false, RunCondition::Ended, 0, ""},
      {"level:0", false, RunCondition::Ended, 0, ""},
      {"level:two", false, RunCondition::Ended, 0, ""},
      {"window:Nowhere", false, RunCondition::Ended, 0, ""},
      {"state:Flying", false, RunCondition::Ended, 0, ""},
      {"menu:1", false, RunCondition::Ended, 0, ""},
      {"", false, RunCondition::Ended, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RunCondition condition;
    std::string error;
    // Stops the test at the first row with the wrong verdict, since the fields of a condition that
    // did not parse mean nothing.
    ASSERT_EQ(RunCondition::Parse(c.text, condition, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(condition.kind, c.kind);
    EXPECT_EQ(condition.number, c.number);
    // The name is stored in its proper spelling, not as typed: "state:playing" yields "Playing".
    EXPECT_EQ(condition.name, c.name);
  }
}

TEST(RunScript, StickyConditionsHoldWithoutAGame) {
  RunView view;
  RunCondition over, done, ended;
  std::string error;
  ASSERT_TRUE(RunCondition::Parse("gameover", over, error));
  ASSERT_TRUE(RunCondition::Parse("completed", done, error));
  ASSERT_TRUE(RunCondition::Parse("ended", ended, error));
  EXPECT_FALSE(over.Holds(view));
  EXPECT_FALSE(done.Holds(view));
  EXPECT_FALSE(ended.Holds(view));
  // These three conditions read flags of the view itself, so they can hold while there is no game
  // to look into.
  view.gameOver = view.completed = view.ended = true;
  EXPECT_TRUE(over.Holds(view));
  EXPECT_TRUE(done.Holds(view));
  EXPECT_TRUE(ended.Holds(view));
}

}  // namespace
