// The render device on SDL2's SDL_Renderer (and SDL2_ttf for the text font).
//
// Drawing goes into an 800 x 600 (back-buffer sized) target texture; present copies it to the
// window with SDL's logical-size letterbox, so full screen is the desktop-sized window and the
// back buffer, its read-back and screenshots stay exact in every presentation.
// Each sprite takes the cheapest SDL call that gives its pixels: SDL_RenderCopyF with colour and
// alpha modulation when it is not rotated (nor flipped, nor cut at fractional texels), geometry
// otherwise.
// SDL's render-device and render-targets reset events make the device report NotReset; reset()
// then rebuilds what was lost (all textures are kept in memory and recreated behind their ids).
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <list>
#include <string>
#include <vector>

#include "tessel/platform/a_renderdevice.h"

class aSdlRenderDevice : public aRenderDevice {
 public:
  aSdlRenderDevice();
  ~aSdlRenderDevice() override;

  bool getDesktopMode(aDisplayMode& mode) override;
  // The display's own modes, plus the back-buffer sizes the letterbox presents at the desktop
  // rate in 16 and 32 bits (no display mode is ever switched).
  std::vector<aDisplayMode> enumerateModes() override;
  bool getCaps(aDeviceCaps& caps) override;

  bool create(void* nativeWindow, const aPresentParams& params) override;
  void destroy() override;
  aCooperativeLevel testCooperativeLevel() override;
  bool reset(const aPresentParams& params) override;
  bool fontReady() const override { return m_font != nullptr; }

  bool clear(std::uint32_t argb) override;
  bool beginScene() override;
  void endScene() override;
  bool present() override;
  void setClip(const aRect& rect) override;
  void setBlendMode(int mode) override;

  aTextureId createTexture(const void* fileData, std::size_t size, std::uint32_t format, aTextureInfo& info) override;
  void releaseTexture(aTextureId texture) override;

  void beginSprites() override {}
  void drawSprite(const aSpriteDraw& sprite) override;
  void endSprites() override {}
  bool drawIndexedTriangles(aTextureId texture, const aVertex* vertices, int vertexCount, const std::uint16_t* indices,
                            int indexCount) override;
  bool drawText(const char* text, const aRect& rect, std::uint32_t colour, bool centred) override;

  bool saveScreenshot(const char* path, const aRect& rect) override;
  bool readPixels(std::vector<std::uint32_t>& pixels, int& width, int& height) override;

  // --- For tests and the benchmark ---
  enum class SpritePath { Auto, Geometry };
  // Geometry sends every sprite through the general path (the reference for the fast ones).
  void setSpritePath(SpritePath path) { m_path = path; }
  struct PathCounts {
    long copies = 0, geometry = 0, skipped = 0;
  };
  const PathCounts& pathCounts() const { return m_counts; }
  void resetPathCounts() { m_counts = {}; }
  SDL_Renderer* sdlRenderer() const { return m_renderer; }
  SDL_Texture* sdlTexture(aTextureId texture) const;
  // Sends all queued drawing to the back buffer.
  void flush();

  // Colour reduction of a texture format applied to 0xAARRGGBB pixels (what a texture of that
  // format holds); false for a format textures cannot have.
  static bool reduceToFormat(std::vector<std::uint32_t>& pixels, std::uint32_t format);

 private:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint32_t format = 0;
    std::vector<std::uint32_t> pixels;  // kept to rebuild the texture after a device reset
    SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
    bool used = false;
  };
  struct CachedText {
    std::string text;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };

  static int SDLCALL eventWatch(void* self, SDL_Event* event);
  bool buildRenderer();
  bool buildTarget();
  bool uploadTexture(Texture& t);
  void dropRenderer();
  void applyClip();
  Texture* find(aTextureId id);
  void prepare(Texture& t);
  void drawGeometry(Texture& t, const aSpriteDraw& s, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  CachedText* textTexture(const char* text);
  void clearTextCache();

  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_target = nullptr;
  SDL_Texture* m_white = nullptr;
  TTF_Font* m_font = nullptr;
  aPresentParams m_params;
  bool m_videoInit = false;
  bool m_ttfInit = false;
  bool m_watching = false;
  bool m_deviceReset = false;   // textures and targets were lost
  bool m_targetsReset = false;  // only the target texture was lost
  bool m_clipping = false;
  aRect m_clip;
  SDL_BlendMode m_blend = SDL_BLENDMODE_BLEND;
  int m_blendMode = 0;
  std::vector<Texture> m_textures;  // index = id - 1
  std::vector<aTextureId> m_free;
  std::list<CachedText> m_textCache;  // most recently used first
  std::vector<SDL_Vertex> m_vertexScratch;
  std::vector<SDL_Color> m_colourScratch;
  std::vector<float> m_uvScratch;
  SpritePath m_path = SpritePath::Auto;
  PathCounts m_counts;
};
