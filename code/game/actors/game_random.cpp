// The game's draws and its time source.
#include "game/actors/game_random.h"

#include <chrono>
#include <utility>

#include "tessel/shell/a_random.h"

namespace {
std::function<std::uint32_t()> g_timeSource;

std::uint32_t systemFileTime() {
  using namespace std::chrono;
  // 100 ns ticks since 1601-01-01: the Unix epoch lies 11644473600 s later.
  const auto ticks = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100 +
                     116444736000000000LL;
  return static_cast<std::uint32_t>(ticks);
}
}  // namespace

// The game draws from the engine's one generator, as the particles and the GUI do.
int GameRand() { return a_rand(); }

void GameSeed(std::uint32_t seed) { a_srand(seed); }

std::uint32_t GameTimeSeed() { return g_timeSource ? g_timeSource() : systemFileTime(); }

void SetGameTimeSource(std::function<std::uint32_t()> source) { g_timeSource = std::move(source); }
