// A loaded configuration with the level objects' records, a tileset with break rules, and a hero
// that can be made to walk, over the configuration tests' home fixture.
#pragma once

#include <memory>
#include <string>

#include "game/actors/c_hero.h"
#include "game/actors/c_levelstatus.h"
#include "game/config/config_fixture.h"
#include "game/level/c_grid.h"
#include "game/level/level_text.h"

namespace test {

class WorldFixture : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    std::string main = readFile(std::string(KORVANE_TEST_DATA_DIR) + "/game/config/basic/main.ini");
    const std::string appear = "AppearTime = 1.5";
    main.replace(main.find(appear), appear.size(), "AppearTime = 0.05");
    configFile("main.ini", main);
    // The level objects' sounds beside the tileset's.
    std::string properties, list;
    for (const char* name : {"ruin", "DoorOpen", "DoorClose", "SpikesRelease", "SpikesHide"}) {
      put(std::string("data/sounds/") + name + ".wav", makeWav(0.05));
      properties += std::string(name) + ".wav 0 1\n";
      list += std::string(name) + "\n";
    }
    put("data/sounds/properties.txt", properties);
    put("data/sounds/load.txt", list);
    m_sounds.reset();  // one registry at a time
    m_sounds = std::make_unique<aSoundManager>("gamedata:sounds", "gamedata:sounds/properties.txt", "gamedata:sounds");
    m_sounds->loadList("load.txt");
    // Frames: Blink 5 (0.125 s each, once), Short 2 (0.125 s, once), Idle 2 (looping).
    configFile("anim.ini",
               "[Standart]\nBlink = 3,2,5,0.125,0\nShort = 2,1,2,0.125,0\nIdle = 2,1,2,0.2,1\n"
               "[Extended]\nHero = 4,5,2,0.06,3,0.1,1\n[Offset]\nBlink = 4,6\nShort = 1,2\n");
    configFile("door.ini", "[Red]\nAnimOpen = Short\nAnimClose = Blink\nOpenMask = 5\n"
                           "[Blue]\nAnimOpen = Short\nAnimClose = Blink\nOpenMask = 2\n");
    configFile("button.ini", "[Red]\nAnim = Short\nPushTime.Easy = 3\nOpenMask = 5\n");
    configFile("spikes.ini", "[Spikes]\nAnim = Blink\nReleaseTime.Easy = 1\nHideTime.Easy = 2\n");
    // Glow emits until stopped, Sparkle bursts once per start.
    put("data/particles/Glow.psys", "max_particles 10\nemitter_life -1\nemit_per_sec 10\nparticle_life 1 1\n");
    configFile("particles.ini", "[Particles]\nSparkle = 8,4,16,16\nDust = 16,0,8,8\nGlow = 0,0,8,8\n");
    configFile("birthpoint.ini", "[Home]\nAnim = Idle\nParticle = Glow\n[Bare]\nAnim = Idle\n");
    configFile("portal.ini", "[portal0]\nAnim = Short\nDoor = Idle\nParticle = Glow\nSound = ruin\n");
    // Rules: tile 50 breaks into 51 from every side with edges on every side; tile 20 never
    // breaks from a side; tile 21 only from the left, with no edges.
    configFile("tileset.ini",
               "[Stone]\nParticleDust = Dust\nParticleFrag = Sparkle\nImage = Tiles\nRuinSound = ruin\n"
               "FragRect = 0,210,30,30\nHorOverlay = 52,53,54\nVerOverlay = 55,56,57\n"
               "#50 = 51,1111,1111\n#20 = 51,1111,0000\n#21 = 51,0000,1000\n#50 = 7,0000,0000\n");
    make(0);
  }

  // A hero standing walking and alive at the centre of cell.
  void MakeHero(CGrid* grid, int cell) {
    status = std::make_unique<CLevelStatus>(1);
    hero = std::make_unique<CHero>(grid, status.get());
    ASSERT_TRUE(hero->IsValid());
    WalkHero(cell);
  }
  void WalkHero(int cell) {
    hero->Reset(cell, 1);
    for (int i = 0; i < 20 && hero->GetState() != CHero::Walking; ++i) hero->Update(0.01f);
    ASSERT_EQ(hero->GetState(), CHero::Walking);
    hero->PlaceAtCell(cell);
  }

  void TearDown() override {
    hero.reset();
    status.reset();
    ConfigFixture::TearDown();
  }

  // Sample plays on the silent device since the last call.
  int plays() const {
    int n = 0;
    for (const auto& c : m_audio.calls) n += c.rfind("playSample", 0) == 0;
    return n;
  }

  std::unique_ptr<CLevelStatus> status;
  std::unique_ptr<CHero> hero;
};

}  // namespace test
