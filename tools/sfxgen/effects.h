// Every sound effect of the game, one table row each.
#pragma once

#include <vector>

#include "synth.h"

namespace sfx {

const std::vector<Effect>& effects();

}  // namespace sfx
