// The keyboard layout the system has active, asked through SDL.
#include "tessel/platform/sdl/a_sdlkeyboardlayout.h"

#include <SDL2/SDL.h>

#include "tessel/platform/sdl/a_sdlkeymap.h"

int aSdlKeyboardLayout::letterScanCode(char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z') return 0;
  // Without a video subsystem SDL cannot see the layout: the positions of a US keyboard.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return keyboard_usLetterScanCode(letter);
  const int key = sdl_scancodeToKey(SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(letter)));
  return key ? key : keyboard_usLetterScanCode(letter);
}
