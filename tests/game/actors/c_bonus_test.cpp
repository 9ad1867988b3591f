// Bonuses: growing in, the hero's bite on approach, collecting with its sound, the story
// bonus's arrow, and the reset of their animations.
#include "game/actors/c_bonus.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/actors/actor_test_support.h"
#include "game/actors/actor_test_support_loop.h"
#include "game/actors/c_hero.h"
#include "game/actors/c_levelstatus.h"
#include "game/world/c_level.h"
#include "tessel/audio/a_soundmanager.h"

using namespace actortest;

namespace {

// Checks when a bonus may be taken and what taking it changes. Most cases build a one-corridor
// level and put a CBonus of their own beside or under the hero; they then update that bonus alone,
// so that distance and elapsed time are exact. Results are read from the level status and from
// what the null devices recorded. The story case uses a bonus of the level itself and lets whole
// frames run, because its arrow depends on the pellets eaten.
TEST(Bonus, GrowsInBeforeItCanBeTaken) {
  World world;
  auto level = world.MakeLevel(World::Level({"####################", "#......H...........#", "####################",
                                             "##o#################"}));
  RunUntilWalking(*level);
  CHero* hero = level->GetHero();
  CBonus fruit(level->GetGrid(), hero, level->GetStatus(), "Fruit");
  ASSERT_TRUE(fruit.IsValid());
  fruit.Reset();
  fruit.Place(hero->CellIndex(), 0.0f);
  // GrowTime 0.5: the hero stands on it, yet it is not taken while it grows.
  fruit.Update(0.25f);
  // A quarter second of the half second GrowTime gives size 0.5.
  EXPECT_FLOAT_EQ(fruit.GetSize(), 0.5f);
  EXPECT_TRUE(fruit.IsPlaced());
  // Counts the recorded device calls whose text begins with "playSample"; rfind with position 0
  // tests the beginning only.
  const auto plays = [&] {
    return std::count_if(world.audio.calls.begin(), world.audio.calls.end(),
                         [](const std::string& c) { return c.rfind("playSample", 0) == 0; });
  };
  const auto before = plays();
  // 0.55 s in total passes GrowTime: the size stops at 1 and the bonus is taken in the same
  // update.
  fruit.Update(0.3f);
  EXPECT_FLOAT_EQ(fruit.GetSize(), 1.0f);
  EXPECT_FALSE(fruit.IsPlaced());
  EXPECT_EQ(level->GetStatus()->Type(Bonus_Fruit).collected, 1);
  EXPECT_EQ(plays(), before + 1);  // its own copy of "Chomp"
}

TEST(Bonus, OpensTheHerosMouthOnApproachAndIsTakenWithinPickDistance) {
  World world;
  auto level = world.MakeLevel(World::Level({"####################", "#......H...........#", "####################",
                                             "##o#################"}));
  RunUntilWalking(*level);
  CHero* hero = level->GetHero();
  CBonus pellet(level->GetGrid(), hero, level->GetStatus(), "Pellet");
  pellet.Reset();
  // Placed at full size, so that growing plays no part and distance alone decides.
  pellet.Place(hero->CellIndex() + 1, 1.0f);
  ASSERT_TRUE(hero->GetCurrentAnim()->isStopped());
  // 15 px away: inside StartEatDistance (20), outside PickDistance (6).
  hero->SetPosition(pellet.GetX() - 15.0f, pellet.GetY());
  pellet.Update(0.001f);
  EXPECT_TRUE(pellet.IsPlaced());
  EXPECT_FALSE(hero->GetCurrentAnim()->isStopped());
  hero->SetPosition(pellet.GetX() - 5.0f, pellet.GetY());
  pellet.Update(0.001f);
  EXPECT_FALSE(pellet.IsPlaced());
  // Exactly one, as the level's own pellet in row 3 is enclosed by walls, out of the hero's reach.
  EXPECT_EQ(level->GetStatus()->Type(Bonus_Pellet).collected, 1);
  // Taken once: a bonus off the field does nothing more.
  pellet.Update(0.001f);
  EXPECT_EQ(level->GetStatus()->Type(Bonus_Pellet).collected, 1);
}

TEST(Bonus, OnlyAWalkingHeroTakesIt) {
  World world;
  auto level = world.MakeLevel(World::Level({"####################", "#......H...........#", "####################",
                                             "##o#################"}));
  CHero* hero = level->GetHero();
  // A fresh level starts with the hero appearing; leaving out RunUntilWalking is the point of this
  // case.
  ASSERT_EQ(hero->GetState(), CHero::Appearing);
  CBonus pellet(level->GetGrid(), hero, level->GetStatus(), "Pellet");
  pellet.Reset();
  // Distance 0 and full size: only the hero's state can prevent the pickup.
  pellet.Place(hero->CellIndex(), 1.0f);
  pellet.Update(0.001f);
  EXPECT_TRUE(pellet.IsPlaced());
}

TEST(Bonus, StoryArrowShowsOnceThePelletsAreEaten) {
  World world;
  auto level = world.MakeLevel(World::Level({"####################", "#H.o.s.............#"}));
  // Cells are numbered row by row, 20 to a row, so 25 is column 5 of row 1, the "s" in the map.
  CBonus* story = level->GetBonusCell(25);
  ASSERT_NE(story, nullptr);
  ASSERT_TRUE(story->HasArrow());
  RunUntilWalking(*level);
  // Drops the sprites recorded so far, so the count covers this one Draw: the bonus alone, and
  // later the bonus with its arrow.
  world.nullDevice.clearRecord();
  story->Draw();
  EXPECT_EQ(world.nullDevice.sprites.size(), 1u);
  // One frame of input is enough; the hero keeps walking right and reaches the pellet in column 3
  // without further keys.
  Frames(*level, 1, Keys(Input_Right));
  while (level->GetStatus()->Type(Bonus_Pellet).collected < 1) Frames(*level, 1);
  world.nullDevice.clearRecord();
  story->Draw();
  EXPECT_EQ(world.nullDevice.sprites.size(), 2u);
}

TEST(Bonus, UnknownNameMakesNoBonus) {
  World world;
  // No section of bonus.ini has this name. Update and Draw must then cope with the null grid, hero
  // and status.
  CBonus none(nullptr, nullptr, nullptr, "Nothing");
  EXPECT_FALSE(none.IsValid());
  none.Update(1.0f);
  none.Draw();
}

}  // namespace
