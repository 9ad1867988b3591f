// Which key types a letter: the US positions, the null layout's script, and SDL's active layout.
#include "tessel/platform/a_keyboardlayout.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "tessel/platform/null/a_nullkeyboardlayout.h"
#include "tessel/platform/sdl/a_sdlkeyboardlayout.h"

namespace {

TEST(KeyboardLayout, UsPositions) {
  struct Case {
    char letter;
    int code;
  } cases[] = {{'a', 0x1E}, {'A', 0x1E}, {'q', 0x10}, {'z', 0x2C}, {'m', 0x32}, {'I', 0x17}, {'1', 0}, {'@', 0}};
  aNullKeyboardLayout null;
  for (const Case& c : cases) {
    EXPECT_EQ(keyboard_usLetterScanCode(c.letter), c.code) << c.letter;
    EXPECT_EQ(null.letterScanCode(c.letter), c.code) << c.letter;
  }
}

TEST(KeyboardLayout, NullLayoutMovesLettersAndIsInstalled) {
  aNullKeyboardLayout layout;
  layout.setLetter('Z', 0x15);  // QWERTZ
  layout.setLetter('7', 0x01);  // not a letter: ignored
  platform_setKeyboardLayout(&layout);
  EXPECT_EQ(platform_letterScanCode('z'), 0x15);
  EXPECT_EQ(platform_letterScanCode('Z'), 0x15);
  EXPECT_EQ(platform_letterScanCode('7'), 0);
  platform_setKeyboardLayout(nullptr);
}

TEST(KeyboardLayout, SdlAsksTheActiveLayout) {
  aSdlKeyboardLayout layout;
  EXPECT_EQ(layout.letterScanCode('a'), 0x1E) << "without video: US positions";
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // The dummy driver's keymap is the US one: every letter sits where a US keyboard has it.
  for (char c = 'a'; c <= 'z'; ++c) EXPECT_EQ(layout.letterScanCode(c), keyboard_usLetterScanCode(c)) << c;
  EXPECT_EQ(layout.letterScanCode('Q'), 0x10);
  EXPECT_EQ(layout.letterScanCode('-'), 0);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
