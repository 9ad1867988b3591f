// The game's state as a JSON document: screens, progress, the level's actors and bonuses.
#pragma once

#include <string>

#include "runner/run_script.h"

std::string run_stateJson(const RunView& view, double gameTime);
