// The keyboard-layout contract: which key types a letter on the player's keyboard.
//
// An implementation must, for a letter 'A'..'Z' or 'a'..'z', return the DirectInput scan code of
// the key that types that letter on the active layout (upper and lower case share the key), and
// 0 for anything else or when the letter has no key. Keys are numbered by position, so on a US
// layout 'a' is 0x1E, on an AZERTY layout 'a' is 0x10.
// The SDL implementation asks the system's active layout; the null one answers for a US layout
// and can be told other letters for tests.
#pragma once

class aKeyboardLayout {
 public:
  virtual ~aKeyboardLayout() = default;
  virtual int letterScanCode(char letter) = 0;
};

// The installed platform's keyboard layout (tessel/platform/a_platform.h).
aKeyboardLayout& platform_keyboardLayout();
// Tests only: stands a double in for the installed platform's part; null takes it back.
void platform_setKeyboardLayout(aKeyboardLayout* layout);

// platform_keyboardLayout().letterScanCode(letter).
int platform_letterScanCode(char letter);

// The scan code of a letter on a US layout; 0 for a character that is not a letter.
int keyboard_usLetterScanCode(char letter);
