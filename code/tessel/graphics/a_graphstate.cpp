// The graphics server's state as the images see it.
#include "tessel/graphics/a_graphstate.h"

bool graphstate_use32() { return true; }
std::uint32_t graphstate_globalColour() { return 0xFFFFFFFF; }
bool graphstate_suspended() { return false; }
