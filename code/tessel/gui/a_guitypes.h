// Values shared by the GUI modules.
#pragma once

#include <cstdint>

#include "tessel/graphics/a_rect16.h"

// "None" in every GUI index.
constexpr std::uint16_t kGuiNoIndex = 0xFFFD;
// Results of a window update besides an element index.
constexpr std::uint16_t kGuiCancel = 0xFFFE;
constexpr std::uint16_t kGuiNothing = 0xFFFF;
