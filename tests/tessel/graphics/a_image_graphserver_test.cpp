// Sprite drawing under the graphics server's state: the global colour (golden picture on the SDL
// software renderer), suspension, and the colour depth choosing a texture's format.
#include <gtest/gtest.h>

#include "support/image_compare.h"
#include "support/render_fixture.h"
#include "support/test_support.h"
#include "tessel/graphics/a_graphserver.h"
#include "tessel/graphics/a_image.h"
#include "tessel/platform/null/a_nullrenderdevice.h"
#include "tessel/platform/null/a_nullwindowsystem.h"
#include "tessel/platform/sdl/a_sdlplatform.h"
#include "tessel/shell/a_entry.h"

namespace {

// Draws images while a graphics server exists and checks what its global colour, its suspension
// and its colour depth do to them. The first tests install a null window system and device, build
// a server on them and read back the device's records. The last one repeats the drawing on the SDL
// software renderer and compares the pixels with a reference picture. In the null-device tests the
// platform parts go in before the server is built and come out after it is destroyed.
constexpr std::uint32_t kBackground = 0xFF203040;

int channel(std::uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFF); }

struct ModulateCase {
  std::uint32_t colour;
  int global[4];  // A, R, G, B
  std::uint32_t expected;
};

// Each channel is the colour channel times the global one, divided by 255 and cut down: 0xC0 is
// 192, and 192 * 128 / 255 = 96.4 gives 96, or 0x60. The last row tells cutting from rounding,
// since 1 * 254 / 255 is just below 1 and has to come out as 0.
const ModulateCase kModulate[] = {
    {0xFF000000, {255, 255, 255, 255}, 0xFF000000},  // opaque black stays opaque black
    {0xFFFFFFFF, {128, 255, 255, 255}, 0x80FFFFFF},  // global alpha 128 halves an alpha of 255
    {0x80FF8040, {255, 255, 255, 255}, 0x80FF8040}, {0xFFFFFFFF, {255, 0, 128, 255}, 0xFF0080FF},
    {0xC0808080, {128, 128, 128, 128}, 0x60404040},  // floor(c * g / 255)
    {0x01010101, {254, 254, 254, 254}, 0x00000000},
};

TEST(ImageModulateTest, ColourTimesGlobalColourPerChannel) {
  aNullWindowSystem ws;
  aNullRenderDevice device;
  platform_setWindowSystem(&ws);
  platform_setRenderDevice(&device);
  {
    EXPECT_EQ(image_modulate(0x12345678), 0x12345678u);  // no server: white
    // Lives in the inner block so that it is destroyed before the device and the window system are
    // taken away below.
    aGraphServer server(800, 600, false, true);
    for (const ModulateCase& c : kModulate) {
      std::copy(std::begin(c.global), std::end(c.global), server.globalColour);
      EXPECT_EQ(image_modulate(c.colour), c.expected) << std::hex << c.colour;
    }
  }
  platform_setRenderDevice(nullptr);
  platform_setWindowSystem(nullptr);
}

// The server is not part of the fixture because each test needs its own settings. The tests create
// it before the image, so the image is destroyed first.
class ImageUnderServer : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_setWindowSystem(&ws);
    platform_setRenderDevice(&device);
    app_setHomeDir(home.path().c_str());
    test::writeFile(home.file("p.png"), test::pngBytes(test::quadrantPicture(), 30, 30));
  }
  void TearDown() override {
    platform_setRenderDevice(nullptr);
    platform_setWindowSystem(nullptr);
  }
  test::TempDir home;
  aNullWindowSystem ws;
  aNullRenderDevice device;
};

TEST_F(ImageUnderServer, ColourDepthChoosesTheFormat) {
  // The format is settled when the texture is created, so each pass builds a new server and loads
  // the picture again.
  for (bool use32 : {false, true}) {
    aGraphServer server(800, 600, false, use32);
    aImage image(home.file("p.png").c_str(), aFormat_A4R4G4B4, aFormat_A8R8G8B8);
    // Has to come before the lookup by index, which would add an empty entry for an unknown id.
    ASSERT_EQ(device.textures.count(image.texture()->texture()), 1u);
    EXPECT_EQ(device.textures[image.texture()->texture()].info.format, use32 ? aFormat_A8R8G8B8 : aFormat_A4R4G4B4);
  }
}

TEST_F(ImageUnderServer, NothingIsDrawnWhileTheDeviceIsLost) {
  aGraphServer server(800, 600, false, true);
  aImage image(home.file("p.png").c_str(), 0, 0);
  device.level = aCooperativeLevel::Lost;
  // Changing the device's level is not enough by itself; the server notices it when a frame
  // begins.
  server.beginFrame();
  ASSERT_TRUE(server.isSuspended());
  // Drops what the frame start recorded, so that the list of sprites shows the image draw alone.
  device.clearRecord();
  image.drawWhole(0, 0);
  EXPECT_TRUE(device.sprites.empty());
  device.level = aCooperativeLevel::Ok;
  server.beginFrame();
  device.clearRecord();
  image.drawWhole(0, 0);
  EXPECT_EQ(device.sprites.size(), 1u);
  server.endFrame();
}

// The whole path on the SDL software renderer: server frame, image draw, global colour.
TEST(ImageGlobalColourGolden, GlobalColourModulatesTheDrawnSprites) {
  aSdlPlatform platform;
  aPlatformInstall install(platform.parts());
  aSdlRenderDevice& device = platform.render;
  test::TempDir home;
  app_setHomeDir(home.path().c_str());
  test::writeFile(home.file("p.png"), test::pngBytes(test::quadrantPicture(), 30, 30));
  std::vector<std::uint32_t> pixels;
  {
    aGraphServer server(800, 600, false, true);
    aImage image(home.file("p.png").c_str(), aFormat_A8R8G8B8, aFormat_A8R8G8B8);
    server.clearColour = kBackground;
    server.beginFrame();
    // Rows are in A, R, G, B order, as they are copied straight into the server: unchanged, half
    // alpha, no green, and half of every colour at full alpha.
    const int globals[][4] = {{255, 255, 255, 255}, {128, 255, 255, 255}, {255, 255, 0, 255}, {255, 128, 128, 128}};
    for (int i = 0; i < 4; ++i) {
      std::copy(std::begin(globals[i]), std::end(globals[i]), server.globalColour);
      // The columns start at x = 10, 50, 90 and 130, which leaves 10 pixels of background between
      // pictures 30 wide. The last one ends at 160, inside the crop of 170.
      image.drawWhole(static_cast<std::int16_t>(10 + 40 * i), 10);
      image.drawWhole(static_cast<std::int16_t>(10 + 40 * i), 50, 0xFF000000);  // opaque black
    }
    int w = 0, h = 0;
    ASSERT_TRUE(device.readPixels(pixels, w, h));
    server.endFrame();
    image.release();
  }
  const auto crop = test::crop(pixels, 800, 0, 0, 170, 90);
  EXPECT_TRUE(test::compareWithReference(crop, 170, 90, "graphics/image_global_colour.png"));
  const auto at = [&](int x, int y) { return crop[std::size_t(y) * 170 + x]; };
  EXPECT_EQ(at(10 + 7, 10 + 7), 0xFFFF0000u);
  EXPECT_NEAR(channel(at(50 + 7, 10 + 7), 16), (0xFF + 0x20) / 2, 3);  // half alpha over the background
  EXPECT_EQ(at(90 + 22, 10 + 7) & 0x00FFFFFFu, 0u);                    // green without green
  // Red 255 under a global red of 128 gives 255 * 128 / 255 = 128.
  EXPECT_NEAR(channel(at(130 + 7, 10 + 7), 16), 128, 2);
  EXPECT_EQ(at(10 + 7, 50 + 7), 0xFF000000u);
}

}  // namespace
