// A full level (8 enemies, about 150 pellets, doors, buttons, spikes, portals, flee and gas
// running) updated at dt = 1/60 s, and that frame drawn on the software renderer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/actors/c_enemy.h"
#include "game/actors/c_hero.h"
#include "game/actors/c_levelstatus.h"
#include "game/actors/game_random.h"
#include "game/config/c_config.h"
#include "game/level/c_grid.h"
#include "game/world/c_level.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/files/a_localeserver.h"
#include "tessel/graphics/a_graphserver.h"
#include "tessel/graphics/a_imagemanager.h"
#include "tessel/graphics/a_particlesystem.h"
#include "tessel/gui/a_gui.h"
#include "tessel/platform/a_audiodevice.h"
#include "tessel/platform/a_renderdevice.h"
#include "tessel/platform/null/a_nullaudiodevice.h"
#include "tessel/platform/null/a_nullrenderdevice.h"
#include "tessel/shell/a_entry.h"

// The same small game world the actor tests play in (configuration, pictures, sounds).
#include "../../../tests/game/actors/actor_world_files.cpp"

namespace {

void put32(std::string& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::string& b, std::uint16_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>(v >> 8));
}
void putFloat(std::string& b, float f) {
  std::uint32_t v;
  std::memcpy(&v, &f, 4);
  put32(b, v);
}

// One level: horizontal corridors on the odd rows, links down columns 1, 5, 9, 13 and 17.
std::string levelFile() {
  const std::vector<std::vector<std::string>> tables = {
      {"Pellet", "Flee", "Gas", "Freeze", "Fruit"}, {"Ghost"}, {"Stone"}, {"Home"}, {"Night"}, {"Spikes"},
      {"Button"}, {"Gate"}};
  std::uint16_t tiles[400], objects[400];
  auto kind = [](int k, int index) { return std::uint16_t((index << 3) | k); };
  for (int i = 0; i < 400; ++i) {
    const int r = i / 20, c = i % 20;
    const bool inner = r > 0 && r < 19 && c > 0 && c < 19;
    const bool open = inner && (r % 2 == 1 || c % 4 == 1);
    tiles[i] = open ? 0x7FFF : std::uint16_t(0x8000 | (i % 47));
    objects[i] = open && i % 4 != 0 ? kind(2, 0) : 0;
  }
  objects[21] = kind(1, 1);      // hero, facing right
  objects[189] = kind(3, 0);     // birth point in the middle
  objects[61] = kind(4, 0);      // portal 0 → 1
  objects[317] = kind(4, 1);
  objects[157] = kind(4, 2);     // portal 2 → 3
  objects[221] = kind(4, 3);
  objects[45] = kind(7, 0);      // doors held by the button
  objects[53] = kind(7, 0);
  objects[69] = kind(6, 0);
  objects[109] = kind(5, 0);     // spikes
  objects[265] = kind(5, 0);
  objects[101] = kind(2, 1);     // flee, gas, freeze, fruit
  objects[137] = kind(2, 2);
  objects[293] = kind(2, 3);
  objects[341] = kind(2, 4);
  std::string rec;
  for (std::uint16_t t : tiles) put16(rec, t);
  for (std::uint16_t o : objects) put16(rec, o);
  put32(rec, 0);  // background Night
  put32(rec, 2);  // extra bonuses
  put32(rec, 4);
  put32(rec, 4);
  put32(rec, 8);
  for (int e = 0; e < 8; ++e) {
    put32(rec, 0);
    for (float v : {40.0f + e, 30.0f, 50.0f, 60.0f, 150.0f, 0.5f * e}) putFloat(rec, v);
  }
  std::string strings;
  for (const auto& t : tables) {
    put32(strings, std::uint32_t(t.size()));
    for (const std::string& n : t) strings += n + '\0';
  }
  std::string file;
  put32(file, 1);
  put32(file, std::uint32_t(8 + strings.size()));
  return file + strings + rec;
}

// The engine servers and the configuration over the test world, the level made and reset.
struct Game {
  explicit Game(bool sdl) {
    root = (std::filesystem::temp_directory_path() /
            ("korvane_level_bench_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
               .string() +
           "/";
    std::filesystem::create_directories(root + "levels");
    platform_setAudioDevice(&audio);
    platform_setRenderDevice(sdl ? nullptr : &nullDevice);
    app_setHomeDir(root.c_str());
    if (sdl) graphics = std::make_unique<aGraphServer>(800, 600, false, true);
    ok = actortest::WriteWorldFiles(root, actortest::DefaultSettings());
    std::ofstream(root + "levels/easy.lev", std::ios::binary) << levelFile();
    files = std::make_unique<aFileServer>();
    files->assign("gamedata", root.c_str());
    locale = std::make_unique<aLocaleServer>();
    locale->load((root + "default.txt").c_str());
    images = std::make_unique<aImageManager>((root + "images").c_str(), (root + "images/properties.txt").c_str(),
                                             (root + "images").c_str());
    images->loadList("load.txt");
    sounds = std::make_unique<aSoundManager>((root + "sounds").c_str(), (root + "sounds/properties.txt").c_str(),
                                             (root + "sounds").c_str());
    sounds->loadList("all.txt");
    fonts = std::make_unique<aGUI>((root + "fonts.gui").c_str(), images.get(), sounds.get());
    config = std::make_unique<CConfig>("gamedata:config/");
    config->Load(0);
    SetGameTimeSource([] { return 2024u; });
    aParticleSystem::seedRandom(3);
    level.reset(CLevel::Create(1, 0));
    if (!level) ok = false;
    if (ok) Restart();
  }
  ~Game() {
    level.reset();
    CLevel::ForgetShared();
    SetGameTimeSource({});
    config.reset();
    fonts.reset();
    sounds.reset();
    images.reset();
    locale.reset();
    files.reset();
    graphics.reset();
    platform_setRenderDevice(nullptr);
    platform_setAudioDevice(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  void Restart() {
    level->Reset(true);
    CLevelStatus* s = level->GetStatus();
    s->lives = s->livesShown = 3;
    frame = 0;
  }
  // One frame of play: the keys turn every half second, the effects are kept running.
  void Step() {
    static const int keys[4] = {Input_Right, Input_Down, Input_Left, Input_Up};
    LevelInput in;
    in.flags = keys[(frame / 30) % 4];
    CLevelStatus* s = level->GetStatus();
    if (s->FleeTimer() < 1.0f) s->Type(5).timer = 8.0f;
    if (s->GasTimer() < 1.0f) s->Type(6).timer = 8.0f;
    ++frame;
    const int result = level->Update(1.0f / 60.0f, true, in);
    if (result == 2) level->Reset(false);
    if (result == 1) {
      Restart();
      ++restarts;
    }
  }

  std::string root;
  bool ok = false;
  aNullAudioDevice audio;
  aNullRenderDevice nullDevice;
  std::unique_ptr<aGraphServer> graphics;
  std::unique_ptr<aFileServer> files;
  std::unique_ptr<aLocaleServer> locale;
  std::unique_ptr<aImageManager> images;
  std::unique_ptr<aSoundManager> sounds;
  std::unique_ptr<aGUI> fonts;
  std::unique_ptr<CConfig> config;
  std::unique_ptr<CLevel> level;
  int frame = 0;
  int restarts = 0;
};

void BM_LevelUpdate(benchmark::State& state) {
  Game game(false);
  if (!game.ok) {
    state.SkipWithError("the level could not be made");
    return;
  }
  // Warm up into play: enemies out, effects running.
  for (int i = 0; i < 180; ++i) game.Step();
  for (auto _ : state) game.Step();
  state.counters["enemies"] = static_cast<double>(game.level->GetEnemies().size());
  state.counters["bonuses"] = static_cast<double>(game.level->GetBonuses().size());
  state.counters["passes_per_frame"] = game.level->GetLastPassCount();
  int out = 0;
  for (const CEnemy* e : game.level->GetEnemies()) out += e->GetState() != CEnemy::Waiting;
  state.counters["enemies_out"] = out;
  state.counters["levels_restarted"] = game.restarts;
}
BENCHMARK(BM_LevelUpdate)->Unit(benchmark::kMicrosecond);

// The same frames without play: the status, particles and furniture alone (where the rest of
// the update time goes is the hero and the enemies).
void BM_LevelUpdateFurnitureOnly(benchmark::State& state) {
  Game game(false);
  if (!game.ok) {
    state.SkipWithError("the level could not be made");
    return;
  }
  for (int i = 0; i < 180; ++i) game.Step();
  for (auto _ : state) game.level->Update(1.0f / 60.0f, false, {});
}
BENCHMARK(BM_LevelUpdateFurnitureOnly)->Unit(benchmark::kMicrosecond);

void BM_LevelDraw(benchmark::State& state) {
  Game game(true);
  if (!game.ok) {
    state.SkipWithError("the level could not be made");
    return;
  }
  for (int i = 0; i < 180; ++i) game.Step();
  for (auto _ : state) {
    game.graphics->beginFrame();
    game.level->Draw();
    game.graphics->endFrame();
  }
}
BENCHMARK(BM_LevelDraw)->Unit(benchmark::kMillisecond);

// The frame bracket with the background and the 400 cells of the grid only: the share of the
// frame that the actors, particles and the panel add is the difference to the whole draw.
void BM_LevelDrawBackgroundAndGrid(benchmark::State& state) {
  Game game(true);
  if (!game.ok) {
    state.SkipWithError("the level could not be made");
    return;
  }
  for (int i = 0; i < 180; ++i) game.Step();
  for (auto _ : state) {
    game.graphics->beginFrame();
    CLevel::LoadedBackground().drawWhole(200, 0);
    game.level->GetGrid()->Draw();
    game.graphics->endFrame();
  }
}
BENCHMARK(BM_LevelDrawBackgroundAndGrid)->Unit(benchmark::kMillisecond);

}  // namespace
