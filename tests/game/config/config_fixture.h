// A home directory holding a copy of a configuration fixture, with the image and sound registries
// and the locale strings the configuration resolves its names against.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/config/c_config.h"
#include "support/audio_data.h"
#include "support/render_fixture.h"
#include "support/test_support.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/files/a_localeserver.h"
#include "tessel/files/home_fixture.h"
#include "tessel/graphics/a_imagemanager.h"
#include "tessel/platform/null/a_nullaudiodevice.h"
#include "tessel/platform/null/a_nullrenderdevice.h"

namespace test {

class ConfigFixture : public HomeFixture {
 protected:
  struct Picture {
    const char* name;
    int width, height;
  };

  void SetUp() override {
    HomeFixture::SetUp();
    platform_setRenderDevice(&m_render);
    platform_setAudioDevice(&m_audio);
    useFixture("basic");

    const Picture pictures[] = {{"Alphabet", 99, 60}, {"Idle", 40, 20},   {"Blink", 30, 20},     {"Short", 20, 10},
                                {"Flat", 20, 10},     {"Walker", 40, 50}, {"Particles", 64, 32}, {"Tiles", 300, 300}};
    std::string properties, list;
    for (const Picture& p : pictures) {
      put(std::string("data/images/") + p.name + ".png",
          pngBytes(std::vector<std::uint32_t>(static_cast<std::size_t>(p.width * p.height), 0xFFFFFFFF), p.width,
                   p.height));
      properties += std::string(p.name) + ".png 8888 8888\n";
      list += std::string(p.name) + "\n";
    }
    put("data/images/properties.txt", properties);
    put("data/images/load.txt", list);
    m_images = std::make_unique<aImageManager>("gamedata:images", "gamedata:images/properties.txt", "gamedata:images");
    m_images->loadList("load.txt");

    put("data/sounds/ruin.wav", makeWav(0.05));
    put("data/sounds/properties.txt", "ruin.wav 0 1\n");
    put("data/sounds/load.txt", "ruin\n");
    m_sounds = std::make_unique<aSoundManager>("gamedata:sounds", "gamedata:sounds/properties.txt", "gamedata:sounds");
    m_sounds->loadList("load.txt");

    m_locale = std::make_unique<aLocaleServer>();
    m_locale->load("gamedata:config/locale.txt");

    put("data/particles/Sparkle.psys", "max_particles 7\nemit_per_sec 100\nparticle_life 5 5\nsize 4 4 0\n");
    log.clear();
  }

  void TearDown() override {
    config.reset();
    m_locale.reset();
    m_sounds.reset();
    m_images.reset();
    platform_setAudioDevice(nullptr);
    platform_setRenderDevice(nullptr);
    HomeFixture::TearDown();
  }

  // Replaces data/config/ with a copy of tests/data/game/config/<name>/.
  void useFixture(const std::string& name) {
    const std::filesystem::path target(m_home + "data/config");
    std::filesystem::remove_all(target);
    std::filesystem::create_directories(target);
    std::filesystem::copy(std::string(KORVANE_TEST_DATA_DIR) + "/game/config/" + name, target,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  // Puts one configuration file over the fixture's.
  void configFile(const std::string& file, const std::string& text) { put("data/config/" + file, text); }
  // Copies one file of another fixture over the current one.
  void configFileFrom(const std::string& fixture, const std::string& file) {
    configFile(file, readFile(std::string(KORVANE_TEST_DATA_DIR) + "/game/config/" + fixture + "/" + file));
  }

  CConfig& make() {
    config.reset();
    config = std::make_unique<CConfig>();
    return *config;
  }
  CConfig& make(int difficulty) {
    make().Load(difficulty);
    return *config;
  }

  LogCapture log;
  aNullRenderDevice m_render;
  aNullAudioDevice m_audio;
  std::unique_ptr<aImageManager> m_images;
  std::unique_ptr<aSoundManager> m_sounds;
  std::unique_ptr<aLocaleServer> m_locale;
  std::unique_ptr<CConfig> config;
};

// Frame rectangles as (x, y, w, h) quadruples, easy to compare and print.
inline std::vector<std::vector<int>> frameRects(const aFrameSet& anim) {
  std::vector<std::vector<int>> out;
  for (std::uint16_t i = 0; i < anim.frameCount(); ++i) {
    const Rect16& r = anim.frame(i)->rect;
    out.push_back({r.x, r.y, r.width, r.height});
  }
  return out;
}

// Frame numbers of a grid of w x h cells, columns wide; -1 for a rectangle of another size.
inline std::vector<int> frameNumbers(const aFrameSet& anim, int w, int h, int columns) {
  std::vector<int> out;
  for (const auto& r : frameRects(anim)) out.push_back(r[2] == w && r[3] == h ? (r[1] / h) * columns + r[0] / w : -1);
  return out;
}

}  // namespace test
