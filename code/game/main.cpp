// The korvane executable: the engine's entry point around the game's main function.
#include "game/_tumbler.h"
#include "tessel/shell/a_entry.h"

int main(int argc, char** argv) { return tessel_entry(argc, argv, game_appInfo(), &a_main); }
