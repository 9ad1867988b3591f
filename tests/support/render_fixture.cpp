// The SDL render fixture.
#include "support/render_fixture.h"

#include "support/test_support.h"
#include "tessel/base/a_picturedecoder.h"

namespace test {

// Turns pixel arrays into PNG bytes by way of a temporary file, uploads them as textures and reads
// the rendered frame back for checking. SetUp has to succeed before texture, frame or pixel is
// used, as they all work on the created device.
std::string pngBytes(const std::vector<std::uint32_t>& pixels, int width, int height) {
  TempDir dir;
  const std::string path = dir.file("picture.png");
  if (!picture_writePng(path.c_str(), pixels.data(), width, height)) return {};
  return readFile(path);
}

std::vector<std::uint32_t> quadrantPicture() {
  std::vector<std::uint32_t> px(30 * 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      // Only the bottom-right quadrant has alpha 0x80. Four different colours plus the corner mark
      // make any flip or rotation visible.
      std::uint32_t c = y < 15 ? (x < 15 ? 0xFFFF0000u : 0xFF00FF00u) : (x < 15 ? 0xFF0000FFu : 0x80FFFFFFu);
      if (x < 3 && y < 3) c = 0xFF000000u;
      px[y * 30 + x] = c;
    }
  return px;
}

// The rectangle must lie inside the buffer; nothing is clipped.
std::vector<std::uint32_t> crop(const std::vector<std::uint32_t>& pixels, int width, int x, int y, int w, int h) {
  std::vector<std::uint32_t> out;
  out.reserve(std::size_t(w) * h);
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col) out.push_back(pixels[std::size_t(row) * width + col]);
  return out;
}

void RenderFixture::SetUp() {
  aWindowDesc desc;
  desc.title = "render test";
  ASSERT_TRUE(m_ws.createWindow(desc)) << SDL_GetError();
  // The device is built on the native window, so the window comes first and TearDown undoes the
  // two in reverse.
  ASSERT_TRUE(m_device.create(m_ws.nativeWindow(), m_params)) << SDL_GetError();
}

void RenderFixture::TearDown() {
  m_device.destroy();
  m_ws.destroyWindow();
}

aTextureId RenderFixture::texture(const std::vector<std::uint32_t>& pixels, int width, int height,
                                  std::uint32_t format) {
  const std::string file = pngBytes(pixels, width, height);
  aTextureInfo info;
  const aTextureId id = m_device.createTexture(file.data(), file.size(), format, info);
  // These checks do not stop the helper, so a failed upload is reported and its id still returned.
  EXPECT_NE(id, 0u);
  EXPECT_EQ(info.width, width);
  EXPECT_EQ(info.height, height);
  return id;
}

std::vector<std::uint32_t> RenderFixture::frame() {
  std::vector<std::uint32_t> px;
  int w = 0, h = 0;
  EXPECT_TRUE(m_device.readPixels(px, w, h));
  EXPECT_EQ(w, m_params.width);
  EXPECT_EQ(h, m_params.height);
  return px;
}

// Each call reads back the whole frame, so take frame() once when checking many pixels.
std::uint32_t RenderFixture::pixel(int x, int y) { return frame()[std::size_t(y) * m_params.width + x]; }

}  // namespace test
