// A render device for the font and particle tests: hands out textures of a set size for any
// picture data and records the sprites, triangle lists and blend modes it is given.
#pragma once

#include <cstring>
#include <vector>

#include "tessel/platform/a_renderdevice.h"

namespace test {

class DrawRecorder : public aRenderDevice {
 public:
  struct Triangles {
    aTextureId texture;
    std::vector<aVertex> vertices;
    std::vector<std::uint16_t> indices;
    int blendMode;
  };

  // Installs itself as the process-wide device for its lifetime.
  DrawRecorder(int texWidth = 256, int texHeight = 128, int picWidth = 250, int picHeight = 120)
      : m_texW(texWidth), m_texH(texHeight), m_picW(picWidth), m_picH(picHeight) {
    platform_setRenderDevice(this);
  }
  ~DrawRecorder() override { platform_setRenderDevice(nullptr); }

  std::vector<aSpriteDraw> sprites;
  std::vector<Triangles> triangles;
  std::vector<int> blendModes;  // every setBlendMode call
  int blendMode = 0;
  int texturesAlive = 0;
  aCooperativeLevel level = aCooperativeLevel::Ok;
  bool failTriangles = false;

  bool getDesktopMode(aDisplayMode&) override { return false; }
  std::vector<aDisplayMode> enumerateModes() override { return {}; }
  bool getCaps(aDeviceCaps&) override { return false; }
  bool create(void*, const aPresentParams&) override { return true; }
  void destroy() override {}
  aCooperativeLevel testCooperativeLevel() override { return level; }
  bool reset(const aPresentParams&) override { return true; }
  bool clear(std::uint32_t) override { return true; }
  bool beginScene() override { return true; }
  void endScene() override {}
  bool present() override { return true; }
  void setClip(const aRect&) override {}
  void setBlendMode(int mode) override {
    blendMode = mode;
    blendModes.push_back(mode);
  }
  aTextureId createTexture(const void*, std::size_t size, std::uint32_t, aTextureInfo& info) override {
    if (size == 0) return 0;
    info.width = m_picW;
    info.height = m_picH;
    info.texWidth = m_texW;
    info.texHeight = m_texH;
    ++texturesAlive;
    return ++m_nextTexture;
  }
  void releaseTexture(aTextureId) override { --texturesAlive; }
  void beginSprites() override {}
  void drawSprite(const aSpriteDraw& sprite) override { sprites.push_back(sprite); }
  void endSprites() override {}
  bool drawIndexedTriangles(aTextureId texture, const aVertex* vertices, int vertexCount, const std::uint16_t* indices,
                            int indexCount) override {
    triangles.push_back({texture, std::vector<aVertex>(vertices, vertices + vertexCount),
                         std::vector<std::uint16_t>(indices, indices + indexCount), blendMode});
    return !failTriangles;
  }
  bool drawText(const char*, const aRect&, std::uint32_t, bool) override { return true; }
  bool saveScreenshot(const char*, const aRect&) override { return false; }
  bool readPixels(std::vector<std::uint32_t>&, int&, int&) override { return false; }

 private:
  int m_texW, m_texH, m_picW, m_picH;
  aTextureId m_nextTexture = 0;
};

}  // namespace test
