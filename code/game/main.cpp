// The korvane executable: the engine's entry point around the game's main function, on the
// platform chosen at run time.
#include "game/_tumbler.h"
#include "tessel/platform/select/a_platformselect.h"

int main(int argc, char** argv) { return tessel_main(argc, argv, game_appInfo(), &a_main); }
