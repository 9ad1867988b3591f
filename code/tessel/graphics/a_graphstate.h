// The one route from drawing code (images, particles, fonts, the GUI) to the graphics state:
// colour depth, global colour, suspension, blend mode and clip viewport. Each call looks the
// graphics server up afresh, so nothing holds a pointer that could outlive it. With no graphics
// server: 32-bit colour, white, drawing allowed, blend mode 0 told to the device, no viewport.
#pragma once

#include <cstdint>

#include "tessel/graphics/a_rect16.h"

bool graphstate_use32();
// The global colour as 0xAARRGGBB.
std::uint32_t graphstate_globalColour();
bool graphstate_suspended();

int graphstate_blendMode();
// Through the graphics server, which keeps it; without one, straight to the render device.
void graphstate_setBlendMode(int mode);
// The clip viewport in back-buffer pixels; false (and nothing changed) without a graphics server.
bool graphstate_viewport(Rect16& viewport);
bool graphstate_setViewport(const Rect16& viewport);
