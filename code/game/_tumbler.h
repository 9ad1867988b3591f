// The game's main function, called by the engine's entry point, and its loading screen.
#pragma once

void a_main();

// The loading phase's progress callback: one call per loaded item; the argument is unused.
void drawLoadingScreen(int);
void loading_setTotal(int total);
int loading_counter();
