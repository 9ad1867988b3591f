// A render device for the font and particle tests: the null device handing out textures of a set
// size for any picture data (it records the sprites, triangle lists and blend modes it is given),
// installed as the process-wide render device for its lifetime.
#pragma once

#include "tessel/platform/null/a_nullrenderdevice.h"

namespace test {

class DrawRecorder : public aNullRenderDevice {
 public:
  DrawRecorder(int texWidth = 256, int texHeight = 128, int picWidth = 250, int picHeight = 120) {
    useFixedTexture = true;
    fixedTexture = {picWidth, picHeight, texWidth, texHeight};
    platform_setRenderDevice(this);
  }
  ~DrawRecorder() override { platform_setRenderDevice(nullptr); }
  DrawRecorder(const DrawRecorder&) = delete;
  DrawRecorder& operator=(const DrawRecorder&) = delete;
};

}  // namespace test
