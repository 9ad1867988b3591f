// The level: creation from the level file, the frame update in sub-steps, the respawn cell, the
// extra bonuses and the resets.
#include "game/world/c_level.h"

#include <gtest/gtest.h>

#include "game/actors/actor_test_support.h"
#include "game/actors/c_bonus.h"
#include "game/actors/c_enemy.h"
#include "game/actors/c_hero.h"
#include "game/actors/c_levelstatus.h"
#include "game/actors/game_random.h"
#include "game/level/c_grid.h"

using actortest::kFrame;
using actortest::World;

namespace {

const std::vector<std::string> kCorridor = {
    "####################",
    "#H.o.o.o.o........B#",
    "####################",
};

TEST(Level, CreatesActorsFromTheLevelFile) {
  World world;
  auto level = world.MakeLevel(World::Level(kCorridor, "enemy Ghost normal=40 flee=30 chase=50 escape=60 sight=150 delay=0.5"));
  ASSERT_TRUE(level);
  ASSERT_NE(level->GetHero(), nullptr);
  EXPECT_EQ(level->GetRespawnCell(), 21);
  EXPECT_EQ(level->GetRespawnDirection(), 0);
  EXPECT_EQ(level->GetBonuses().size(), 4u);
  EXPECT_EQ(level->GetBirthPoints().size(), 1u);
  EXPECT_EQ(level->GetEnemies().size(), 1u);
  EXPECT_EQ(level->GetStatus()->Type(Bonus_Pellet).placed, 4);
  EXPECT_EQ(level->GetExtraLimit(), 4);
  // The step: 1 / the fastest speed (hero 60 × 2, enemy escape 60, eyes 120).
  EXPECT_FLOAT_EQ(level->GetStep(), 1.0f / 120.0f);
  EXPECT_EQ(level->GetHero()->GetState(), CHero::Appearing);
  EXPECT_FLOAT_EQ(level->GetHero()->GetX(), 45.0f);
}

}  // namespace
