// The game's main function, called by the engine's entry point, and what the engine says about it.
#pragma once

#include "tessel/shell/a_entry.h"

// Name (log header, single-instance lock), version line and window title.
const aAppInfo& game_appInfo();

void a_main();
