// The level furniture: birth points, doors with their buttons, spikes and portals, driven frame by
// frame with a walking hero.
#include <gtest/gtest.h>

#include "game/actors/c_birthpoint.h"
#include "game/actors/c_button.h"
#include "game/actors/c_door.h"
#include "game/actors/c_portal.h"
#include "game/actors/c_spikes.h"
#include "game/actors/game_random.h"
#include "game/level/world_fixture.h"
#include "tessel/audio/a_sound.h"
#include "tessel/graphics/a_particlesystem.h"

namespace {

constexpr float kDt = 0.125f;  // exact in binary, so timers land on their marks

class LevelObjects : public test::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // Row 1: a corridor from cell 21 to 27; cell 41 hangs below 21, 62 is a closed room.
    grid = leveltest::Grid({"#########", "#.......#", "#.#######", "#########"});
  }
  void away() { hero->SetPosition(5 * 30 + 15, 45); }  // cell 25
  std::unique_ptr<CGrid> grid;
};

}  // namespace

TEST_F(LevelObjects, UnknownNamesAreNotCreated) {
  EXPECT_FALSE(CDoor(grid.get(), 24, "Nope").IsValid());
  EXPECT_FALSE(CButton(grid.get(), 22, nullptr, "Nope").IsValid());
  EXPECT_FALSE(CSpikes(grid.get(), 22, nullptr, "Nope").IsValid());
  EXPECT_FALSE(CBirthPoint(grid.get(), 22, "Nope").IsValid());
  EXPECT_FALSE(CPortal(grid.get(), 22, 24, nullptr, "portal4").IsValid());
  EXPECT_TRUE(log.contains("CConfig::GetDoor(Nope)")) << log.text();
  EXPECT_TRUE(CDoor(grid.get(), 24, "Red").IsValid());
  EXPECT_TRUE(CPortal(grid.get(), 22, 24, nullptr, "portal0").IsValid());
}

TEST_F(LevelObjects, ButtonHoldsItsDoorOpenForThePushTimeAfterTheHeroLeaves) {
  MakeHero(grid.get(), 22);
  CDoor door(grid.get(), 24, "Red");
  CButton button(grid.get(), 22, hero.get(), "Red");
  button.AddDoor(&door);
  button.AddDoor(&door);
  EXPECT_EQ(button.GetDoors().size(), 1u);
  door.Reset();
  button.Reset();
  EXPECT_FALSE(grid->IsCellPassable(24));
  m_audio.calls.clear();

  auto frame = [&] {
    door.Update(kDt);
    button.Update(kDt);
  };
  for (int i = 0; i < 8; ++i) frame();
  EXPECT_TRUE(button.IsPressed());
  EXPECT_TRUE(door.IsOpen());
  EXPECT_TRUE(grid->IsCellPassable(24));
  EXPECT_FLOAT_EQ(door.GetOpenTimer(), 3.0f);
  EXPECT_EQ(plays(), 1) << "the open sound, once";

  // Off the button: open for 3 more seconds (24 frames), then shut with the close sound.
  away();
  for (int i = 0; i < 23; ++i) frame();
  EXPECT_TRUE(door.IsOpen());
  EXPECT_TRUE(button.IsPressed());
  frame();
  EXPECT_FALSE(door.IsOpen());
  EXPECT_FALSE(grid->IsCellPassable(24));
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(button.GetReleaseTimer(), -1);
  EXPECT_EQ(plays(), 2) << "and the close sound";
}

TEST_F(LevelObjects, SteppingBackOnKeepsTheDoorOpenWithoutTheOpenSound) {
  MakeHero(grid.get(), 22);
  CDoor door(grid.get(), 24, "Red");
  CButton button(grid.get(), 22, hero.get(), "Red");
  button.AddDoor(&door);
  door.Reset();
  button.Reset();
  auto frame = [&] {
    door.Update(kDt);
    button.Update(kDt);
  };
  frame();
  away();
  for (int i = 0; i < 12; ++i) frame();
  EXPECT_FLOAT_EQ(door.GetOpenTimer(), 1.5f);
  m_audio.finish(m_audio.lastHandle());
  m_audio.calls.clear();
  hero->PlaceAtCell(22);
  frame();
  EXPECT_FLOAT_EQ(door.GetOpenTimer(), 3.0f);
  EXPECT_EQ(plays(), 0);
  EXPECT_EQ(button.GetReleaseTimer(), 0);
}

TEST_F(LevelObjects, TwoButtonsHoldOneDoorUntilTheLaterRelease) {
  MakeHero(grid.get(), 22);
  CDoor door(grid.get(), 24, "Red");
  CButton first(grid.get(), 22, hero.get(), "Red");
  CButton second(grid.get(), 26, hero.get(), "Red");
  first.AddDoor(&door);
  second.AddDoor(&door);
  door.Reset();
  first.Reset();
  second.Reset();
  auto frame = [&] {
    door.Update(kDt);
    first.Update(kDt);
    second.Update(kDt);
  };
  frame();
  away();
  for (int i = 0; i < 8; ++i) frame();  // one second off the first button
  hero->PlaceAtCell(26);
  frame();
  away();
  // Three seconds after the first release the door is still held by the second one.
  for (int i = 0; i < 23; ++i) frame();
  EXPECT_TRUE(door.IsOpen());
  EXPECT_FALSE(first.IsPressed());
  frame();
  EXPECT_FALSE(door.IsOpen());
}

TEST_F(LevelObjects, DoorDrawsTheAnimationOfItsState) {
  CDoor door(grid.get(), 24, "Red");
  door.Reset();
  m_render.sprites.clear();
  door.Draw();
  // Closed: the close animation (Blink, offset 4,6) at rest on its last frame.
  ASSERT_EQ(m_render.sprites.size(), 1u);
  EXPECT_FLOAT_EQ(m_render.sprites[0].x, 4 * 30 + 15 + 200 - 4);
  EXPECT_FLOAT_EQ(m_render.sprites[0].y, 45 - 6);
  EXPECT_FLOAT_EQ(m_render.sprites[0].srcX, 10);  // frame 4 of a 3 × 2 grid of 10 × 10
  EXPECT_FLOAT_EQ(m_render.sprites[0].srcY, 10);
  door.Open(1);
  m_render.sprites.clear();
  door.Draw();
  ASSERT_EQ(m_render.sprites.size(), 1u);
  EXPECT_FLOAT_EQ(m_render.sprites[0].x, 4 * 30 + 15 + 200 - 1);  // Short, offset 1,2
  EXPECT_FLOAT_EQ(m_render.sprites[0].y, 45 - 2);
  // A shorter hold does not cut the timer.
  door.Open(0.5f);
  EXPECT_FLOAT_EQ(door.GetOpenTimer(), 1.0f);
}

TEST_F(LevelObjects, SpikesCycleHiddenOutAndKillOnlyWhenFullyOut) {
  MakeHero(grid.get(), 22);
  CSpikes spikes(grid.get(), 22, hero.get(), "Spikes");
  spikes.Reset();
  m_audio.calls.clear();
  // h hidden at rest, m moving, o out at rest; 5 frames of 0.125 s each way.
  std::string states;
  int killedAt = 0, releasePlays = 0;
  for (int i = 1; i <= 48; ++i) {
    spikes.Update(kDt);
    states += spikes.IsHidden() ? 'h' : spikes.IsOut() ? 'o' : 'm';
    if (!killedAt && hero->GetState() != CHero::Walking) killedAt = i;
    if (i == 16) releasePlays = plays();
    // Sounds still playing are not started again: let them end before the next release.
    if (i == 40)
      for (aAudioHandle h = 1; h <= m_audio.lastHandle(); ++h) m_audio.finish(h);
  }
  // Hidden for 2 s, out for 1 s after the release ends, hidden for 2 s after the hide ends.
  EXPECT_EQ(states, std::string(15, 'h') + std::string(5, 'm') + std::string(7, 'o') + std::string(5, 'm') +
                        std::string(15, 'h') + "m");
  EXPECT_EQ(killedAt, 21) << "only once fully out";
  EXPECT_EQ(hero->GetState(), CHero::Dying);
  EXPECT_EQ(releasePlays, 1);
  EXPECT_EQ(plays(), 3) << "release, hide, release";
}

TEST_F(LevelObjects, SpikesSpareAHeroOutOfReach) {
  MakeHero(grid.get(), 22);
  CSpikes spikes(grid.get(), 22, hero.get(), "Spikes");
  spikes.Reset();
  hero->SetPosition(45 + 30 + 13, 45);  // 13 px from the spikes of cell 22; the reach is 12.5
  for (int i = 0; i < 28; ++i) spikes.Update(kDt);
  EXPECT_EQ(hero->GetState(), CHero::Walking);
  hero->SetPosition(45 + 30 + 12, 45);
  for (int i = 0; i < 28 && hero->GetState() == CHero::Walking; ++i) spikes.Update(kDt);
  EXPECT_EQ(hero->GetState(), CHero::Dying);
}

TEST_F(LevelObjects, BirthPointHandsOutItsOpenSidesInTurn) {
  // 21 opens right and down; 62 is walled in.
  auto g = leveltest::Grid({"#########", "#.......#", "#.#######", "##.######", "#########"});
  CBirthPoint open(g.get(), 21, "Home");
  CBirthPoint closed(g.get(), 62, "Bare");
  ASSERT_TRUE(open.IsValid());
  open.Reset();
  closed.Reset();
  EXPECT_EQ(open.GetDistanceMap()->d[21], 0);
  EXPECT_EQ(open.GetDistanceMap()->d[27], 6);
  EXPECT_EQ(open.StepTowards(27), Direction::Left);
  const int expected[] = {Direction::Right, Direction::Down, Direction::Right, Direction::Down};
  for (int e : expected) EXPECT_EQ(open.NextExit(), e);
  open.Reset();
  EXPECT_EQ(open.NextExit(), Direction::Right);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(closed.NextExit(), -1);
  EXPECT_FALSE(closed.IsSideOpen(Direction::Up));
  EXPECT_EQ(g->GetDistanceMaps().size(), 2u);
}

TEST_F(LevelObjects, BirthPointCountsWhoIsInsideAndEmitsMeanwhile) {
  CBirthPoint home(grid.get(), 21, "Home");
  home.Reset();
  aParticleSystem* ps = home.GetParticles();
  ASSERT_NE(ps, nullptr);
  EXPECT_FLOAT_EQ(ps->getX(), 15 + 30 + 200);
  CEnemy* a = reinterpret_cast<CEnemy*>(0x10);
  CEnemy* b = reinterpret_cast<CEnemy*>(0x20);
  home.Enter(a);
  home.Enter(a);
  home.Enter(b);
  EXPECT_EQ(home.GetInside().size(), 2u);
  EXPECT_TRUE(ps->isEmitting());
  home.Leave(a);
  EXPECT_TRUE(ps->isEmitting());
  home.Leave(b);
  EXPECT_FALSE(ps->isEmitting());
  home.Enter(a);
  home.Reset();
  EXPECT_TRUE(home.GetInside().empty());
  EXPECT_EQ(CBirthPoint(grid.get(), 21, "Bare").GetParticles(), nullptr);
}

TEST_F(LevelObjects, BirthPointStartsAtARandomFrame) {
  CBirthPoint home(grid.get(), 21, "Home");
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    GameSeed(seed);
    const int expected = GameRand() % 2;
    GameSeed(seed);
    home.Reset();
    m_render.sprites.clear();
    home.Draw();
    ASSERT_EQ(m_render.sprites.size(), 1u);
    EXPECT_FLOAT_EQ(m_render.sprites[0].srcX, 20 * expected) << seed;  // Idle: 2 frames of 20 × 20
  }
}

TEST_F(LevelObjects, PortalTakesTheHeroOnceAndLocksDuringTheTransit) {
  MakeHero(grid.get(), 22);
  CPortal portal(grid.get(), 22, 26, hero.get(), "portal0");
  portal.Reset();
  aParticleSystem* ps = portal.GetParticles();
  ASSERT_NE(ps, nullptr);
  aSound* sound = m_sounds->find("ruin");
  portal.Update(0.01f);
  EXPECT_EQ(hero->GetState(), CHero::Transit);
  EXPECT_FLOAT_EQ(portal.GetTimer(), 0.4f);  // the hero's grow time
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_FLOAT_EQ(ps->getX(), 22 % 20 * 30 + 15 + 200);

  // A walking hero at the entrance while the transit runs is not taken.
  WalkHero(22);
  portal.Update(0.1f);
  EXPECT_EQ(hero->GetState(), CHero::Walking);
  EXPECT_NEAR(portal.GetTimer(), 0.3f, 1e-6);
  // The particles travel from the entrance (timer 0.4) to the exit (timer 0).
  const float exitX = 6 * 30 + 15 + 200, entranceX = 2 * 30 + 15 + 200;
  EXPECT_NEAR(ps->getX(), exitX + (entranceX - exitX) * 0.75f, 1e-3);
  EXPECT_FLOAT_EQ(ps->getY(), 45);
  for (int i = 0; i < 10 && portal.GetTimer() > 0; ++i) {
    portal.Update(0.1f);
    EXPECT_EQ(hero->GetState(), CHero::Walking);
  }
  EXPECT_EQ(portal.GetTimer(), 0.0f);
  EXPECT_TRUE(ps->isEmitting());
  // The first update after the transit stops the particles; then the hero may go again.
  away();
  portal.Update(0.01f);
  EXPECT_FALSE(ps->isEmitting());
  hero->PlaceAtCell(22);
  portal.Update(0.01f);
  EXPECT_EQ(hero->GetState(), CHero::Transit);
  EXPECT_TRUE(ps->isEmitting());
}

TEST_F(LevelObjects, PortalIsOneWayAndNeedsTheHeroClose) {
  MakeHero(grid.get(), 26);
  CPortal portal(grid.get(), 22, 26, hero.get(), "portal0");
  portal.Reset();
  portal.Update(0.01f);
  EXPECT_EQ(hero->GetState(), CHero::Walking) << "the exit end takes nobody in";
  hero->SetPosition(2 * 30 + 15 + 8.5f, 45);  // the reach is 8
  portal.Update(0.01f);
  EXPECT_EQ(hero->GetState(), CHero::Walking);
  hero->SetPosition(2 * 30 + 15 + 8.0f, 45);
  portal.Update(0.01f);
  EXPECT_EQ(hero->GetState(), CHero::Transit);
}

TEST_F(LevelObjects, PortalDrawsGatesAtBothEndsAndTheEffectAtTheExit) {
  CPortal portal(grid.get(), 22, 26, nullptr, "portal0");
  portal.Reset();
  m_render.sprites.clear();
  portal.Draw();
  // The effect rests unplayed after a reset, yet is drawn on its frame; gates are Idle (no offset),
  // the effect is Short (offset 1,2).
  ASSERT_EQ(m_render.sprites.size(), 3u);
  EXPECT_FLOAT_EQ(m_render.sprites[0].x, 2 * 30 + 15 + 200);
  EXPECT_FLOAT_EQ(m_render.sprites[1].x, 6 * 30 + 15 + 200);
  EXPECT_FLOAT_EQ(m_render.sprites[2].x, 6 * 30 + 15 + 200 - 1);
  EXPECT_FLOAT_EQ(m_render.sprites[2].y, 45 - 2);
}
