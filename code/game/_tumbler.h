// The game's main function, called by the engine's entry point.
#pragma once

void a_main();
