// What the images read from the graphics server: colour depth, global colour, suspension.
// With no graphics server: 32-bit colour, white, drawing allowed.
#pragma once

#include <cstdint>

bool graphstate_use32();
// The global colour as 0xAARRGGBB.
std::uint32_t graphstate_globalColour();
bool graphstate_suspended();
