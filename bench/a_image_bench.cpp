// One 800 x 600 frame of sprites drawn through aImage against the same pictures handed to SDL
// directly in the cheapest correct way, on the SDL software renderer into the back buffer:
//   tiles:   400 unrotated 30 x 30 tiles in white
//   tinted:  200 unrotated sprites, colour- or alpha-modulated
//   rotated: 100 rotated, scaled, tinted sprites (raw: geometry and SDL_RenderCopyExF, the
//            cheaper counts)
// Run: bash scripts/bench.sh   (or build/bench/bench/tessel_bench after building the target)
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tessel/graphics/a_image.h"
#include "tessel/graphics/a_picturedecoder.h"
#include "tessel/platform/sdl/a_sdlrenderdevice.h"
#include "tessel/platform/sdl/a_sdlwindowsystem.h"

namespace {

// Benchmarks time one frame per iteration, each drawing a fixed list of sprites either through
// aImage or by direct SDL calls. Both routes use the renderer and texture owned by a single Stage,
// and both sit inside the same begin and end calls, so the difference between them is the cost of
// the drawing route. Stage and Scenes are built on first use, before the timing loop starts, and a
// Stage that failed to set up makes the benchmark skip.
struct Sprite {
  float x, y;
  std::uint32_t colour;
  float rotation, scale;
};

// The scenes, built once from a fixed seed.
struct Scenes {
  std::vector<Sprite> tiles, tinted, rotated;
  Scenes() {
    // The grid covers x from 200 to 800 and y from 0 to 600: the last tile starts at 200 + 19 * 30
    // = 770.
    for (int row = 0; row < 20; ++row)
      for (int col = 0; col < 20; ++col) tiles.push_back({200.0f + col * 30, row * 30.0f, 0xFFFFFFFF, 0, 1});
    unsigned seed = 12345;
    // Returns 0 to n - 1 from the upper bits of a linear congruential step, whose low bits repeat
    // quickly. Braced initialisers evaluate left to right, so x, y and scale take their numbers in
    // a fixed order.
    auto next = [&seed](unsigned n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % n;
    };
    const std::uint32_t tints[] = {0x80FFFFFF, 0xFFFF8040, 0xC040FF80, 0xFF8080FF};
    // 770 and 570 are the frame size less one 30-pixel sprite, so no sprite crosses the edge.
    for (int i = 0; i < 200; ++i)
      tinted.push_back({static_cast<float>(next(770)), static_cast<float>(next(570)), tints[i % 4], 0, 1});
    for (int i = 0; i < 100; ++i)
      rotated.push_back({static_cast<float>(next(740)), static_cast<float>(next(540)), tints[i % 4], 0.1f * (i + 1),
                         1.0f + 0.01f * static_cast<float>(next(100))});
  }
};

class Stage {
 public:
  Stage() {
    // The last argument 0 keeps a value the caller has already set. These must run before the
    // window is created, since SDL reads them when it starts video and makes the renderer.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    aWindowDesc desc;
    desc.title = "bench";
    ok = ws.createWindow(desc) && device.create(ws.nativeWindow(), aPresentParams{});
    if (!ok) return;
    // image.create is given no device, so this one is registered before the picture is loaded.
    platform_setRenderDevice(&device);
    std::vector<std::uint32_t> px(30 * 30);
    // Checkerboard of four 15-pixel squares: top left and bottom right opaque, the other two with
    // alpha 0xC0, so blending has work to do.
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) px[y * 30 + x] = (x < 15) == (y < 15) ? 0xFFC08040 : 0xC04080C0;
    path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/tessel_bench_tile.png";
    picture_writePng(path.c_str(), px.data(), 30, 30);
    image.create(path.c_str(), aFormat_A8R8G8B8, aFormat_A8R8G8B8);
    ok = image.texture() && image.texture()->texture();
    if (ok) sdlTexture = device.sdlTexture(image.texture()->texture());
    ok = ok && sdlTexture;
  }
  ~Stage() {
    // Teardown reverses setup: the texture goes while its device still exists, and the device
    // before its window.
    image.release();
    platform_setRenderDevice(nullptr);
    device.destroy();
    ws.destroyWindow();
    std::remove(path.c_str());
  }
  void begin() {
    device.clear(0xFF000000);
    device.beginScene();
    device.beginSprites();
  }
  void end() {
    device.endSprites();
    device.endScene();
    // SDL may queue draw calls, so the flush brings the rasterising into the timed iteration.
    // Nothing is presented.
    device.flush();
  }

  bool ok = false;
  aSdlWindowSystem ws;
  aSdlRenderDevice device;
  aImage image;
  SDL_Texture* sdlTexture = nullptr;
  std::string path;
};

Stage& stage() {
  static Stage s;
  return s;
}
const Scenes& scenes() {
  static Scenes s;
  return s;
}

enum class Raw { Copy, Geometry, CopyEx };

void drawThroughImage(const std::vector<Sprite>& sprites) {
  const Rect16 rect{0, 0, 30, 30};
  for (const Sprite& s : sprites) {
    const aVec2 scale{s.scale, s.scale};
    // An unscaled sprite passes a null scale, so tiles and tinted sprites carry neither scale nor
    // rotation.
    stage().image.draw(s.x, s.y, rect, s.colour, s.scale != 1 ? &scale : nullptr, s.rotation);
  }
}

void drawRaw(const std::vector<Sprite>& sprites, Raw how) {
  SDL_Renderer* r = stage().device.sdlRenderer();
  SDL_Texture* t = stage().sdlTexture;
  const SDL_Rect src{0, 0, 30, 30};
  for (const Sprite& s : sprites) {
    // Colours are packed ARGB: 0xC040FF80 gives a = 0xC0, cr = 0x40, cg = 0xFF, cb = 0x80.
    const std::uint8_t a = s.colour >> 24, cr = (s.colour >> 16) & 0xFF, cg = (s.colour >> 8) & 0xFF,
                       cb = s.colour & 0xFF;
    const float size = 30 * s.scale;
    if (how == Raw::Geometry) {
      const float c = std::cos(s.rotation), sn = std::sin(s.rotation), half = size * 0.5f;
      const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      SDL_Vertex v[4];
      for (int i = 0; i < 4; ++i) {
        const float dx = corners[i][0] * size - half, dy = corners[i][1] * size - half;
        // Turns each corner about the sprite's centre. With size 30 and no rotation, corner 0 has
        // dx = -15 and lands back on s.x.
        v[i].position = {s.x + half + dx * c - dy * sn, s.y + half + dx * sn + dy * c};
        // SDL_RenderGeometry ignores the texture's colour and alpha modulation, so the tint
        // travels in the vertices.
        v[i].color = {cr, cg, cb, a};
        v[i].tex_coord = {corners[i][0], corners[i][1]};
      }
      static const int indices[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(r, t, v, 4, indices, 6);
      continue;
    }
    // Modulation stays on the texture between copies, so it is set for each sprite, white ones
    // included.
    SDL_SetTextureColorMod(t, cr, cg, cb);
    SDL_SetTextureAlphaMod(t, a);
    const SDL_FRect dst{std::floor(s.x), std::floor(s.y), size, size};
    if (how == Raw::CopyEx) {
      const SDL_FPoint centre{size * 0.5f, size * 0.5f};
      // SDL wants degrees, clockwise, and a centre relative to dst: 0.1 radians becomes about
      // 5.73.
      SDL_RenderCopyExF(r, t, &src, &dst, s.rotation * 180.0 / M_PI, &centre, SDL_FLIP_NONE);
    } else {
      SDL_RenderCopyF(r, t, &src, &dst);
    }
  }
}

const std::vector<Sprite>& scene(int which) {
  return which == 0 ? scenes().tiles : which == 1 ? scenes().tinted : scenes().rotated;
}

void BM_Image(benchmark::State& state) {
  if (!stage().ok) return state.SkipWithError("no SDL render device");
  const auto& sprites = scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    stage().begin();
    drawThroughImage(sprites);
    stage().end();
  }
}

void BM_Raw(benchmark::State& state) {
  if (!stage().ok) return state.SkipWithError("no SDL render device");
  const auto& sprites = scene(static_cast<int>(state.range(0)));
  const Raw how = static_cast<Raw>(state.range(1));
  for (auto _ : state) {
    stage().begin();
    drawRaw(sprites, how);
    stage().end();
  }
}

// range(0): 0 tiles, 1 tinted, 2 rotated.
BENCHMARK(BM_Image)->ArgName("scene")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
// The second argument is a Raw value that BM_Raw casts back. Copy cannot rotate, so it is paired
// only with scenes 0 and 1.
BENCHMARK(BM_Raw)
    ->ArgNames({"scene", "raw"})
    ->Args({0, static_cast<int>(Raw::Copy)})
    ->Args({1, static_cast<int>(Raw::Copy)})
    ->Args({2, static_cast<int>(Raw::Geometry)})
    ->Args({2, static_cast<int>(Raw::CopyEx)})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
