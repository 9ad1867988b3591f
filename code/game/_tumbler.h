// The game's main function, called by the engine's entry point, its loading screen, and what the
// engine says about the game.
#pragma once

#include "tessel/shell/a_entry.h"

// Name (log header, single-instance lock), version line and window title.
const aAppInfo& game_appInfo();

void a_main();

// The loading phase's progress callback: one call per loaded item; the argument is unused.
void drawLoadingScreen(int);
void loading_setTotal(int total);
int loading_counter();
// The filled part of the bar after `counter` of `total` items.
float loading_barFraction(int counter, int total);
void loading_forgetImages();

// a_main in three parts for callers that run the game frame by frame: every server created and
// the data loaded behind the loading screen, then (after CGame is gone) the teardown and the
// settings file; game_abandon frees what a start-up that threw left behind.
void game_open();
void game_close();
void game_abandon();
