// A small game world for the actor and level tests: configuration files, pictures, sounds and
// level files written to a temporary directory, the engine servers the actors look things up in,
// and levels compiled from a few lines of map text.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/actors/actor_world_files.h"
#include "support/test_support.h"
#include "tessel/platform/null/a_nullaudiodevice.h"
#include "tessel/platform/sdl/a_sdlplatform.h"
#include "tessel/platform/null/a_nullrenderdevice.h"

class CConfig;
class CLevel;
class aFileServer;
class aGraphServer;
class aGUI;
class aImageManager;
class aLocaleServer;
class aSoundManager;

namespace actortest {

class World {
 public:
  // sdlDevice: the SDL software renderer under an 800 x 600 graphics server (for pictures);
  // otherwise the recording null device.
  explicit World(const Settings& overrides = {}, bool sdlDevice = false);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Rewrites main.ini with more overrides and reloads the configuration.
  void Reconfigure(const Settings& overrides);
  // Compiles the level source (the common header is put before it) into easy.lev; fails the
  // test on a syntax problem. The checks of the compiler are not run, so tests may build levels
  // the validator would refuse.
  void WriteLevels(const std::string& levelsText);
  // WriteLevels of one level, then CLevel::Create(1, 0) and a full reset.
  std::unique_ptr<CLevel> MakeLevel(const std::string& levelText);

  // A level block: the title line, the map rows (20 of 20 characters), then extra lines.
  static std::string Level(const std::vector<std::string>& rows, const std::string& extra = "");
  // One frame drawn by the level through the graphics server; the back buffer's pixels.
  std::vector<std::uint32_t> Render(CLevel& level);

  std::unique_ptr<aSdlPlatform> sdl;  // with the SDL device only
  std::unique_ptr<aPlatformInstall> install;
  aNullAudioDevice audio;
  aNullRenderDevice nullDevice;
  test::TempDir dir;
  std::unique_ptr<aGraphServer> graphics;  // with the SDL device only
  std::unique_ptr<aFileServer> files;
  std::unique_ptr<aLocaleServer> locale;
  std::unique_ptr<aImageManager> images;
  std::unique_ptr<aSoundManager> sounds;
  std::unique_ptr<aGUI> fonts;
  std::unique_ptr<CConfig> config;
  Settings settings;
};

// Fixed dt used by the frame loops of the tests.
constexpr float kFrame = 1.0f / 60.0f;

// The map of a closed 20 x 20 field: every row given is padded to 20 with walls, missing rows
// are walls.
std::vector<std::string> Field(const std::vector<std::string>& rows);

}  // namespace actortest
