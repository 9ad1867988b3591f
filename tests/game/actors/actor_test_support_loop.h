// Frame loops shared by the actor tests.
#pragma once

#include <gtest/gtest.h>

#include "game/actors/actor_test_support.h"
#include "game/actors/c_hero.h"
#include "game/world/c_level.h"

namespace actortest {

// Runs frames without input until the hero walks; fails the test if it never does.
inline void RunUntilWalking(CLevel& level) {
  for (int i = 0; i < 600 && level.GetHero()->GetState() != CHero::Walking; ++i) level.Update(kFrame, true, {});
  ASSERT_EQ(level.GetHero()->GetState(), CHero::Walking);
}

inline LevelInput Keys(int flags) {
  LevelInput in;
  in.flags = flags;
  return in;
}

// n frames with the same input.
inline void Frames(CLevel& level, int n, const LevelInput& input = {}) {
  for (int i = 0; i < n; ++i) level.Update(kFrame, true, input);
}

}  // namespace actortest
