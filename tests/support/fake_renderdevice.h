// The null render device over "pictures" that are the text "FAKE <width> <height>": textures come
// out at the next powers of two, and every created and released texture is listed. Installed as
// the process-wide render device for its lifetime.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tessel/platform/null/a_nullrenderdevice.h"

namespace test {

class FakeRenderDevice : public aNullRenderDevice {
 public:
  struct Created {
    aTextureId id;
    std::uint32_t format;
    int width, height;
  };

  FakeRenderDevice() { platform_setRenderDevice(this); }
  ~FakeRenderDevice() override { platform_setRenderDevice(nullptr); }
  FakeRenderDevice(const FakeRenderDevice&) = delete;
  FakeRenderDevice& operator=(const FakeRenderDevice&) = delete;

  static std::string picture(int width, int height) {
    return "FAKE " + std::to_string(width) + " " + std::to_string(height);
  }

  aTextureId createTexture(const void* fileData, std::size_t size, std::uint32_t format, aTextureInfo& info) override {
    const std::string text(static_cast<const char*>(fileData), size);
    int w = 0, h = 0;
    if (std::sscanf(text.c_str(), "FAKE %d %d", &w, &h) != 2 || w <= 0 || h <= 0) return 0;
    useFixedTexture = true;
    fixedTexture = {w, h, unreadableSize ? 0 : roundUp(w), unreadableSize ? 0 : roundUp(h)};
    const aTextureId id = aNullRenderDevice::createTexture(fileData, size, format, info);
    info.format = format;
    created.push_back({id, format, w, h});
    live.push_back(id);
    return id;
  }
  void releaseTexture(aTextureId texture) override {
    aNullRenderDevice::releaseTexture(texture);
    released.push_back(texture);
    std::erase(live, texture);
  }

  bool unreadableSize = false;  // created textures report no texture size
  std::vector<Created> created;
  std::vector<aTextureId> released;
  std::vector<aTextureId> live;

 private:
  static int roundUp(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
  }
};

}  // namespace test
