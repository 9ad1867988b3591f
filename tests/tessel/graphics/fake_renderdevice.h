// A render device for the images tests: "pictures" are the text "FAKE <width> <height>", every
// created texture and drawn sprite is recorded.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tessel/platform/a_renderdevice.h"

namespace test {

class FakeRenderDevice : public aRenderDevice {
 public:
  struct Created {
    aTextureId id;
    std::uint32_t format;
    int width, height;
  };

  FakeRenderDevice() { platform_setRenderDevice(this); }
  ~FakeRenderDevice() override { platform_setRenderDevice(nullptr); }

  static std::string picture(int width, int height) {
    return "FAKE " + std::to_string(width) + " " + std::to_string(height);
  }

  bool getDesktopMode(aDisplayMode&) override { return false; }
  std::vector<aDisplayMode> enumerateModes() override { return {}; }
  bool getCaps(aDeviceCaps&) override { return false; }
  bool create(void*, const aPresentParams&) override { return true; }
  void destroy() override {}
  aCooperativeLevel testCooperativeLevel() override { return aCooperativeLevel::Ok; }
  bool reset(const aPresentParams&) override { return true; }
  bool clear(std::uint32_t) override { return true; }
  bool beginScene() override { return true; }
  void endScene() override {}
  bool present() override { return true; }
  void setClip(const aRect&) override {}
  void setBlendMode(int) override {}

  aTextureId createTexture(const void* fileData, std::size_t size, std::uint32_t format, aTextureInfo& info) override {
    const std::string text(static_cast<const char*>(fileData), size);
    int w = 0, h = 0;
    if (std::sscanf(text.c_str(), "FAKE %d %d", &w, &h) != 2 || w <= 0 || h <= 0) return 0;
    info.width = w;
    info.height = h;
    info.texWidth = unreadableSize ? 0 : roundUp(w);
    info.texHeight = unreadableSize ? 0 : roundUp(h);
    info.format = format;
    const aTextureId id = ++m_nextId;
    created.push_back({id, format, w, h});
    live.push_back(id);
    return id;
  }
  void releaseTexture(aTextureId texture) override {
    released.push_back(texture);
    std::erase(live, texture);
  }

  void beginSprites() override {}
  void drawSprite(const aSpriteDraw& sprite) override { sprites.push_back(sprite); }
  void endSprites() override {}
  bool drawIndexedTriangles(aTextureId, const aVertex*, int, const std::uint16_t*, int) override { return true; }
  bool drawText(const char*, const aRect&, std::uint32_t, bool) override { return true; }
  bool saveScreenshot(const char*, const aRect&) override { return false; }
  bool readPixels(std::vector<std::uint32_t>&, int&, int&) override { return false; }

  bool unreadableSize = false;  // created textures report no texture size
  std::vector<Created> created;
  std::vector<aTextureId> released;
  std::vector<aTextureId> live;
  std::vector<aSpriteDraw> sprites;

 private:
  static int roundUp(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
  }
  aTextureId m_nextId = 0;
};

}  // namespace test
