// Sprites drawn through image handles on the SDL software renderer, against reference pictures:
// colour modulation, scale, rotation about the centre, rectangles and tiling.
#include <gtest/gtest.h>

#include <cmath>

#include "support/image_compare.h"
#include "support/render_fixture.h"
#include "support/test_support.h"
#include "tessel/graphics/a_image.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr std::uint32_t kBackground = 0xFF203040;

class ImageGolden : public test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    platform_setRenderDevice(&m_device);
    test::writeFile(m_dir.file("quadrants.png"), test::pngBytes(test::quadrantPicture(), 30, 30));
    m_image.create(m_dir.file("quadrants.png").c_str(), aFormat_A8R8G8B8, aFormat_A8R8G8B8);
    ASSERT_EQ(m_image.width(), 30);
    m_device.clear(kBackground);
    m_device.beginScene();
    m_device.beginSprites();
  }
  void TearDown() override {
    m_image.release();
    platform_setRenderDevice(nullptr);
    RenderFixture::TearDown();
  }
  std::vector<std::uint32_t> finish(int w, int h) {
    m_device.endSprites();
    m_device.endScene();
    return test::crop(frame(), m_params.width, 0, 0, w, h);
  }
  static int channel(std::uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFF); }
  static ::testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected, int tolerance = 3) {
    for (int shift : {0, 8, 16})
      if (std::abs(channel(actual, shift) - channel(expected, shift)) > tolerance)
        return ::testing::AssertionFailure() << std::hex << actual << " vs " << expected;
    return ::testing::AssertionSuccess();
  }

  test::TempDir m_dir;
  aImage m_image;
};

TEST_F(ImageGolden, ScaleAndRotationAboutTheCentre) {
  const aVec2 twice{2.0f, 2.0f};
  const aVec2 wide{1.5f, 0.5f};
  const aVec2 corner{0.0f, 0.0f};
  m_image.drawWhole(10, 10);
  m_image.drawWhole(50, 10, 0xFFFFFFFF, &twice);
  m_image.drawWhole(120, 10, 0xFFFFFFFF, &wide);
  m_image.drawWhole(10, 80, 0xFFFFFFFF, nullptr, kPi / 2);
  m_image.drawWhole(50, 80, 0xFFFFFFFF, nullptr, kPi / 4);
  m_image.drawWhole(100, 80, 0xFFFFFFFF, &twice, kPi);
  m_image.drawWhole(190, 80, 0xFFFFFFFF, nullptr, kPi / 2, &corner);  // about the top-left corner
  m_image.drawRect(200, 10, Rect16{15, 0, 15, 15}, 0xFFFFFFFF, &twice);
  const auto pixels = finish(240, 150);
  EXPECT_TRUE(test::compareWithReference(pixels, 240, 150, "graphics/image_transform.png"));

  const auto at = [&](int x, int y) { return pixels[std::size_t(y) * 240 + x]; };
  // A quarter turn (clockwise on screen) about the centre stays in place: the red top-left
  // quadrant moves to the top right, the green one to the bottom right.
  EXPECT_TRUE(near(at(10 + 22, 80 + 7), 0xFFFF0000));
  EXPECT_TRUE(near(at(10 + 22, 80 + 22), 0xFF00FF00));
  EXPECT_TRUE(near(at(10 + 7, 80 + 7), 0xFF0000FF));
  // A half turn at twice the size about the scaled centre: red ends bottom-right of the 60 x 60 box.
  EXPECT_TRUE(near(at(100 + 45, 80 + 45), 0xFFFF0000));
  EXPECT_TRUE(near(at(100 + 45, 80 + 15), 0xFF0000FF));
  // About the corner: the picture swings to the left of x = 190.
  EXPECT_TRUE(near(at(190 - 7, 80 + 7), 0xFFFF0000));
  EXPECT_TRUE(near(at(190 + 7, 80 + 7), kBackground));
}

TEST_F(ImageGolden, ColourMultipliesEveryChannelIncludingAlpha) {
  m_image.drawWhole(10, 10, 0xFF000000);  // opaque black: the picture goes black
  m_image.drawWhole(50, 10, 0x80FFFFFF);
  m_image.drawWhole(90, 10, 0xFF00FFFF);
  m_image.drawWhole(130, 10, 0xFF808080);
  const auto pixels = finish(170, 50);
  EXPECT_TRUE(test::compareWithReference(pixels, 170, 50, "graphics/image_colour.png"));
  const auto at = [&](int x, int y) { return pixels[std::size_t(y) * 170 + x]; };
  EXPECT_TRUE(near(at(10 + 7, 10 + 7), 0xFF000000));
  EXPECT_TRUE(near(at(90 + 7, 10 + 7), 0xFF000000));  // red without its red
  EXPECT_TRUE(near(at(90 + 22, 10 + 7), 0xFF00FF00));
  EXPECT_TRUE(near(at(130 + 7, 10 + 7), 0xFF800000));
  // Half alpha over the background.
  const std::uint32_t blended = at(50 + 7, 10 + 7);
  EXPECT_NEAR(channel(blended, 16), (0xFF + 0x20) / 2, 3);
  EXPECT_NEAR(channel(blended, 0), 0x40 / 2, 3);
}

TEST_F(ImageGolden, TiledFillCutsAtTheEdges) {
  image_drawTiled(&m_image, Rect16{0, 0, 30, 30}, Rect16{5, 5, 70, 40}, 0xFFFFFFFF);
  const auto pixels = finish(90, 55);
  EXPECT_TRUE(test::compareWithReference(pixels, 90, 55, "graphics/image_tiled.png"));
  const auto at = [&](int x, int y) { return pixels[std::size_t(y) * 90 + x]; };
  EXPECT_TRUE(near(at(75, 20), kBackground));  // right of the destination
  EXPECT_TRUE(near(at(20, 45), kBackground));  // below it
  EXPECT_TRUE(near(at(74, 44), 0xFFFF0000));   // the cut corner tile shows its top-left (red) part
}

}  // namespace
