// The keyboard layout the system has active, asked through SDL.
#include "tessel/platform/sdl/a_sdlkeyboardlayout.h"

#include <SDL.h>

namespace {
// Position of an SDL scan code as a DirectInput scan code; 0 when unknown.
int directInputCode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return keyboard_usLetterScanCode(static_cast<char>('A' + (code - SDL_SCANCODE_A)));
  switch (code) {
    case SDL_SCANCODE_SEMICOLON: return 0x27;
    case SDL_SCANCODE_APOSTROPHE: return 0x28;
    case SDL_SCANCODE_GRAVE: return 0x29;
    case SDL_SCANCODE_COMMA: return 0x33;
    case SDL_SCANCODE_PERIOD: return 0x34;
    case SDL_SCANCODE_SLASH: return 0x35;
    case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
    case SDL_SCANCODE_BACKSLASH: return 0x2B;
    case SDL_SCANCODE_NONUSBACKSLASH: return 0x56;
    default: return 0;
  }
}
}  // namespace

int aSdlKeyboardLayout::letterScanCode(char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z') return 0;
  // Without a video subsystem SDL cannot see the layout: the positions of a US keyboard.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return keyboard_usLetterScanCode(letter);
  const SDL_Scancode code = SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(letter));
  const int dik = directInputCode(code);
  return dik ? dik : keyboard_usLetterScanCode(letter);
}
