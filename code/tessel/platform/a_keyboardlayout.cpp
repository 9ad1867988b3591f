// Selection of the process-wide keyboard layout and the US letter positions.
#include "tessel/platform/a_keyboardlayout.h"

#include <memory>

#include "tessel/platform/sdl/a_sdlkeyboardlayout.h"

namespace {
aKeyboardLayout* g_installed = nullptr;
std::unique_ptr<aKeyboardLayout> g_default;

// Scan codes of A..Z on a US keyboard.
constexpr unsigned char kUsLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
}  // namespace

aKeyboardLayout& platform_keyboardLayout() {
  if (g_installed) return *g_installed;
  if (!g_default) g_default = std::make_unique<aSdlKeyboardLayout>();
  return *g_default;
}

void platform_setKeyboardLayout(aKeyboardLayout* layout) { g_installed = layout; }

int platform_letterScanCode(char letter) { return platform_keyboardLayout().letterScanCode(letter); }

int keyboard_usLetterScanCode(char letter) {
  if (letter >= 'A' && letter <= 'Z') return kUsLetters[letter - 'A'];
  if (letter >= 'a' && letter <= 'z') return kUsLetters[letter - 'a'];
  return 0;
}
