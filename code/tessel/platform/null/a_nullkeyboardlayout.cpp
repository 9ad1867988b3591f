// A US keyboard layout whose letters tests may move to other keys.
#include "tessel/platform/null/a_nullkeyboardlayout.h"

namespace {
int letterIndex(char letter) {
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  return -1;
}
}  // namespace

aNullKeyboardLayout::aNullKeyboardLayout() {
  for (int i = 0; i < 26; ++i) m_letters[i] = keyboard_usLetterScanCode(static_cast<char>('A' + i));
}

int aNullKeyboardLayout::letterScanCode(char letter) {
  const int i = letterIndex(letter);
  return i < 0 ? 0 : m_letters[i];
}

void aNullKeyboardLayout::setLetter(char letter, int scanCode) {
  const int i = letterIndex(letter);
  if (i >= 0) m_letters[i] = scanCode;
}
