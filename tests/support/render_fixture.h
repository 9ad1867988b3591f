// A headless SDL window with the SDL render device on it, and pictures made in memory. The whole
// SDL platform is installed for the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tessel/platform/sdl/a_sdlplatform.h"

namespace test {

// A PNG file's bytes for the given 0xAARRGGBB pixels.
std::string pngBytes(const std::vector<std::uint32_t>& pixels, int width, int height);
// 30 x 30: red, green, blue and white quadrants; the white one half transparent; a black
// 3 x 3 mark in the top-left corner.
std::vector<std::uint32_t> quadrantPicture();
// The rectangle (x, y, w, h) of a width-wide buffer.
std::vector<std::uint32_t> crop(const std::vector<std::uint32_t>& pixels, int width, int x, int y, int w, int h);

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  aTextureId texture(const std::vector<std::uint32_t>& pixels, int width, int height,
                     std::uint32_t format = aFormat_A8R8G8B8);
  std::vector<std::uint32_t> frame();  // the whole back buffer
  std::uint32_t pixel(int x, int y);

  aSdlPlatform m_platform;
  aPlatformInstall m_install{m_platform.parts()};
  aSdlWindowSystem& m_ws = m_platform.window;
  aSdlRenderDevice& m_device = m_platform.render;
  aPresentParams m_params;
};

}  // namespace test
