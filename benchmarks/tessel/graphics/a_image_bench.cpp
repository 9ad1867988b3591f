// Sprite frames through aImage draw against the same pictures submitted to SDL directly, on the
// software renderer: (a) 400 unrotated white 30 x 30 tiles, (b) 200 colour- and alpha-modulated
// unrotated sprites, (c) 100 rotated and scaled tinted sprites.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tessel/graphics/a_graphserver.h"
#include "tessel/graphics/a_image.h"
#include "tessel/base/a_picturedecoder.h"
#include "tessel/platform/sdl/a_sdlrenderdevice.h"

namespace {

struct Sprite {
  float x, y;
  std::uint32_t colour;
  float scale, rotation;
};

// The same deterministic scenes for both sides.
struct Scenes {
  std::vector<Sprite> tiles, modulated, rotated;
  Scenes() {
    for (int row = 0; row < 20; ++row)
      for (int col = 0; col < 20; ++col) tiles.push_back({200.0f + 30 * col, 30.0f * row, 0xFFFFFFFF, 1, 0});
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t range) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) % range;
    };
    for (int i = 0; i < 200; ++i) {
      const std::uint32_t alpha = 64 + next(192);
      modulated.push_back({float(next(770)), float(next(570)), alpha << 24 | next(0x1000000), 1, 0});
    }
    for (int i = 0; i < 100; ++i) {
      const float scale = 0.5f + next(150) / 100.0f;
      const float rotation = 0.01f + next(628) / 100.0f;
      rotated.push_back({float(30 + next(700)), float(30 + next(500)), 0xFF000000u | next(0x1000000), scale, rotation});
    }
  }
};

// One graphics server on the SDL device and one 30 x 30 picture with an alpha channel.
struct World {
  aGraphServer* server = nullptr;
  aImage image;
  aSdlRenderDevice* device = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  Scenes scenes;

  World() {
    server = new aGraphServer(800, 600, false, true);
    std::vector<std::uint32_t> px(30 * 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x)
        px[y * 30 + x] = (x == 0 || y == 0 || x == 29 || y == 29) ? 0x80404040u : 0xFF000000u | (x * 8) << 16 | y * 8;
    const std::string path = (std::filesystem::temp_directory_path() / "tessel_bench_tile.png").string();
    picture_writePng(path.c_str(), px.data(), 30, 30);
    image.create(path.c_str(), aFormat_A8R8G8B8, aFormat_A8R8G8B8);
    std::filesystem::remove(path);
    device = dynamic_cast<aSdlRenderDevice*>(&server->device());
    if (device && image.texture()) {
      renderer = device->sdlRenderer();
      texture = device->sdlTexture(image.texture()->texture());
      // One frame first, so that no case pays for the first touch of the buffers.
      server->beginFrame();
      server->endFrame();
    }
  }
};

World& world() {
  static World* w = new World();  // lives to the end of the process
  return *w;
}

bool ready(benchmark::State& state) {
  if (world().renderer && world().texture) return true;
  state.SkipWithError("no SDL renderer or texture");
  return false;
}

const Rect16 kRect{0, 0, 30, 30};

// --- Through the engine -------------------------------------------------------------------------

void engineFrame(benchmark::State& state, const std::vector<Sprite>& sprites, bool transformed) {
  if (!ready(state)) return;
  World& w = world();
  w.device->resetPathCounts();
  for (auto _ : state) {
    w.server->beginFrame();
    for (const Sprite& s : sprites) {
      if (transformed) {
        const aVec2 scale{s.scale, s.scale};
        w.image.draw(s.x, s.y, kRect, s.colour, &scale, s.rotation, nullptr);
      } else {
        w.image.draw(s.x, s.y, kRect, s.colour);
      }
    }
    w.device->flush();
  }
  const auto& counts = w.device->pathCounts();
  state.counters["copies"] = benchmark::Counter(double(counts.copies), benchmark::Counter::kAvgIterations);
  state.counters["geometry"] = benchmark::Counter(double(counts.geometry), benchmark::Counter::kAvgIterations);
}

void Engine_Tiles(benchmark::State& state) { engineFrame(state, world().scenes.tiles, false); }
void Engine_Modulated(benchmark::State& state) { engineFrame(state, world().scenes.modulated, false); }
void Engine_Rotated(benchmark::State& state) { engineFrame(state, world().scenes.rotated, true); }

// --- SDL directly -------------------------------------------------------------------------------

void rawClear(SDL_Renderer* r) {
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
}

void Raw_Tiles(benchmark::State& state) {
  if (!ready(state)) return;
  World& w = world();
  const SDL_Rect src{0, 0, 30, 30};
  for (auto _ : state) {
    rawClear(w.renderer);
    SDL_SetTextureBlendMode(w.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(w.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(w.texture, 255);
    for (const Sprite& s : w.scenes.tiles) {
      const SDL_FRect dst{s.x, s.y, 30, 30};
      SDL_RenderCopyF(w.renderer, w.texture, &src, &dst);
    }
    SDL_RenderFlush(w.renderer);
  }
}

void Raw_Modulated(benchmark::State& state) {
  if (!ready(state)) return;
  World& w = world();
  const SDL_Rect src{0, 0, 30, 30};
  for (auto _ : state) {
    rawClear(w.renderer);
    SDL_SetTextureBlendMode(w.texture, SDL_BLENDMODE_BLEND);
    for (const Sprite& s : w.scenes.modulated) {
      SDL_SetTextureColorMod(w.texture, (s.colour >> 16) & 0xFF, (s.colour >> 8) & 0xFF, s.colour & 0xFF);
      SDL_SetTextureAlphaMod(w.texture, s.colour >> 24);
      const SDL_FRect dst{s.x, s.y, 30, 30};
      SDL_RenderCopyF(w.renderer, w.texture, &src, &dst);
    }
    SDL_RenderFlush(w.renderer);
  }
}

// Rotated sprites two ways. The rotated copy is cheaper but does not give the exact corners'
// pixels (up to a pixel off, by angle and centre); geometry is the correct reference.
void Raw_Rotated_CopyEx(benchmark::State& state) {
  if (!ready(state)) return;
  World& w = world();
  const SDL_Rect src{0, 0, 30, 30};
  for (auto _ : state) {
    rawClear(w.renderer);
    SDL_SetTextureBlendMode(w.texture, SDL_BLENDMODE_BLEND);
    for (const Sprite& s : w.scenes.rotated) {
      SDL_SetTextureColorMod(w.texture, (s.colour >> 16) & 0xFF, (s.colour >> 8) & 0xFF, s.colour & 0xFF);
      SDL_SetTextureAlphaMod(w.texture, s.colour >> 24);
      const float size = 30 * s.scale;
      const SDL_FRect dst{s.x, s.y, size, size};
      const SDL_FPoint centre{size / 2, size / 2};
      SDL_RenderCopyExF(w.renderer, w.texture, &src, &dst, s.rotation * 57.2957795f, &centre, SDL_FLIP_NONE);
    }
    SDL_RenderFlush(w.renderer);
  }
}

void Raw_Rotated_Geometry(benchmark::State& state) {
  if (!ready(state)) return;
  World& w = world();
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  for (auto _ : state) {
    rawClear(w.renderer);
    SDL_SetTextureBlendMode(w.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(w.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(w.texture, 255);
    for (const Sprite& s : w.scenes.rotated) {
      const float size = 30 * s.scale, half = size / 2;
      const float c = std::cos(s.rotation), sn = std::sin(s.rotation);
      const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      const SDL_Color colour{std::uint8_t(s.colour >> 16), std::uint8_t(s.colour >> 8), std::uint8_t(s.colour),
                             std::uint8_t(s.colour >> 24)};
      SDL_Vertex v[4];
      for (int i = 0; i < 4; ++i) {
        const float dx = corners[i][0] * size - half, dy = corners[i][1] * size - half;
        v[i].position = {s.x + half + dx * c - dy * sn, s.y + half + dx * sn + dy * c};
        v[i].color = colour;
        v[i].tex_coord = {corners[i][0], corners[i][1]};
      }
      SDL_RenderGeometry(w.renderer, w.texture, v, 4, indices, 6);
    }
    SDL_RenderFlush(w.renderer);
  }
}

// What presenting adds to an engine frame: the back buffer copied into the window, then shown.
void Engine_Present(benchmark::State& state) {
  if (!ready(state)) return;
  for (auto _ : state) world().device->present();
}

}  // namespace

BENCHMARK(Engine_Tiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raw_Tiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(Engine_Modulated)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raw_Modulated)->Unit(benchmark::kMicrosecond);
BENCHMARK(Engine_Rotated)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raw_Rotated_CopyEx)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raw_Rotated_Geometry)->Unit(benchmark::kMicrosecond);
BENCHMARK(Engine_Present)->Unit(benchmark::kMicrosecond);
