// Fonts and particle systems drawn by the SDL render device, against reference pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "support/image_compare.h"
#include "support/render_fixture.h"
#include "support/test_support.h"
#include "tessel/base/a_picturedecoder.h"
#include "tessel/graphics/a_font.h"
#include "tessel/graphics/a_particlesystem.h"

namespace {

// ARGB clear colour. The last loop of ParticleBurst compares every pixel with it channel by
// channel: red 0x18, green 0x30, blue 0x48.
constexpr std::uint32_t kBackground = 0xFF183048;

class DrawnOnSdl : public test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // The font and the particle system take no device argument, so the device has to be installed
    // globally before either draws. TearDown takes the pointer back before the base fixture is
    // torn down.
    platform_setRenderDevice(&m_device);
  }
  void TearDown() override {
    platform_setRenderDevice(nullptr);
    RenderFixture::TearDown();
  }
  void beginFrame() {
    m_device.clear(kBackground);
    m_device.beginScene();
    m_device.beginSprites();
  }
  // Closes the sprite batch before the scene, then cuts the top-left w by h pixels out of the
  // frame; m_params.width is the row length of the full picture.
  std::vector<std::uint32_t> endFrame(int w, int h) {
    m_device.endSprites();
    m_device.endScene();
    return test::crop(frame(), m_params.width, 0, 0, w, h);
  }
  test::TempDir m_dir;
};

#ifdef KORVANE_FONTGEN
TEST_F(DrawnOnSdl, LineOfTextInAGeneratedFontAtTwoScales) {
  const std::string out = m_dir.file("arcade");
  const std::string command = std::string(KORVANE_FONTGEN) + " --font " + KORVANE_DEJAVU_DIR +
                              "/DejaVuSans-Bold.ttf --size 20 --outline 2 --outline-colour FF200800"
                              " --gradient FFFFF080,FFFF6000 --out " +
                              out;
  ASSERT_EQ(std::system(command.c_str()), 0);
  aFont font((out + ".fnt").c_str());
  ASSERT_FALSE(font.getImage().isEmpty());

  beginFrame();
  // The character after \xE9 must not be a hex digit, or it would become part of the escape; '!'
  // ends it.
  font.print(10, 8, "Korvane 1-UP: 012,345 \xC0\xE9!");  // Latin-1 À and é
  font.setScale(2);
  font.print(10, 48, "Level 3 Go!", aFont_Pixel);
  font.setScale(1);
  font.setColour(0x8080FFFF);  // tinted, half transparent
  // With these flags the point is the text's bottom right corner, so the line ends 10 pixels from
  // the right and 4 from the bottom of the 400 by 124 crop.
  font.print(390, 120, "right edge", aFont_Right | aFont_Bottom);
  const auto pixels = endFrame(400, 124);
  EXPECT_TRUE(test::compareWithReference(pixels, 400, 124, "graphics/font_line.png"));
}
#endif

TEST_F(DrawnOnSdl, ParticleBurst) {
  // A soft round spark: white, alpha falling off from the centre.
  std::vector<std::uint32_t> spark(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The centre 7.5 lies between pixels 7 and 8. Pixel (7, 7) has d = 0.088 and alpha 211; the
      // corner (0, 0) has d = 1.33, which the next line turns into 0.
      const float d = std::hypot(x - 7.5f, y - 7.5f) / 8.0f;
      const int a = d >= 1 ? 0 : int(255 * (1 - d) * (1 - d));
      spark[y * 16 + x] = (std::uint32_t(a) << 24) | 0xFFFFFF;
    }
  const std::string file = m_dir.file("spark.png");
  ASSERT_TRUE(picture_writePng(file.c_str(), spark.data(), 16, 16));
  aImage image(file.c_str(), aFormat_A8R8G8B8, aFormat_A8R8G8B8);

  aParticleParams p;
  p.maxParticles = 80;
  p.emitPerSec = 80;  // one burst of 80
  p.blendMode = 1;
  p.emitterSizeX = 2;
  p.emitterSizeY = 12;
  p.spread = {0, 6.2831853f};
  p.particleLife = {1, 2};
  p.gravity = {8, 8};
  p.velocity = {2, 5};
  p.radialAcc = {-5, 0};
  p.spin = {0, 3, 1};
  p.size = {1.5f, 0.3f, 1};
  p.colourStart = {1, 0.9f, 0.4f, 1};
  p.colourEnd = {1, 0.1f, 0, 0};
  p.colourVar = 0.6f;
  p.alphaVar = 0.3f;
  // The reference picture only matches if the random numbers repeat, so the seed is fixed before
  // the system is built and updated.
  aParticleSystem::seedRandom(2026);
  aParticleSystem burst(p);
  burst.setTexture(&image);
  burst.startAt(100, 100);
  // Twelve steps of 0.02 make 0.24 seconds. Steady emission at 80 a second would have given about
  // 19 particles by then, so the 80 checked below shows that the burst came out whole and none has
  // died yet.
  for (int i = 0; i < 12; ++i) burst.update(0.02f);
  ASSERT_EQ(burst.getLiveCount(), 80);

  beginFrame();
  burst.draw();
  const auto pixels = endFrame(200, 200);
  EXPECT_TRUE(test::compareWithReference(pixels, 200, 200, "graphics/particle_burst.png"));
  // Additive: nothing darker than the background anywhere.
  for (std::uint32_t px : pixels)
    for (int shift : {0, 8, 16}) ASSERT_GE(int((px >> shift) & 0xFF), int((kBackground >> shift) & 0xFF));
}

}  // namespace
