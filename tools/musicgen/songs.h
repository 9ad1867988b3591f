// The game's music: the menu tune and one tune per story location.
#pragma once

#include <vector>

#include "compose.h"

namespace music {

const std::vector<Song>& songs();

}  // namespace music
