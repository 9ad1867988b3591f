// The state of the active player shared by the start-up, the screens and the save files.
#pragma once

#include <string>

#include "game/flow/c_gameprogress.h"

std::string& CurrentName();
GameProgress& CurrentProgress();
GameSettings& CurrentSettings();
