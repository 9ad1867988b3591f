// The keyboard layout the system has active, asked through SDL.
#pragma once

#include "tessel/platform/a_keyboardlayout.h"

class aSdlKeyboardLayout : public aKeyboardLayout {
 public:
  int letterScanCode(char letter) override;
};
