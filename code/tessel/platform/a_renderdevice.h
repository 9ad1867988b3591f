// The render-device contract between the graphics server and a platform.
//
// An implementation must:
//  - report the display modes and capabilities, create the device for the game window with a
//    back buffer of the given size, reset it with new presentation settings, and say whether it
//    is lost;
//  - clear, begin and end a scene, present; clip drawing to a rectangle of back-buffer pixels;
//  - blend with SRCALPHA/INVSRCALPHA (mode 0) or SRCALPHA/ONE (mode 1);
//  - create textures from a picture file held in memory in a requested pixel format (a 16-bit
//    format really reduces the colours), and release them;
//  - draw sprites (scale about the top-left, rotate about a centre, translate; colour multiplies
//    every channel, alpha included) between beginSprites and endSprites, batching as it likes but
//    keeping the drawing order;
//  - draw an indexed triangle list of pre-transformed coloured textured vertices;
//  - draw text in the 15-pixel bold font; save a screenshot; read the back buffer back.
// The SDL implementation is the real one; the null one records every call for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Pixel formats by their Direct3D numbers, as the data files and the images code name them.
enum aPixelFormat : std::uint32_t {
  aFormat_Unknown = 0,  // when creating a texture: the picture file's own format
  aFormat_A8R8G8B8 = 21,
  aFormat_X8R8G8B8 = 22,
  aFormat_R5G6B5 = 23,
  aFormat_X1R5G5B5 = 24,
  aFormat_A1R5G5B5 = 25,
  aFormat_A4R4G4B4 = 26,
};

struct aDisplayMode {
  int width = 0;
  int height = 0;
  int refreshRate = 0;
  std::uint32_t format = aFormat_Unknown;
};

struct aDeviceCaps {
  bool hardwareTransform = false;
  bool pureDevice = false;
};

struct aPresentParams {
  bool fullscreen = false;
  int width = 800;  // back buffer
  int height = 600;
  std::uint32_t format = aFormat_X8R8G8B8;
  int backBuffers = 1;
  bool vsync = false;
};

enum class aCooperativeLevel { Ok, Lost, NotReset };

// 0 is no texture.
using aTextureId = std::uint32_t;

struct aTextureInfo {
  int width = 0;  // the picture's own size
  int height = 0;
  int texWidth = 0;  // the created texture's size (may be larger)
  int texHeight = 0;
  std::uint32_t format = aFormat_Unknown;
};

struct aSpriteDraw {
  aTextureId texture = 0;
  float srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // texels
  float scaleX = 1, scaleY = 1;                  // about the top-left corner
  float centerX = 0, centerY = 0;                // rotation centre, relative to the top-left, after scaling
  float rotation = 0;                            // radians
  float x = 0, y = 0;                            // where the top-left corner goes
  std::uint32_t colour = 0xFFFFFFFF;             // 0xAARRGGBB
};

// Pre-transformed vertex: 28 bytes, as the particle systems fill them.
struct aVertex {
  float x, y, z, rhw;
  std::uint32_t diffuse;  // 0xAARRGGBB
  float u, v;
};
static_assert(sizeof(aVertex) == 28, "vertex layout");

struct aRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class aRenderDevice {
 public:
  virtual ~aRenderDevice() = default;

  // Adapter.
  virtual bool getDesktopMode(aDisplayMode& mode) = 0;
  virtual std::vector<aDisplayMode> enumerateModes() = 0;
  virtual bool getCaps(aDeviceCaps& caps) = 0;

  // Device. nativeWindow comes from aWindowSystem::nativeWindow().
  virtual bool create(void* nativeWindow, const aPresentParams& params) = 0;
  virtual void destroy() = 0;
  virtual aCooperativeLevel testCooperativeLevel() = 0;
  // Textures survive a reset.
  virtual bool reset(const aPresentParams& params) = 0;
  // Whether the text font could be made by the last create or reset.
  virtual bool fontReady() const { return true; }

  // Frame.
  virtual bool clear(std::uint32_t argb) = 0;
  virtual bool beginScene() = 0;
  virtual void endScene() = 0;
  virtual bool present() = 0;
  // Clip rectangle in back-buffer pixels; a rectangle covering the screen ends clipping.
  virtual void setClip(const aRect& rect) = 0;
  virtual void setBlendMode(int mode) = 0;

  // Textures. Returns 0 on failure (the caller logs).
  virtual aTextureId createTexture(const void* fileData, std::size_t size, std::uint32_t format,
                                   aTextureInfo& info) = 0;
  virtual void releaseTexture(aTextureId texture) = 0;

  // Sprites.
  virtual void beginSprites() = 0;
  virtual void drawSprite(const aSpriteDraw& sprite) = 0;
  virtual void endSprites() = 0;

  // Geometry: triangles of `indices` (count a multiple of 3) into `vertices`. False when they
  // could not be drawn (bad input or a renderer failure).
  virtual bool drawIndexedTriangles(aTextureId texture, const aVertex* vertices, int vertexCount,
                                    const std::uint16_t* indices, int indexCount) = 0;

  // The 15-pixel bold font, left/top aligned or centred in the rectangle.
  virtual bool drawText(const char* text, const aRect& rect, std::uint32_t colour, bool centred) = 0;

  // Saves the rectangle of the last presented frame as a BMP file (a platform path).
  virtual bool saveScreenshot(const char* path, const aRect& rect) = 0;
  // The current back buffer as 0xAARRGGBB pixels, row by row (tests and screenshots).
  virtual bool readPixels(std::vector<std::uint32_t>& pixels, int& width, int& height) = 0;
};

// The installed platform's render device (tessel/platform/a_platform.h).
aRenderDevice& platform_renderDevice();
// Tests only: stands a double in for the installed platform's part; null takes it back.
void platform_setRenderDevice(aRenderDevice* device);
