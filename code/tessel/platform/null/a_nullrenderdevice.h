// A render device without pixels: scripted modes and failures in, every call recorded; for tests
// of the graphics server, the images, fonts, particles, the GUI and the game. The one recording
// device double: test helpers (tests/support/draw_recorder.h) only configure or extend it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tessel/platform/a_renderdevice.h"

class aNullRenderDevice : public aRenderDevice {
 public:
  bool getDesktopMode(aDisplayMode& mode) override;
  std::vector<aDisplayMode> enumerateModes() override { return modes; }
  bool getCaps(aDeviceCaps& caps) override;

  bool create(void* nativeWindow, const aPresentParams& params) override;
  void destroy() override;
  aCooperativeLevel testCooperativeLevel() override;
  bool reset(const aPresentParams& params) override;

  bool clear(std::uint32_t argb) override;
  bool beginScene() override;
  void endScene() override;
  bool present() override;
  void setClip(const aRect& rect) override;
  void setBlendMode(int mode) override;

  // Reads the picture's header for the sizes (or takes fixedTexture); the texture's format is the
  // requested one, or for 0 the file's own (A8R8G8B8 with alpha, X8R8G8B8 without).
  aTextureId createTexture(const void* fileData, std::size_t size, std::uint32_t format, aTextureInfo& info) override;
  void releaseTexture(aTextureId texture) override;

  void beginSprites() override;
  void drawSprite(const aSpriteDraw& sprite) override;
  void endSprites() override;
  bool drawIndexedTriangles(aTextureId texture, const aVertex* vertices, int vertexCount, const std::uint16_t* indices,
                            int indexCount) override;
  bool drawText(const char* text, const aRect& rect, std::uint32_t colour, bool centred) override;

  // Writes a tiny marker file so that callers can see the name; fails when failScreenshot is set.
  bool saveScreenshot(const char* path, const aRect& rect) override;
  // A buffer of the back-buffer size filled with the last clear colour.
  bool readPixels(std::vector<std::uint32_t>& pixels, int& width, int& height) override;

  // --- Script ---
  aDisplayMode desktop{1024, 768, 60, aFormat_X8R8G8B8};
  std::vector<aDisplayMode> modes;
  aDeviceCaps caps;
  bool failDesktopMode = false;
  bool failCaps = false;
  bool failCreate = false;
  bool failReset = false;
  bool failClear = false;
  bool failScreenshot = false;
  bool failTriangles = false;
  // Returned by testCooperativeLevel until a successful reset (NotReset) or for ever (Lost).
  aCooperativeLevel level = aCooperativeLevel::Ok;
  // When set, any non-empty data makes a texture of these sizes (picture, then texture), without
  // reading a header: for tests whose pictures are not real files.
  struct FixedTexture {
    int width, height, texWidth, texHeight;
  };
  bool useFixedTexture = false;
  FixedTexture fixedTexture{0, 0, 0, 0};

  // --- Record ---
  struct Text {
    std::string text;
    aRect rect;
    std::uint32_t colour;
    bool centred;
  };
  struct Triangles {
    aTextureId texture;
    std::vector<aVertex> vertices;
    std::vector<std::uint16_t> indices;
    int blendMode;  // in force when they were drawn
  };
  struct Texture {
    aTextureInfo info;
    std::size_t fileSize = 0;
  };
  // One line per call, e.g. "clear FF000000", "sprite 3", "text LOADING", "present".
  std::vector<std::string> calls;
  std::vector<aSpriteDraw> sprites;
  std::vector<int> spriteBlendModes;  // blend mode in force for each recorded sprite
  std::vector<int> blendModes;        // every setBlendMode call
  std::vector<Text> texts;
  std::vector<Triangles> triangles;
  std::vector<aRect> clips;
  std::vector<aPresentParams> resets;
  std::map<aTextureId, Texture> textures;  // live textures
  aPresentParams params;
  bool created = false;
  bool inScene = false;
  bool inSprites = false;
  int blendMode = 0;
  aRect clip;
  std::uint32_t clearColour = 0;
  int presents = 0;
  int texturesCreated = 0;
  int texturesReleased = 0;
  int texturesAlive = 0;

  // Forgets the recorded draws (not the device state or the textures).
  void clearRecord();
  int count(const std::string& call) const;

 private:
  aTextureId m_next = 1;
};
