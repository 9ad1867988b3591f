// The game's seedable generator and its time source.
#include "game/actors/game_random.h"

#include <chrono>
#include <utility>

namespace {
std::uint32_t g_state = 1;
std::function<std::uint32_t()> g_timeSource;

std::uint32_t systemFileTime() {
  using namespace std::chrono;
  // 100 ns ticks since 1601-01-01: the Unix epoch lies 11644473600 s later.
  const auto ticks = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100 +
                     116444736000000000LL;
  return static_cast<std::uint32_t>(ticks);
}
}  // namespace

int GameRand() {
  // A plain linear congruential step with fixed 32-bit arithmetic: portable and reproducible.
  g_state = g_state * 1103515245u + 12345u;
  return static_cast<int>((g_state >> 16) & 0x7FFF);
}

void GameSeed(std::uint32_t seed) { g_state = seed; }

std::uint32_t GameTimeSeed() { return g_timeSource ? g_timeSource() : systemFileTime(); }

void SetGameTimeSource(std::function<std::uint32_t()> source) { g_timeSource = std::move(source); }
