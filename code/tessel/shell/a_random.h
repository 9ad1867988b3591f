// The one random generator of the engine and the game: 15-bit draws (0..A_RAND_MAX) from one
// process-wide state, the same sequence on every machine for a given seed.
#pragma once

constexpr int A_RAND_MAX = 32767;

// The next draw, 0..A_RAND_MAX.
int a_rand();
// Restarts the sequence; the state at start-up is that of a_srand(1).
void a_srand(unsigned seed);
