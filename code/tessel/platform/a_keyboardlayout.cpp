// The US letter positions and the layout's letter lookup.
#include "tessel/platform/a_keyboardlayout.h"

#include "tessel/base/a_keys.h"

namespace {
// The keys of A..Z on a US keyboard.
constexpr unsigned char kUsLetters[26] = {DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G, DIK_H, DIK_I,
                                          DIK_J, DIK_K, DIK_L, DIK_M, DIK_N, DIK_O, DIK_P, DIK_Q, DIK_R,
                                          DIK_S, DIK_T, DIK_U, DIK_V, DIK_W, DIK_X, DIK_Y, DIK_Z};
}  // namespace

int platform_letterScanCode(char letter) { return platform_keyboardLayout().letterScanCode(letter); }

int keyboard_usLetterScanCode(char letter) {
  if (letter >= 'A' && letter <= 'Z') return kUsLetters[letter - 'A'];
  if (letter >= 'a' && letter <= 'z') return kUsLetters[letter - 'a'];
  return 0;
}
