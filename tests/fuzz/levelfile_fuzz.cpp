// A level file of arbitrary bytes read by the game: every level of it created, reset, played for
// a few frames and drawn over a small configuration, on the null platform.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/config/c_config.h"
#include "game/level/c_levelfile.h"
#include "game/world/c_level.h"
#include "support/test_support.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/platform/null/a_nullaudiodevice.h"
#include "tessel/platform/null/a_nullrenderdevice.h"
#include "tessel/shell/a_entry.h"

namespace {

// Writes the input as easy.lev and plays the levels it yields through CLevel. The World is built
// on the first input: it lays out a home directory with a small set of configuration files, loads
// CConfig from them and stays for later runs. Each run replaces the level file, drops what CLevel
// shares, then creates, updates, draws and deletes one level at a time.
struct World {
  World() {
    platform_setRenderDevice(&device);
    platform_setAudioDevice(&audio);
    // The home directory is set before the file server is used, since the gamedata alias is
    // defined through home: and leads to data/ below it.
    app_setHomeDir(dir.path().c_str());
    files = new aFileServer();
    files->assign("gamedata", "home:data/");
    // Each pair is a file name and its text. Entries refer across files: Anim = Idle and Body =
    // Hero use names from anim.ini, so a rename there has to be carried through the others.
    const char* const configs[][2] = {
        {"main.ini",
         "[Hero]\nSpeed = 80\nGrowTime = 0.4\nAppearTime = 0.1\nAppearTurnNum = 1\nBonusSpeedMul = 1.5,2\n"
         "[Portal]\nEnterDistance = 8\n[Spikes]\nKillDistance = 12\n[Button]\nPushDistance = 9\n"
         "[Bonus]\nGrowTime = 0.3\nPickDistance = 6\nStartEatDistance = 20\nGasCellTime = 2\n"
         "[Enemy]\nKillDistance = 14\nEyesSpeed = 180\nTurnProbability = 35\n[Status]\nSlotNumber = 2\n"},
        {"anim.ini", "[Standart]\nIdle = 2,1,2,0.2,1\n[Extended]\nHero = 4,5,2,0.06,3,0.1,1\nGhostGray = 4,5,2,0.06,3,0.1,1\n"
                     "GhostFreeze = 4,5,2,0.06,3,0.1,1\n"},
        {"bonus.ini", "[Pellet]\nType = 1\nAnim = Idle\n[Cherry]\nType = 0\nAnim = Idle\n[Ruin]\nType = 9\n"
                      "ActionTime = 5\nAnim = Idle\n"},
        {"enemy.ini", "[Ghost]\nBody = Hero\n"},
        {"tileset.ini", "[Stone]\nImage = Tiles\nHorOverlay = 52,53,54\nVerOverlay = 55,56,57\n"
                        "FragRect = 0,210,30,30\n#50 = 51,1111,1111\n"},
        {"door.ini", "[Red]\nAnimOpen = Idle\nAnimClose = Idle\nOpenMask = 5\n"},
        {"button.ini", "[Red]\nAnim = Idle\nPushTime = 3\nOpenMask = 5\n"},
        {"spikes.ini", "[Spikes]\nAnim = Idle\nReleaseTime = 1\nHideTime = 2\n"},
        {"birthpoint.ini", "[Home]\nAnim = Idle\n"},
        {"portal.ini", "[portal0]\nAnim = Idle\nDoor = Idle\n[portal2]\nAnim = Idle\nDoor = Idle\n"},
        {"background.ini", "[Night]\nImage = night.jpg\n"},
    };
    std::filesystem::create_directories(dir.path() + "data/config");
    std::filesystem::create_directories(dir.path() + "data/levels");
    for (const auto& c : configs) test::writeFile(dir.path() + "data/config/" + c[0], c[1]);
    config = new CConfig();
    config->Load(0);
  }
  test::TempDir dir;
  aNullRenderDevice device;
  aNullAudioDevice audio;
  aFileServer* files = nullptr;  // kept for the whole run
  CConfig* config = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  test::writeFile(world.dir.path() + "data/levels/easy.lev", std::string(reinterpret_cast<const char*>(data), size));
  CLevel::ForgetShared();

  const CLevelFile* file = CLevelFile::Get(0);
  const int count = file ? file->GetLevelCount() : 0;
  // Past a few dozen levels the work only repeats itself.
  for (int k = 0; k <= count + 1 && k <= 40; ++k) {
    // Levels count from 1, so k = 0 and k = count + 1 ask for levels outside the file; three
    // levels give k from 0 to 4, and a null file still gives 0 and 1.
    CLevel* level = CLevel::Create(k, 0);
    if (!level) continue;
    level->Reset(true);
    for (int frame = 0; frame < 12; ++frame) {
      LevelInput input;
      // One bit at a time, 1, 2, 4 and 8 in turn, each three times over the 12 frames.
      input.flags = 1 << (frame % 4);
      level->Update(0.05f, true, input);
    }
    // The drawing that follows shows the level just after this second reset, not the state the
    // frames left.
    level->Reset(false);
    level->Draw();
    delete level;
  }
  // The shared background image must not outlive the texture registry at exit.
  CLevel::ForgetShared();
  return 0;
}
