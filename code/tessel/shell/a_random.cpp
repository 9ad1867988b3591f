// The classic linear congruential generator with the top 15 bits of the state as the result, so a
// draw divided by A_RAND_MAX lies in [0, 1] whatever the C library's RAND_MAX is.
#include "tessel/shell/a_random.h"

namespace {
unsigned g_state = 1;
}  // namespace

int a_rand() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7FFF);
}

void a_srand(unsigned seed) { g_state = seed; }
