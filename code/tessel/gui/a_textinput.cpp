// The one text-entry field (a profile name): typing with Shift, Caps Lock and the editing keys
// into a width and a length, drawing with a blinking cursor.
#include "tessel/gui/a_textinput.h"

#include <algorithm>

#include "tessel/audio/a_sound.h"
#include "tessel/graphics/a_font.h"
#include "tessel/gui/a_gui.h"
#include "tessel/gui/a_guiinput.h"
#include "tessel/platform/a_keyboardlayout.h"

namespace {

// The single field's whole state: textInput_start fills it, and update, draw and getText work on
// it.
aTextInputState g_field;

// The key that types a character, and whether Shift must be held for it.
struct KeyEntry {
  std::uint8_t scanCode;
  bool shift;
};

// Characters 32..126 on a US keyboard.
constexpr KeyEntry kUsKeys[95] = {
    {57, false}, {2, true},   {40, true},  {4, true},   {5, true},   {6, true},   {8, true},
    {40, false},  // ' '..'\''
    {10, true},  {11, true},  {9, true},   {13, true},  {51, false}, {12, false}, {52, false},
    {53, false},  // '('..'/'
    {11, false}, {2, false},  {3, false},  {4, false},  {5, false},  {6, false},  {7, false},
    {8, false},  // '0'..'7'
    {9, false},  {10, false}, {39, true},  {39, false}, {51, true},  {13, false}, {52, true},
    {53, true},  // '8'..'?'
    {3, true},   {30, true},  {48, true},  {46, true},  {32, true},  {18, true},  {33, true},
    {34, true},  // '@'..'G'
    {35, true},  {23, true},  {36, true},  {37, true},  {38, true},  {50, true},  {49, true},
    {24, true},  // 'H'..'O'
    {25, true},  {16, true},  {19, true},  {31, true},  {20, true},  {22, true},  {47, true},
    {17, true},  // 'P'..'W'
    {45, true},  {21, true},  {44, true},  {26, false}, {43, false}, {27, false}, {7, true},
    {12, true},  // 'X'..'_'
    {41, false}, {30, false}, {48, false}, {46, false}, {32, false}, {18, false}, {33, false},
    {34, false},  // '`'..'g'
    {35, false}, {23, false}, {36, false}, {37, false}, {38, false}, {50, false}, {49, false},
    {24, false},  // 'h'..'o'
    {25, false}, {16, false}, {19, false}, {31, false}, {20, false}, {22, false}, {47, false},
    {17, false},                                                                               // 'p'..'w'
    {45, false}, {21, false}, {44, false}, {26, true},  {43, true},  {27, true},  {41, true},  // 'x'..'~'
};

// Without a font every width is 0, so only maxLength limits the text.
float measureWidth(aFont* font, const std::string& text) { return font ? font->measure(text.c_str()).x : 0.0f; }

}  // namespace

// Writes the outputs only when it returns true. The table starts at the space, so 'A' (65) is
// entry 33: scan code 30 with Shift.
bool textInput_keyFor(char c, int& scanCode, bool& shift) {
  if (c < 32 || c > 126) return false;
  const KeyEntry& entry = kUsKeys[c - 32];
  scanCode = entry.scanCode;
  shift = entry.shift;
  // Letters come from the player's layout, so an AZERTY or QWERTZ player types what the key shows.
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
    // Only the key is replaced; the Shift flag stays. A code outside 1 to 255 leaves the US key in
    // place.
    const int code = platform_letterScanCode(c);
    if (code > 0 && code < 256) scanCode = code;
  }
  return true;
}

void textInput_start(const char* text, std::uint16_t font, float x, float y, std::uint16_t width,
                     std::uint8_t maxLength, float scale, bool centred, bool replaceOnFirstKey, aSound* keySound,
                     std::uint8_t cursor, char cursorChar, const char* allowed) {
  g_field.text = text ? text : "";
  // The cursor is 8 bits wide: a longer text could not be edited to its end.
  if (g_field.text.size() > 255) g_field.text.resize(255);
  g_field.font = font;
  g_field.x = x;
  g_field.y = y;
  g_field.width = width;
  g_field.maxLength = maxLength;
  g_field.scale = scale;
  g_field.centred = centred;
  g_field.replaceOnFirstKey = replaceOnFirstKey;
  g_field.keySound = keySound;
  // Keeps the cursor within the text, which the inserts and erases in textInput_update rely on.
  g_field.cursor = static_cast<std::uint8_t>(std::min<std::size_t>(cursor, g_field.text.size()));
  g_field.cursorString = std::string(1, cursorChar);
  g_field.blink = 1.0f;
  // Without a list every character is allowed, otherwise only those listed.
  for (int c = 0; c < 128; ++c) g_field.allowed[c] = allowed == nullptr;
  if (allowed) {
    for (const char* p = allowed; *p; ++p) {
      // Unsigned, so that a character above 127 cannot become a negative index.
      const auto c = static_cast<unsigned char>(*p);
      if (c < 128) g_field.allowed[c] = true;
    }
  }
}

// Returns -3 on Escape, -2 on Return and -1 while editing goes on. Escape and Return leave the
// text as it is, so the caller decides whether to use it.
int textInput_update(float dt) {
  aTextInputState& f = g_field;
  aGuiInput in;
  gui_readInput(in);

  // The blink runs from 0 to 2 at 3 a second, and the cursor is drawn above 1: about a third of a
  // second on and a third off.
  f.blink += dt * 3.0f;
  if (f.blink >= 2.0f) f.blink = 0.0f;
  if (in.pressed(DIK_ESCAPE)) return -3;
  if (in.pressed(DIK_RETURN)) return -2;

  bool changed = false;
  // Restarts the blink at the edge of its visible half, so the cursor shows from the next update
  // while the player edits.
  auto acted = [&] {
    f.blink = 1.0f;
    changed = true;
  };
  if (in.pressed(DIK_HOME) && f.cursor > 0) {
    f.cursor = 0;
    // Moving the cursor means the player wants to edit the existing text, so the next key must no
    // longer replace it.
    f.replaceOnFirstKey = false;
    acted();
  }
  if (in.pressed(DIK_END) && f.cursor < f.text.size()) {
    f.cursor = static_cast<std::uint8_t>(f.text.size());
    f.replaceOnFirstKey = false;
    acted();
  }
  if (in.pressed(DIK_BACK) && f.cursor > 0) {
    // Stepping back first makes the cursor point at the character to erase: "abc" with the cursor
    // at 2 loses the "b".
    --f.cursor;
    f.text.erase(f.cursor, 1);
    acted();
  }
  if (in.pressed(DIK_LEFT) && f.cursor > 0) {
    --f.cursor;
    f.replaceOnFirstKey = false;
    acted();
  }
  if (in.pressed(DIK_RIGHT) && f.cursor < f.text.size()) {
    ++f.cursor;
    f.replaceOnFirstKey = false;
    acted();
  }
  if (in.pressed(DIK_DELETE) && f.cursor < f.text.size()) {
    f.text.erase(f.cursor, 1);
    f.replaceOnFirstKey = false;
    acted();
  }

  const bool shift = in.down(DIK_LSHIFT) || in.down(DIK_RSHIFT);
  aFont* font = aGUI::fontAt(f.font);
  // The widths below have to be measured at the scale the field is drawn with.
  if (font) font->setScale(f.scale);
  // On another layout a letter may sit where a US key has punctuation (AZERTY "m" on ";"): that
  // key then types the letter only.
  bool letterKey[256] = {};
  for (char c = 'a'; c <= 'z'; ++c) {
    const int code = platform_letterScanCode(c);
    if (code > 0 && code < 256) letterKey[code] = true;
  }
  for (int c = 32; c <= 126; ++c) {
    int key = 0;
    bool needsShift = false;
    if (!textInput_keyFor(static_cast<char>(c), key, needsShift)) continue;
    // Shift must match exactly, since two characters share a key: scan code 30 gives "a" without
    // Shift and "A" with it.
    if (!in.pressed(key) || needsShift != shift || !f.allowed[c]) continue;
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter && letterKey[key]) continue;
    changed = true;
    // The old text goes before the limits are checked, so the new character is measured against an
    // empty field.
    if (f.replaceOnFirstKey) {
      f.text.clear();
      f.cursor = 0;
      f.replaceOnFirstKey = false;
    }
    char typed = static_cast<char>(c);
    // The cursor counts towards the width, which keeps room for it behind a full text. A character
    // that does not fit is dropped, but its key still plays the sound.
    const std::string candidate = f.text + f.cursorString + typed;
    if (measureWidth(font, candidate) > f.width || f.text.size() >= f.maxLength) continue;
    // Caps Lock only raises lower-case letters; with Shift held as well, the letter stays upper
    // case.
    if (typed >= 'a' && typed <= 'z' && in.capsLock) typed = static_cast<char>(typed - 'a' + 'A');
    f.text.insert(f.text.begin() + f.cursor, typed);
    ++f.cursor;
  }
  // One sound per update, however many keys were pressed.
  if (changed && f.keySound) f.keySound->play();
  return -1;
}

void textInput_draw(std::uint32_t textColour, std::uint32_t cursorColour) {
  const aTextInputState& f = g_field;
  aFont* font = aGUI::fontAt(f.font);
  if (!font) return;
  font->setScale(f.scale);
  float x = f.x;
  // Half the free space, in whole pixels: width 200 and text 81 wide shift it by 59.
  if (f.centred) x += (f.width - static_cast<int>(measureWidth(font, f.text))) >> 1;
  font->setColour(textColour);
  font->print(x, f.y, f.text.c_str(), aFont_Pixel);
  if (f.blink > 1.0f) {
    // The cursor is drawn over the text, after the width of what precedes it, so blinking does not
    // move the letters.
    const std::string before = f.text.substr(0, f.cursor);
    font->setColour(cursorColour);
    font->print(x + static_cast<int>(measureWidth(font, before)), f.y, f.cursorString.c_str(), aFont_Pixel);
  }
}

std::string textInput_getText() {
  // Trims a copy, so trailing spaces stay in the field while the player is still typing.
  std::string text = g_field.text;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Refers to the live state, which later calls to start or update change.
const aTextInputState& textInput_state() { return g_field; }
