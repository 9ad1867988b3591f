// The text-entry field: typing with Shift and Caps Lock, the editing keys, the limits, another
// keyboard layout, the blinking cursor.
#include "tessel/gui/a_textinput.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/gui_fixture.h"
#include "tessel/audio/a_sound.h"
#include "tessel/gui/a_gui.h"
#include "tessel/platform/a_keyboardlayout.h"
#include "tessel/platform/null/a_nullkeyboardlayout.h"

namespace {

// Scan codes name positions on the keyboard, labelled here by their US characters. What a position
// types can change with the layout: kQ gives "a" in the AZERTY test.
enum : int { kA = 30, kQ = 16, k1 = 2, kSpace = 57, kMinus = 12, kSemicolon = 39 };

// The field is driven through free functions with one shared state, so each test calls start() to
// replace whatever the previous test left behind. The window is kept for the whole test, though no
// test updates it; its layout names the font.
class TextInput : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_setKeyboardLayout(&layout);
    const std::string path = env.write("w.gui", "[Fonts]\nF = " + env.font("f", 8, 4, 10) + "\n");
    window = std::make_unique<aGUI>(path.c_str(), nullptr, nullptr);
  }
  // The layout is a member of this fixture, so the global pointer has to be cleared before it is
  // destroyed.
  void TearDown() override { platform_setKeyboardLayout(nullptr); }

  // Field 200 wide, 8-pixel glyphs, cursor "_".
  void start(const char* text, int maxLength = 15, bool replace = false, int cursor = 255,
             const char* allowed = nullptr, int width = 200) {
    // The default cursor of 255 lies past the end of these texts and is pulled back, so typing
    // appends unless a test asks for another place.
    textInput_start(text, 0, 10, 20, static_cast<std::uint16_t>(width), static_cast<std::uint8_t>(maxLength), 1.0f,
                    false, replace, sounds.manager->find("key"), static_cast<std::uint8_t>(cursor), '_', allowed);
  }
  // Presses the keys together for one update; returns its result.
  int type(std::initializer_list<int> keys, bool shift = false) {
    input.reset();
    // Shift is given as held and not as pressed, like a key that was already down when the others
    // were struck.
    if (shift) input.in.keys[DIK_LSHIFT] = guitest::Held;
    for (int k : keys) input.press(k);
    // No time passes, so typing in a test never advances the blinking cursor.
    const int r = textInput_update(0.0f);
    input.reset();
    return r;
  }

  guitest::Env env;
  guitest::ScriptedInput input;
  aNullKeyboardLayout layout;
  guitest::Sounds sounds{env, {"key"}};
  std::unique_ptr<aGUI> window;
};

TEST_F(TextInput, TypingShiftAndCapsLock) {
  start("");
  // The text grows from case to case. Shift and Caps Lock together still give a capital, and Caps
  // Lock alone affects letters only.
  struct Case {
    std::initializer_list<int> keys;
    bool shift, caps;
    const char* text;
  } cases[] = {
      {{kA}, false, false, "a"},         {{kA}, true, false, "aA"},
      {{kA}, false, true, "aAA"},        {{kA}, true, true, "aAAA"},
      {{k1}, false, false, "aAAA1"},     {{k1}, true, false, "aAAA1!"},
      {{kMinus}, true, true, "aAAA1!_"}, {{kSpace}, false, false, "aAAA1!_ "},
  };
  for (const Case& c : cases) {
    // Set before type(), whose reset clears the keys but has to leave Caps Lock as it is for these
    // cases.
    input.in.capsLock = c.caps;
    EXPECT_EQ(type(c.keys, c.shift), -1);
    EXPECT_EQ(textInput_state().text, c.text);
  }
  EXPECT_EQ(textInput_getText(), "aAAA1!_") << "trailing spaces removed";
  // The state keeps the trailing space, so the cursor counts eight characters while getText()
  // returns seven.
  EXPECT_EQ(textInput_state().cursor, 8);
  EXPECT_EQ(sounds.plays(), 8);
}

TEST_F(TextInput, KeysOfOneFrameGoInCharacterOrder) {
  start("");
  // Scan codes would give 1, Q, A, and the order of the list q, a, 1. The result follows the
  // character codes instead, where "1" comes before "a" and "a" before "q".
  type({kQ, kA, k1});
  EXPECT_EQ(textInput_state().text, "1aq");
}

TEST_F(TextInput, MaxLengthStillPlaysTheSound) {
  start("abcdefghijklmn", 15);
  type({kA});
  EXPECT_EQ(textInput_state().text, "abcdefghijklmna");
  type({kA});
  EXPECT_EQ(textInput_state().text, "abcdefghijklmna") << "a 16th character is not inserted";
  EXPECT_EQ(sounds.plays(), 2) << "but the key sound plays";
}

TEST_F(TextInput, WidthLimitCountsTheCursor) {
  // 8 per glyph: "aaa" + "_" + "a" is 40 wide; a field 39 wide takes only three.
  start("", 50, false, 0, nullptr, 39);
  // The third "a" is measured as "aa" + "_" + "a", 32 wide, and fits. The fourth and fifth would
  // need 40 and are refused.
  for (int i = 0; i < 5; ++i) type({kA});
  EXPECT_EQ(textInput_state().text, "aaa");
}

TEST_F(TextInput, ReplaceOnFirstKey) {
  start("Player", 15, true);
  type({kQ});
  EXPECT_EQ(textInput_state().text, "q");
  EXPECT_FALSE(textInput_state().replaceOnFirstKey);
  type({kA});
  EXPECT_EQ(textInput_state().text, "qa");

  start("Player", 15, true);
  type({DIK_END});  // at the end already: nothing happens, the text stays marked
  EXPECT_TRUE(textInput_state().replaceOnFirstKey);
  // Left puts the cursor between "e" and "r", so the next letter goes there: "Playear".
  type({DIK_LEFT});
  EXPECT_FALSE(textInput_state().replaceOnFirstKey) << "moving the cursor keeps the text";
  type({kA});
  EXPECT_EQ(textInput_state().text, "Playear");
}

TEST_F(TextInput, EditingKeys) {
  start("abc", 15, false, 2);
  // The steps run on one text. Back at the start, and Right and Delete at the end, change nothing,
  // which leaves six of the nine keys to make a sound.
  struct Step {
    int key;
    const char* text;
    int cursor;
  } steps[] = {
      {DIK_HOME, "abc", 0}, {DIK_DELETE, "bc", 0}, {DIK_BACK, "bc", 0},  {DIK_RIGHT, "bc", 1}, {DIK_BACK, "c", 0},
      {DIK_END, "c", 1},    {DIK_RIGHT, "c", 1},   {DIK_DELETE, "c", 1}, {DIK_LEFT, "c", 0},
  };
  for (const Step& s : steps) {
    type({s.key});
    EXPECT_EQ(textInput_state().text, s.text) << s.key;
    EXPECT_EQ(textInput_state().cursor, s.cursor) << s.key;
  }
  EXPECT_EQ(sounds.plays(), 6) << "keys that did nothing make no sound";
}

TEST_F(TextInput, EscapeEnterAndAllowedCharacters) {
  start("", 15, false, 0, "a1");
  // Escape returns -3 and Enter -2, and both win over a letter struck in the same frame. The field
  // can still be typed into afterwards, as the next lines do.
  EXPECT_EQ(type({DIK_ESCAPE, kA}), -3);
  EXPECT_EQ(type({DIK_RETURN, kA}), -2);
  EXPECT_EQ(textInput_state().text, "") << "nothing typed in those frames";
  // Of the three keys "q" is filtered out, and the other two go in as "1a". The filter looks at
  // the character, not the key: Shift with the same 1 key gives "!", which is refused.
  type({kA, kQ, k1});
  type({k1}, true);
  EXPECT_EQ(textInput_state().text, "1a");
}

TEST_F(TextInput, CursorStartsWithinTheText) {
  start("abc", 15, false, 200);
  EXPECT_EQ(textInput_state().cursor, 3);
  EXPECT_FLOAT_EQ(textInput_state().blink, 1.0f);
  EXPECT_EQ(textInput_state().cursorString, "_");
}

TEST_F(TextInput, UsKeyTable) {
  struct Case {
    char c;
    int code;
    bool shift;
  } cases[] = {{' ', 57, false}, {'!', 2, true},    {'0', 11, false}, {'A', 30, true},   {'a', 30, false},
               {'_', 12, true},  {'~', 41, true},   {'"', 40, true},  {'\'', 40, false}, {'?', 53, true},
               {'{', 26, true},  {'\\', 43, false}, {'|', 43, true},  {'9', 10, false},  {':', 39, true}};
  for (const Case& c : cases) {
    // Both results are reset for each case, so a value left over from the case before cannot pass
    // for a right answer.
    int code = 0;
    bool shift = false;
    ASSERT_TRUE(textInput_keyFor(c.c, code, shift)) << c.c;
    EXPECT_EQ(code, c.code) << c.c;
    EXPECT_EQ(shift, c.shift) << c.c;
  }
  int code = 0;
  bool shift = false;
  EXPECT_FALSE(textInput_keyFor('\x7F', code, shift));
}

TEST_F(TextInput, LettersFollowTheActiveLayout) {
  // AZERTY: the key at the US "Q" position types "a", the one at "A" types "q".
  layout.setLetter('a', kQ);
  layout.setLetter('q', kA);
  layout.setLetter('m', kSemicolon);
  start("");
  type({kQ});
  type({kA}, true);
  type({k1});
  EXPECT_EQ(textInput_state().text, "aQ1") << "digits keep the US table";
  // In the US table this key types ";". Once the layout puts a letter on it, that character is no
  // longer typed as well.
  type({kSemicolon});
  type({kSemicolon}, true);
  EXPECT_EQ(textInput_state().text, "aQ1mM") << "a key that types a letter types nothing else";
  int code = 0;
  bool shift = false;
  // The lookup works in the opposite direction and must follow the layout too: a capital "A" is
  // Shift with the key at the US "Q" position.
  ASSERT_TRUE(textInput_keyFor('A', code, shift));
  EXPECT_EQ(code, kQ);
  EXPECT_TRUE(shift);
  EXPECT_FALSE(textInput_keyFor('\t', code, shift));
}

TEST_F(TextInput, BlinkAndDraw) {
  start("ab", 15, false, 1);
  textInput_draw(0xFF00FF00, 0xFFFF0000);
  ASSERT_EQ(env.device.sprites.size(), 2u) << "blink at 1.0: no cursor";
  EXPECT_FLOAT_EQ(env.device.sprites[0].x, 10.0f);
  EXPECT_FLOAT_EQ(env.device.sprites[1].x, 18.0f);
  EXPECT_EQ(env.device.sprites[0].colour, 0xFF00FF00u);

  // The blink value grows by three per second: 0.1 seconds take it from 1.0 to 1.3, and the cursor
  // is drawn.
  textInput_update(0.1f);  // blink 1.3
  // The device collects sprites over all draws, so they are cleared before each new one is
  // counted.
  env.device.sprites.clear();
  textInput_draw(0xFF00FF00, 0xFFFF0000);
  ASSERT_EQ(env.device.sprites.size(), 3u);
  // The cursor shares x 18 with the "b" and is drawn over the text, without pushing the following
  // characters along.
  EXPECT_FLOAT_EQ(env.device.sprites[2].x, 18.0f) << "the cursor stands after the first character";
  EXPECT_EQ(env.device.sprites[2].colour, 0xFFFF0000u);

  // 0.25 seconds add 0.75, and 2.05 passes the limit of 2. The value starts again at 0 instead of
  // keeping the extra 0.05.
  textInput_update(0.25f);  // 2.05 wraps to 0
  EXPECT_FLOAT_EQ(textInput_state().blink, 0.0f);

  // Centred: (200 - 16) / 2 = 92 to the right.
  textInput_start("ab", 0, 10, 20, 200, 15, 1.0f, true, false, nullptr, 0, '|', nullptr);
  env.device.sprites.clear();
  textInput_draw(0xFFFFFFFF, 0xFFFFFFFF);
  ASSERT_FALSE(env.device.sprites.empty());
  // The field's own x of 10 plus the 92 pixels from centring.
  EXPECT_FLOAT_EQ(env.device.sprites[0].x, 102.0f);
}

}  // namespace
