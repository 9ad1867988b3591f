// The two records every player carries: how far the game has got, and the player's options.
#pragma once

#include <cstdint>

struct GameProgress {
  std::int32_t letterMask = 0;       // bit i: letter i of the bonus word collected
  std::int32_t storyBonusCount = 0;  // story bonuses collected in the current story location
  std::int32_t difficulty = 0;       // 0 easy, 1 medium, 2 hard
  std::int32_t level = 0;            // 1-based level to play next; 0 after the last one
  std::int32_t score = 0;
  std::int32_t lives = 0;  // 0: the next start is a fresh game
};

struct GameSettings {
  float soundVolume = 0.8f;
  float musicVolume = 0.4f;
  std::uint8_t fullscreen = 1;
  std::uint8_t cursor = 0;  // 1: draw the GUI cursor animation instead of the system pointer
  std::uint8_t vsync = 0;
};

inline bool operator==(const GameProgress& a, const GameProgress& b) {
  return a.letterMask == b.letterMask && a.storyBonusCount == b.storyBonusCount && a.difficulty == b.difficulty &&
         a.level == b.level && a.score == b.score && a.lives == b.lives;
}

// Bytewise on the floats too: a record read back must be the record written.
inline bool operator==(const GameSettings& a, const GameSettings& b) {
  return a.soundVolume == b.soundVolume && a.musicVolume == b.musicVolume && a.fullscreen == b.fullscreen &&
         a.cursor == b.cursor && a.vsync == b.vsync;
}
