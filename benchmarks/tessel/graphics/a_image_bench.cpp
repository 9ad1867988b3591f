// Whole sprite frames through aImage draw against the same pictures submitted to SDL directly, on
// the software renderer, the present included: (a) 400 unrotated white 30 x 30 tiles, (b) 200
// colour- and alpha-modulated unrotated sprites, (c) 100 rotated and scaled tinted sprites. Each
// raw baseline runs twice: into an XRGB target copied to the window (what the engine does) and
// straight into the window surface; each reads its frame back once and counts the pixels that
// differ from the engine's frame of the same scene ("differing_pixels").
//   bash scripts/bench.sh --benchmark_filter='^(Engine|Raw)_'
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tessel/base/a_picturedecoder.h"
#include "tessel/graphics/a_graphserver.h"
#include "tessel/graphics/a_image.h"
#include "tessel/platform/sdl/a_sdlplatform.h"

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

// One graphics server on the SDL platform and one 30 x 30 picture with an alpha channel.
struct World {
  aSdlPlatform* platform = new aSdlPlatform();
  aGraphServer* server = nullptr;
  SDL_Texture* rawTarget = nullptr;  // the raw baselines' own XRGB back buffer
  aImage image;
  aSdlRenderDevice* device = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  Scenes scenes;

  World() {
    platform_install(&platform->parts());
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
      rawTarget = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, 800, 600);
      if (rawTarget) SDL_SetTextureBlendMode(rawTarget, SDL_BLENDMODE_NONE);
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
  if (world().renderer && world().texture && world().rawTarget) return true;
  state.SkipWithError("no SDL renderer or texture");
  return false;
}

const Rect16 kRect{0, 0, 30, 30};

// --- Through the engine -------------------------------------------------------------------------

void engineDraw(World& w, const std::vector<Sprite>& sprites, bool transformed) {
  for (const Sprite& s : sprites) {
    if (transformed) {
      const aVec2 scale{s.scale, s.scale};
      w.image.draw(s.x, s.y, kRect, s.colour, &scale, s.rotation, nullptr);
    } else {
      w.image.draw(s.x, s.y, kRect, s.colour);
    }
  }
}

// The engine's frame of a scene as it reads back (the reference of the raw baselines).
std::vector<std::uint32_t> engineFramePixels(const std::vector<Sprite>& sprites, bool transformed) {
  World& w = world();
  w.server->beginFrame();
  engineDraw(w, sprites, transformed);
  w.server->endFrame();
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  w.device->readPixels(pixels, width, height);
  return pixels;
}

void engineFrame(benchmark::State& state, const std::vector<Sprite>& sprites, bool transformed) {
  if (!ready(state)) return;
  World& w = world();
  w.device->resetPathCounts();
  for (auto _ : state) {
    w.server->beginFrame();
    engineDraw(w, sprites, transformed);
    w.server->endFrame();  // the present included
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

const SDL_Rect kSrc{0, 0, 30, 30};

void rawTiles(World& w) {
  SDL_SetTextureBlendMode(w.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(w.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(w.texture, 255);
  for (const Sprite& s : w.scenes.tiles) {
    const SDL_FRect dst{s.x, s.y, 30, 30};
    SDL_RenderCopyF(w.renderer, w.texture, &kSrc, &dst);
  }
}

void rawModulated(World& w) {
  SDL_SetTextureBlendMode(w.texture, SDL_BLENDMODE_BLEND);
  for (const Sprite& s : w.scenes.modulated) {
    SDL_SetTextureColorMod(w.texture, (s.colour >> 16) & 0xFF, (s.colour >> 8) & 0xFF, s.colour & 0xFF);
    SDL_SetTextureAlphaMod(w.texture, s.colour >> 24);
    const SDL_FRect dst{s.x, s.y, 30, 30};
    SDL_RenderCopyF(w.renderer, w.texture, &kSrc, &dst);
  }
}

// Rotated sprites two ways. The rotated copy is cheaper but does not give the exact corners'
// pixels (up to a pixel off, by angle and centre); geometry is the correct reference.
void rawRotatedCopyEx(World& w) {
  SDL_SetTextureBlendMode(w.texture, SDL_BLENDMODE_BLEND);
  for (const Sprite& s : w.scenes.rotated) {
    SDL_SetTextureColorMod(w.texture, (s.colour >> 16) & 0xFF, (s.colour >> 8) & 0xFF, s.colour & 0xFF);
    SDL_SetTextureAlphaMod(w.texture, s.colour >> 24);
    const float size = 30 * s.scale;
    const SDL_FRect dst{s.x, s.y, size, size};
    const SDL_FPoint centre{size / 2, size / 2};
    SDL_RenderCopyExF(w.renderer, w.texture, &kSrc, &dst, s.rotation * 57.2957795f, &centre, SDL_FLIP_NONE);
  }
}

void rawRotatedGeometry(World& w) {
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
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
}

enum class Dest { Target, Window };

// One raw frame: clear, draw, (from the XRGB target: copy into the window), present. With
// `pixels`, the frame is read back before it leaves its buffer.
void rawFrame(World& w, void (*draw)(World&), Dest dest, std::vector<std::uint32_t>* pixels = nullptr) {
  SDL_SetRenderTarget(w.renderer, dest == Dest::Target ? w.rawTarget : nullptr);
  rawClear(w.renderer);
  draw(w);
  if (pixels) {
    pixels->assign(800 * 600, 0);
    SDL_RenderReadPixels(w.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->data(), 800 * 4);
    for (auto& p : *pixels) p |= 0xFF000000u;
  }
  if (dest == Dest::Target) {
    SDL_SetRenderTarget(w.renderer, nullptr);
    SDL_RenderCopy(w.renderer, w.rawTarget, nullptr, nullptr);
  }
  SDL_RenderPresent(w.renderer);
}

void rawCase(benchmark::State& state, void (*draw)(World&), const std::vector<Sprite>& scene, bool transformed,
             Dest dest) {
  if (!ready(state)) return;
  World& w = world();
  const std::vector<std::uint32_t> reference = engineFramePixels(scene, transformed);
  std::vector<std::uint32_t> pixels;
  rawFrame(w, draw, dest, &pixels);
  long differ = 0;
  for (std::size_t i = 0; i < pixels.size() && i < reference.size(); ++i) differ += pixels[i] != reference[i];
  if (reference.size() != pixels.size()) differ = -1;
  for (auto _ : state) rawFrame(w, draw, dest);
  state.counters["differing_pixels"] = double(differ);
  // The engine's device presents once more to take its own target back.
  w.device->present();
}

void Raw_Tiles(benchmark::State& state, Dest dest) { rawCase(state, rawTiles, world().scenes.tiles, false, dest); }
void Raw_Modulated(benchmark::State& state, Dest dest) {
  rawCase(state, rawModulated, world().scenes.modulated, false, dest);
}
void Raw_Rotated_CopyEx(benchmark::State& state, Dest dest) {
  rawCase(state, rawRotatedCopyEx, world().scenes.rotated, true, dest);
}
void Raw_Rotated_Geometry(benchmark::State& state, Dest dest) {
  rawCase(state, rawRotatedGeometry, world().scenes.rotated, true, dest);
}

// What presenting adds to an engine frame: the back buffer copied into the window, then shown.
void Engine_Present(benchmark::State& state) {
  if (!ready(state)) return;
  for (auto _ : state) world().device->present();
}

}  // namespace

BENCHMARK(Engine_Tiles)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Raw_Tiles, xrgb_target, Dest::Target)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Raw_Tiles, window, Dest::Window)->Unit(benchmark::kMicrosecond);
BENCHMARK(Engine_Modulated)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Raw_Modulated, xrgb_target, Dest::Target)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Raw_Modulated, window, Dest::Window)->Unit(benchmark::kMicrosecond);
BENCHMARK(Engine_Rotated)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Raw_Rotated_CopyEx, xrgb_target, Dest::Target)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Raw_Rotated_CopyEx, window, Dest::Window)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Raw_Rotated_Geometry, xrgb_target, Dest::Target)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Raw_Rotated_Geometry, window, Dest::Window)->Unit(benchmark::kMicrosecond);
BENCHMARK(Engine_Present)->Unit(benchmark::kMicrosecond);
