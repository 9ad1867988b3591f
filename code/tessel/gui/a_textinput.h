// The one text-entry field (a profile name): typing with Shift, Caps Lock and the editing keys
// into a width and a length, drawing with a blinking cursor.
#pragma once

#include <cstdint>
#include <string>

class aSound;

// Copies everything; the cursor is put at min(cursor, text length). allowed null: every character.
void textInput_start(const char* text, std::uint16_t font, float x, float y, std::uint16_t width,
                     std::uint8_t maxLength, float scale, bool centred, bool replaceOnFirstKey, aSound* keySound,
                     std::uint8_t cursor, char cursorChar, const char* allowed);
// -3 when Escape was pressed this frame, -2 for Enter, -1 otherwise.
int textInput_update(float dt);
void textInput_draw(std::uint32_t textColour, std::uint32_t cursorColour);
// The text without trailing spaces.
std::string textInput_getText();

// The field's state, for tests and the caller that wants to show it elsewhere.
struct aTextInputState {
  std::string text;
  std::uint8_t maxLength = 0;
  std::uint8_t cursor = 0;
  std::uint16_t font = 0;
  std::uint16_t width = 0;
  bool replaceOnFirstKey = false;
  bool centred = false;
  float x = 0, y = 0;
  std::string cursorString;
  float blink = 0;
  float scale = 1;
  aSound* keySound = nullptr;
  bool allowed[128] = {};
};
const aTextInputState& textInput_state();

// The key that types character c (32..126) and whether it needs Shift; letters follow the active
// keyboard layout, every other character a US keyboard. False for other characters.
bool textInput_keyFor(char c, int& scanCode, bool& shift);
