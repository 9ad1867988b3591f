// A 1000-particle system per frame: its update, and its draw against the same quads handed
// straight to SDL_RenderGeometry with the same blend mode. The raw draw is read back once and
// compared with the engine's ("differing_pixels" must be 0); the frame cases add the clear and
// the present, the raw ones into an XRGB target copied to the window or into the window surface.
//   bash scripts/bench.sh --benchmark_filter='^BM_'
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tessel/base/a_picturedecoder.h"
#include "tessel/graphics/a_image.h"
#include "tessel/graphics/a_particlesystem.h"
#include "tessel/platform/null/a_nullplatform.h"
#include "tessel/platform/sdl/a_sdlplatform.h"

namespace {

// Endless emitter that keeps 1000 particles alive: 1000 per second, each living 1 s or more.
aParticleParams thousand() {
  aParticleParams p;
  p.maxParticles = 1000;
  p.emitterLife = -1;
  p.emitPerSec = 1000;
  p.emitterSizeX = 0;
  p.emitterSizeY = 40;
  p.spread = {0, 6.2831853f};
  p.particleLife = {5, 6};
  p.gravity = {1, 2};
  p.wind = {-1, 1};
  p.radialAcc = {0.5f, 1};
  p.tangentialAcc = {-1, 1};
  p.velocity = {0.2f, 1};
  p.spin = {0, 6, 1};
  p.size = {0.5f, 1.5f, 1};
  p.colourStart = {1, 0.8f, 0.3f, 1};
  p.colourEnd = {1, 0.2f, 0, 0};
  p.colourVar = 0.5f;
  p.alphaVar = 0.2f;
  return p;
}

// Fills the system to capacity.
void fill(aParticleSystem& s) {
  s.startAt(400, 300);
  for (int i = 0; i < 100 && s.getLiveCount() < 1000; ++i) s.update(0.02f);
  // Burst the rest in: update emits by the clock, so top up directly.
  while (s.getLiveCount() < 1000) s.update(0.1f);
}

void BM_ParticleUpdate1000(benchmark::State& state) {
  aParticleSystem::seedRandom(5);
  aParticleSystem s(thousand());
  fill(s);
  for (auto _ : state) {
    s.update(0.0001f);  // small steps: the particles live on, nothing is emitted
    benchmark::DoNotOptimize(s.getLiveCount());
  }
  state.counters["particles"] = s.getLiveCount();
}
BENCHMARK(BM_ParticleUpdate1000)->Unit(benchmark::kMicrosecond);

// A headless window on the SDL platform, a spark texture and a full system.
struct Scene {
  aSdlPlatform platform;
  aPlatformInstall install{platform.parts()};
  aSdlWindowSystem& windows = platform.window;
  aSdlRenderDevice& device = platform.render;
  aImage spark;
  aParticleSystem system{thousand()};
  bool ok = false;

  Scene() {
    aWindowDesc desc;
    desc.title = "particles bench";
    if (!windows.createWindow(desc) || !device.create(windows.nativeWindow(), aPresentParams{})) return;
    std::vector<std::uint32_t> px(16 * 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const float d = std::hypot(x - 7.5f, y - 7.5f) / 8.0f;
        px[y * 16 + x] = (std::uint32_t(d >= 1 ? 0 : 255 * (1 - d)) << 24) | 0xFFFFFF;
      }
    const std::string file = "/tmp/tessel_bench_spark.png";
    picture_writePng(file.c_str(), px.data(), 16, 16);
    spark.create(file.c_str(), aFormat_A8R8G8B8, aFormat_A8R8G8B8);
    std::remove(file.c_str());
    aParticleSystem::seedRandom(5);
    fill(system);
    system.setTexture(&spark);
    device.clear(0xFF000000);
    device.beginScene();
    ok = system.getLiveCount() == 1000 && !spark.isEmpty();
  }
  ~Scene() {
    device.endScene();
    spark.release();
    device.destroy();
    windows.destroyWindow();
  }

  std::vector<std::uint32_t> read() {
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    device.readPixels(pixels, w, h);
    return pixels;
  }
};

void BM_ParticleDraw1000(benchmark::State& state) {
  Scene scene;
  if (!scene.ok) {
    state.SkipWithError("no SDL render device");
    return;
  }
  for (auto _ : state) {
    scene.system.draw();
    scene.device.flush();  // rasterise now, inside the timing
  }
}
BENCHMARK(BM_ParticleDraw1000)->Unit(benchmark::kMicrosecond);

void BM_ParticleUpdateAndDraw1000(benchmark::State& state) {
  Scene scene;
  if (!scene.ok) {
    state.SkipWithError("no SDL render device");
    return;
  }
  for (auto _ : state) {
    scene.system.update(0.0001f);
    scene.system.draw();
    scene.device.flush();
  }
}
BENCHMARK(BM_ParticleUpdateAndDraw1000)->Unit(benchmark::kMicrosecond);

// The same 1000 quads (the vertices of one draw of the system) in SDL's own vertex format, with
// the same texture and the blend mode the system draws with.
struct RawQuads {
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;

  explicit RawQuads(Scene& scene) : verts(4000), indices(6000) {
    scene.system.draw();
    scene.device.flush();
    const std::vector<aVertex>& v = scene.system.getVertices();
    for (int i = 0; i < 4000; ++i) {
      const std::uint32_t d = v[i].diffuse;
      verts[i] = SDL_Vertex{{v[i].x, v[i].y},
                            {std::uint8_t(d >> 16), std::uint8_t(d >> 8), std::uint8_t(d), std::uint8_t(d >> 24)},
                            {v[i].u, v[i].v}};
    }
    for (int q = 0; q < 1000; ++q) {
      const int b = q * 4, k = q * 6;
      indices[k] = b, indices[k + 1] = b + 1, indices[k + 2] = b + 2;
      indices[k + 3] = b + 1, indices[k + 4] = b + 2, indices[k + 5] = b + 3;
    }
    renderer = scene.device.sdlRenderer();
    texture = scene.device.sdlTexture(scene.spark.texture()->texture());
  }
};

// The pixels of one engine draw and of one raw draw over the same cleared buffer, compared.
long differingPixels(Scene& scene, RawQuads& raw, SDL_BlendMode blend) {
  scene.device.clear(0xFF000000);
  scene.system.draw();
  scene.device.flush();
  const std::vector<std::uint32_t> engine = scene.read();
  scene.device.clear(0xFF000000);
  SDL_SetTextureBlendMode(raw.texture, blend);
  SDL_RenderGeometry(raw.renderer, raw.texture, raw.verts.data(), 4000, raw.indices.data(), 6000);
  SDL_RenderFlush(raw.renderer);
  const std::vector<std::uint32_t> direct = scene.read();
  if (engine.size() != direct.size() || engine.empty()) return -1;
  long n = 0;
  for (std::size_t i = 0; i < engine.size(); ++i) n += engine[i] != direct[i];
  return n;
}

SDL_BlendMode systemBlend(const Scene& scene) {
  return scene.system.getParams().blendMode == 1 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

void BM_RawRenderGeometry1000(benchmark::State& state) {
  Scene scene;
  if (!scene.ok) {
    state.SkipWithError("no SDL render device");
    return;
  }
  RawQuads raw(scene);
  const SDL_BlendMode blend = systemBlend(scene);
  const long differ = differingPixels(scene, raw, blend);
  if (differ != 0) {
    state.SkipWithError(("the baseline draws other pixels: " + std::to_string(differ)).c_str());
    return;
  }
  SDL_SetTextureBlendMode(raw.texture, blend);
  for (auto _ : state) {
    SDL_RenderGeometry(raw.renderer, raw.texture, raw.verts.data(), 4000, raw.indices.data(), 6000);
    SDL_RenderFlush(raw.renderer);
  }
  state.counters["differing_pixels"] = double(differ);
}
BENCHMARK(BM_RawRenderGeometry1000)->Unit(benchmark::kMicrosecond);

// Whole frames: clear, the 1000 particles, present.
void BM_ParticleFrame1000(benchmark::State& state) {
  Scene scene;
  if (!scene.ok) {
    state.SkipWithError("no SDL render device");
    return;
  }
  for (auto _ : state) {
    scene.device.clear(0xFF000000);
    scene.system.draw();
    scene.device.present();
  }
}
BENCHMARK(BM_ParticleFrame1000)->Unit(benchmark::kMicrosecond);

void rawParticleFrame(benchmark::State& state, bool intoTarget) {
  Scene scene;
  if (!scene.ok) {
    state.SkipWithError("no SDL render device");
    return;
  }
  RawQuads raw(scene);
  const SDL_BlendMode blend = systemBlend(scene);
  if (differingPixels(scene, raw, blend) != 0) {
    state.SkipWithError("the baseline draws other pixels");
    return;
  }
  SDL_Texture* target = SDL_CreateTexture(raw.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, 800, 600);
  if (!target) {
    state.SkipWithError("no raw target");
    return;
  }
  SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
  SDL_SetTextureBlendMode(raw.texture, blend);
  for (auto _ : state) {
    SDL_SetRenderTarget(raw.renderer, intoTarget ? target : nullptr);
    SDL_SetRenderDrawColor(raw.renderer, 0, 0, 0, 255);
    SDL_RenderClear(raw.renderer);
    SDL_RenderGeometry(raw.renderer, raw.texture, raw.verts.data(), 4000, raw.indices.data(), 6000);
    if (intoTarget) {
      SDL_SetRenderTarget(raw.renderer, nullptr);
      SDL_RenderCopy(raw.renderer, target, nullptr, nullptr);
    }
    SDL_RenderPresent(raw.renderer);
  }
  SDL_DestroyTexture(target);
  scene.device.present();  // the device takes its own target back
}
void BM_RawParticleFrame1000_XrgbTarget(benchmark::State& state) { rawParticleFrame(state, true); }
void BM_RawParticleFrame1000_Window(benchmark::State& state) { rawParticleFrame(state, false); }
BENCHMARK(BM_RawParticleFrame1000_XrgbTarget)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawParticleFrame1000_Window)->Unit(benchmark::kMicrosecond);

// The engine's own share of a draw: the vertices of 1000 particles, handed to a device that
// drops them.
class DroppingDevice : public aNullRenderDevice {
 public:
  void setBlendMode(int) override {}
  bool drawIndexedTriangles(aTextureId, const aVertex* vertices, int, const std::uint16_t*, int) override {
    benchmark::DoNotOptimize(vertices);
    return true;
  }
};

void BM_ParticleDrawVerticesOnly1000(benchmark::State& state) {
  DroppingDevice device;
  aNullPlatform platform(&device);
  aPlatformInstall install(platform.parts());
  {
    std::vector<std::uint32_t> px(4, 0xFFFFFFFF);
    const std::string file = "/tmp/tessel_bench_dot.png";
    picture_writePng(file.c_str(), px.data(), 2, 2);
    aImage dot(file.c_str(), aFormat_A8R8G8B8, aFormat_A8R8G8B8);
    std::remove(file.c_str());
    aParticleSystem::seedRandom(5);
    aParticleSystem system(thousand());
    fill(system);
    system.setTexture(&dot);
    for (auto _ : state) system.draw();
    state.counters["particles"] = system.getLiveCount();
  }
}
BENCHMARK(BM_ParticleDrawVerticesOnly1000)->Unit(benchmark::kMicrosecond);

}  // namespace
