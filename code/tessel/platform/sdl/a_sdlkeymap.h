// SDL scancodes to DirectInput key codes: the one table of the mapping.
#pragma once

#include <SDL2/SDL_scancode.h>

#include <cstddef>

struct aSdlKeyMapping {
  SDL_Scancode scancode;
  unsigned char key;
};

// Every mapped key of a standard 104/105-key keyboard and the common media keys.
const aSdlKeyMapping* sdl_keyMappings(std::size_t& count);
// The key code for a scancode; 0 when the scancode has none.
unsigned char sdl_scancodeToKey(SDL_Scancode scancode);
