// A level in play drawn by the software renderer and compared with reference pictures: hero,
// enemies in several states, bonuses, an open door, spikes out, a portal, and the status panel
// with lives, slots, a flight, the word and a pop-up.
#include <gtest/gtest.h>

#include <memory>

#include "game/actors/actor_test_support.h"
#include "game/actors/actor_test_support_loop.h"
#include "game/actors/c_bonus.h"
#include "game/actors/c_door.h"
#include "game/actors/c_enemy.h"
#include "game/actors/c_hero.h"
#include "game/actors/c_levelstatus.h"
#include "game/actors/c_spikes.h"
#include "game/actors/game_random.h"
#include "game/world/c_level.h"
#include "support/image_compare.h"
#include "tessel/graphics/a_particlesystem.h"

using namespace actortest;

namespace {

const std::vector<std::string> kMap = {
    "####################",
    "#H.o.o.o.o.o.o.o..B#",
    "#.####.######.####.#",
    "#.#..f.#..s.#.#..o.#",
    "#.#.##.#.##.#.#.##.#",
    "#...0..b...D.....1.#",
    "###.####.###.#######",
    "#...S....o...z...F.#",
    "#.######.###.#####.#",
    "#..o.o...%.......o.#",
    "#.################.#",
    "#....k........O....#",
};

float cx(int col) { return 30.0f * col + 15.0f; }
float cy(int row) { return 30.0f * row + 15.0f; }

TEST(LevelGolden, LevelInPlay) {
  SetGameTimeSource([] { return 1234u; });
  aParticleSystem::seedRandom(7);
  World world({}, true);
  std::string enemies;
  for (int i = 0; i < 4; ++i) enemies += "enemy Ghost normal=40 flee=30 chase=50 escape=60 sight=150 delay=9\n";
  auto level = world.MakeLevel(World::Level(kMap, enemies + "background Night"));
  ASSERT_TRUE(level);
  RunUntilWalking(*level);
  CHero* hero = level->GetHero();
  Frames(*level, 1, Keys(Input_Right));
  Frames(*level, 20);

  // Furniture runs on while the actors stand: the door is held open, the spikes come out.
  ASSERT_EQ(level->GetDoors().size(), 1u);
  level->GetDoors()[0]->Open(10.0f);
  for (int i = 0; i < 400 && !level->GetSpikes()[0]->IsOut(); ++i) level->Update(kFrame, false, {});
  ASSERT_TRUE(level->GetSpikes()[0]->IsOut());
  Frames(*level, 5);

  CLevelStatus* status = level->GetStatus();
  status->lives = status->livesShown = 3;
  status->score = 12340;
  status->storyCount = status->storyCountShown = 2;
  status->storyIconRect = Rect16{20, 0, 20, 20};
  CBonus flee(level->GetGrid(), hero, status, "Flee"), letter(level->GetGrid(), hero, status, "k");
  flee.Place(189, 1.0f);
  letter.Place(225, 1.0f);
  status->Collect(&flee);
  status->Collect(&letter);
  status->Type(Bonus_Freeze).timer = 5.0f;
  const aVec2 at{cx(9), cy(7)};
  status->AddScore(100, &at, 0xFFFFFF00u);

  const auto& e = level->GetEnemies();
  ASSERT_EQ(e.size(), 4u);
  e[0]->Place(cx(6), cy(1), CEnemy::Hunting, Direction::Left);
  e[1]->Place(cx(3), cy(9), CEnemy::Fleeing, Direction::Right);
  e[2]->Place(cx(12), cy(7), CEnemy::Frozen, Direction::Left);
  e[3]->Place(cx(8), cy(5), CEnemy::EyesReturning, Direction::Up);
  for (CEnemy* enemy : e) enemy->Update(0.0001f);
  ASSERT_TRUE(e[1]->IsGray());
  ASSERT_EQ(e[2]->GetState(), CEnemy::Frozen);

  // The mouse below the hero: its arrow points down.
  hero->SetInput(hero->GetX() + 200.0f, hero->GetY() + 80.0f, Input_MouseMoved);
  hero->Update(0.3f);
  ASSERT_FLOAT_EQ(hero->GetArrowAlpha(), 1.0f);
  level->Update(0.25f, false, {});
  ASSERT_EQ(status->GetFlights().size(), 2u);
  ASSERT_EQ(status->GetPopups().size(), 3u);  // the two bonuses and the score

  const std::vector<std::uint32_t> pixels = world.Render(*level);
  EXPECT_TRUE(test::compareWithReference(pixels, 800, 600, "game/world/level_in_play.png"));
  SetGameTimeSource({});
}

}  // namespace
