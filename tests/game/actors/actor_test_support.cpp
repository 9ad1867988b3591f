// The test world of the actor and level tests.
#include "game/actors/actor_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "game/actors/actor_world_files.h"
#include "game/config/c_config.h"
#include "game/level/c_levelfile.h"
#include "game/world/c_level.h"
#include "levelc.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/files/a_localeserver.h"
#include "tessel/graphics/a_graphserver.h"
#include "tessel/graphics/a_imagemanager.h"
#include "tessel/gui/a_gui.h"
#include "tessel/platform/a_audiodevice.h"
#include "tessel/platform/a_renderdevice.h"
#include "tessel/shell/a_entry.h"

namespace actortest {

// Builds a small playable game in a temporary directory and takes it down again. The constructor
// sets the platform devices, writes the world's files and then creates the servers that load them,
// with the configuration last; the destructor releases them in the opposite order. Level text
// passes from Level through the compiler in WriteLevels into easy.lev, from which MakeLevel gets a
// reset CLevel. CLevel::ForgetShared runs at both ends of a World's life and after each new level
// file, so that nothing CLevel shares outlives the data it came from.
std::vector<std::string> Field(const std::vector<std::string>& rows) {
  std::vector<std::string> out;
  for (std::size_t r = 0; r < 20; ++r) {
    std::string row = r < rows.size() ? rows[r] : std::string();
    // A missing row starts out empty and is padded like a short one, while a row of 25 characters
    // loses its last 5. Rows past the twentieth are dropped.
    if (row.size() < 20) row += std::string(20 - row.size(), '#');
    out.push_back(row.substr(0, 20));
  }
  return out;
}

std::string World::Level(const std::vector<std::string>& rows, const std::string& extra) {
  std::string text = "level test\nwalls 0\n" + extra;
  // Without this newline an extra line such as an enemy definition would run into "map" and spoil
  // both.
  if (!extra.empty() && extra.back() != '\n') text += "\n";
  text += "map\n";
  for (const std::string& r : Field(rows)) text += r + "\n";
  return text;
}

World::World(const Settings& overrides, bool sdlDevice) {
  platform_setAudioDevice(&audio);
  if (sdlDevice) {
    // Pictures come from the SDL software renderer; tests otherwise run on the null platform.
    sdl = std::make_unique<aSdlPlatform>();
    install = std::make_unique<aPlatformInstall>(sdl->parts());
    platform_setRenderDevice(nullptr);
  } else {
    platform_setRenderDevice(&nullDevice);
  }
  app_setHomeDir(dir.path().c_str());
  if (sdlDevice) {
    graphics = std::make_unique<aGraphServer>(800, 600, false, true);
    graphics->clearColour = 0xFF000000;
  }
  files = std::make_unique<aFileServer>();
  std::string root = dir.path();
  files->assign("gamedata", root.c_str());
  settings = DefaultSettings();
  // Merged before the files are written, because main.ini is produced from the result; a test
  // names only the keys it changes.
  for (const auto& kv : overrides) settings[kv.first] = kv.second;
  // A fatal assertion cannot be used in a constructor, so the failure is recorded and construction
  // goes on.
  if (!WriteWorldFiles(dir.path(), settings)) ADD_FAILURE() << "the world files could not be written";

  locale = std::make_unique<aLocaleServer>();
  locale->load(dir.file("default.txt").c_str());
  images = std::make_unique<aImageManager>((root + "images").c_str(), dir.file("images/properties.txt").c_str(),
                                           (root + "images").c_str());
  images->loadList("load.txt");
  sounds = std::make_unique<aSoundManager>((root + "sounds").c_str(), dir.file("sounds/properties.txt").c_str(),
                                           (root + "sounds").c_str());
  sounds->loadList("all.txt");
  fonts = std::make_unique<aGUI>(dir.file("fonts.gui").c_str(), images.get(), sounds.get());
  config = std::make_unique<CConfig>("gamedata:config/");
  config->Load(0);
  CLevel::ForgetShared();
}

World::~World() {
  // Released by hand because the device pointers held by the platform must be cleared after the
  // servers are gone but before the members audio and nullDevice are destroyed.
  CLevel::ForgetShared();
  config.reset();
  fonts.reset();
  sounds.reset();
  images.reset();
  locale.reset();
  files.reset();
  graphics.reset();
  platform_setRenderDevice(nullptr);
  platform_setAudioDevice(nullptr);
  install.reset();
  sdl.reset();
}

std::vector<std::uint32_t> World::Render(CLevel& level) {
  std::vector<std::uint32_t> pixels;
  if (!graphics) {
    ADD_FAILURE() << "Render needs the SDL device";
    return pixels;
  }
  graphics->beginFrame();
  level.Draw();
  graphics->endFrame();
  int width = 0, height = 0;
  // These checks are not fatal: the pixels are returned even when the size is wrong.
  EXPECT_TRUE(graphics->device().readPixels(pixels, width, height));
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  return pixels;
}

void World::Reconfigure(const Settings& overrides) {
  // Overrides pile up in settings, so a second call keeps what the first one changed.
  for (const auto& kv : overrides) settings[kv.first] = kv.second;
  WriteMainIni(dir.path(), settings);
  config->Load(0);
}

void World::WriteLevels(const std::string& levelsText) {
  levelc::SetSource set;
  std::vector<levelc::Problem> problems;
  const bool ok = levelc::Parse(std::string(LevelLegend()) + levelsText, &set, &problems);
  std::string report;
  for (const auto& p : problems) report += p.Text("test") + "\n";
  // Leaves only this function, before easy.lev is written; MakeLevel still continues with its next
  // line.
  ASSERT_TRUE(ok) << report;
  const std::vector<unsigned char> bytes = levelc::Compile(set);
  test::writeFile(dir.file("levels/easy.lev"), std::string(bytes.begin(), bytes.end()));
  CLevel::ForgetShared();
}

std::unique_ptr<CLevel> World::MakeLevel(const std::string& levelText) {
  WriteLevels(levelText);
  std::unique_ptr<CLevel> level(CLevel::Create(1, 0));
  // A null level is handed on as it is, so the caller has to test for it.
  if (level) level->Reset(true);
  return level;
}

}  // namespace actortest
