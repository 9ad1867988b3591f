// The random draws of the game's rules (the engine's one seedable 15-bit generator, so the same
// seed gives the same run on every machine) and an injectable clock for the "seed from the
// time" steps.
#pragma once

#include <cstdint>
#include <functional>

// A uniform draw 0..32767.
int GameRand();
void GameSeed(std::uint32_t seed);

// The low 32 bits of the current time as a file-time count (100 ns since 1601); tests and
// headless runs replace the source to get reproducible levels.
std::uint32_t GameTimeSeed();
void SetGameTimeSource(std::function<std::uint32_t()> source);  // empty: the system clock
