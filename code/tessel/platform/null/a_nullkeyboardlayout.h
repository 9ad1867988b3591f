// A US keyboard layout whose letters tests may move to other keys.
#pragma once

#include "tessel/platform/a_keyboardlayout.h"

class aNullKeyboardLayout : public aKeyboardLayout {
 public:
  aNullKeyboardLayout();
  int letterScanCode(char letter) override;

  // The key that types this letter (both cases) from now on.
  void setLetter(char letter, int scanCode);

 private:
  int m_letters[26];
};
