// Image handles, the texture list and the sprite primitive's parameters.
#include "tessel/graphics/a_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "support/test_support.h"
#include "tessel/graphics/fake_renderdevice.h"

namespace {

// Loads small pictures through image handles and checks reference counts, the global texture list
// and the sprites that reach the render device. The fixture writes a picture in the fake device's
// own format and returns its path, which a test passes to an image. The fake device records
// created textures, released ids and drawn sprites, and the tests compare those records with
// expected values. No graphics server exists here, so colours arrive unchanged. Images are local
// to the test bodies and are therefore destroyed before the fixture's device.
class ImageTest : public ::testing::Test {
 protected:
  std::string picture(const char* name, int w, int h) {
    test::writeFile(dir.file(name), test::FakeRenderDevice::picture(w, h));
    return dir.file(name);
  }
  test::FakeRenderDevice device;
  test::TempDir dir;
};

// Compares addresses without looking into the texture, because it is also asked about one whose
// last handle has been released.
bool onList(const aTexture* t) {
  const auto& list = texture_list();
  return std::find(list.begin(), list.end(), t) != list.end();
}

TEST_F(ImageTest, HandlesCountReferencesAndTheLastOneDestroys) {
  aImage a(picture("a.fake", 40, 20).c_str(), aFormat_A4R4G4B4, aFormat_A8R8G8B8);
  aTexture* texture = a.texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->refs(), 1);
  EXPECT_TRUE(onList(texture));
  EXPECT_EQ(a.width(), 40);
  EXPECT_EQ(a.height(), 20);
  // The texture is larger than the picture: 40 x 20 lands in 64 x 32, the next powers of two.
  EXPECT_EQ(a.texWidth(), 64);
  EXPECT_EQ(a.texHeight(), 32);
  {
    aImage b(a);
    aImage c;
    c = b;
    // Assigning a handle to itself must not drop its reference; the count stays at 3 for a, b and
    // c.
    c = c;
    EXPECT_FALSE(c.isEmpty());
    EXPECT_EQ(texture->refs(), 3);
    // A move takes over the reference of c instead of adding one, so the count does not change and
    // c is left empty.
    aImage d(std::move(c));
    EXPECT_TRUE(c.isEmpty());
    EXPECT_EQ(texture->refs(), 3);
  }
  // The end of the block drops the references of b and d, while c had none left to give back.
  EXPECT_EQ(texture->refs(), 1);
  // Read before the release, because the texture object is gone afterwards.
  const aTextureId id = texture->texture();
  a.release();
  EXPECT_TRUE(a.isEmpty());
  EXPECT_FALSE(onList(texture));
  EXPECT_EQ(device.released, std::vector<aTextureId>{id});
}

TEST_F(ImageTest, TextureListKeepsCreationOrderAndReloadsBehindTheHandles) {
  aImage a(picture("a.fake", 8, 8).c_str(), 0, 0);
  aImage b(picture("b.fake", 16, 8).c_str(), 0, 0);
  aImage c(picture("c.fake", 4, 4).c_str(), 0, 0);
  const auto& list = texture_list();
  // Gives the position in the list. Positions shift when an earlier texture leaves, so the checks
  // compare order and not fixed indexes.
  const auto at = [&](const aImage& i) { return std::find(list.begin(), list.end(), i.texture()) - list.begin(); };
  EXPECT_LT(at(a), at(b));
  EXPECT_LT(at(b), at(c));
  b.release();
  EXPECT_LT(at(a), at(c));

  // What the graphics server does after a colour-depth change.
  aTexture* t = a.texture();
  // Gives up only the device texture: the id becomes 0, but the object stays and the handle still
  // points to it. Loading again fills the same object, so the handle needs no update.
  t->release();
  EXPECT_EQ(t->texture(), 0u);
  EXPECT_TRUE(t->load());
  EXPECT_NE(t->texture(), 0u);
  EXPECT_EQ(a.width(), 8);
}

TEST_F(ImageTest, ThirtyTwoBitFormatIsUsedWithoutAGraphicsServer) {
  // The first format is for 16-bit colour and the second for 32-bit; the second one must win here.
  aImage a(picture("a.fake", 8, 8).c_str(), aFormat_R5G6B5, aFormat_A8R8G8B8);
  ASSERT_EQ(device.created.size(), 1u);
  EXPECT_EQ(device.created[0].format, aFormat_A8R8G8B8);
}

TEST_F(ImageTest, FailedLoadIsLoggedLeavesSizeZeroAndDrawsNothing) {
  test::LogCapture log;
  const std::string missing = dir.file("missing.png");
  test::writeFile(dir.file("bad.fake"), "not a picture");
  // One file does not exist and the other exists but cannot be decoded; both end in the same
  // message.
  aImage a(missing.c_str(), 0, 0);
  aImage b(dir.file("bad.fake").c_str(), 0, 0);
  EXPECT_TRUE(log.contains("aImage. Error load texture: " + missing));
  EXPECT_TRUE(log.contains("aImage. Error load texture: " + dir.file("bad.fake")));
  EXPECT_EQ(a.width(), 0);
  EXPECT_EQ(a.texHeight(), 0);
  EXPECT_TRUE(onList(a.texture()));  // still registered, only without texture
  a.drawWhole(0, 0);
  // The rectangle has a size of its own, so this draw must be stopped by the absent texture and
  // not by a zero width.
  a.draw(0, 0, Rect16{0, 0, 10, 10});
  aImage empty;
  empty.drawWhole(0, 0);
  EXPECT_EQ(empty.width(), 0);
  EXPECT_TRUE(device.sprites.empty());
}

TEST_F(ImageTest, UnreadableTextureSizeIsLoggedAndKeepsThePictureSize) {
  test::LogCapture log;
  device.unreadableSize = true;
  const std::string path = picture("a.fake", 12, 6);
  aImage a(path.c_str(), 0, 0);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"aImage. Error get texture surface: " + path});
  EXPECT_NE(a.texture()->texture(), 0u);
  // The picture size comes from the file and the texture size from the device, so only the latter
  // is lost.
  EXPECT_EQ(a.width(), 12);
  EXPECT_EQ(a.texWidth(), 0);
}

TEST_F(ImageTest, DrawHandsTheSpriteToTheDevice) {
  aImage a(picture("a.fake", 40, 20).c_str(), 0, 0);
  const aVec2 scale{2.0f, 3.0f};
  const aVec2 centre{4.0f, 5.0f};
  a.draw(1.5f, 2.5f, Rect16{3, 4, 10, 6}, 0x80FF0000, &scale, 0.5f, &centre);
  a.draw(0, 0, Rect16{0, 0, 10, 6}, 0xFFFFFFFF, &scale);
  a.draw(0, 0, Rect16{0, 0, 10, 6});
  a.draw(0, 0, Rect16{0, 0, 0, 6});  // zero-sized: nothing
  a.draw(0, 0, Rect16{0, 0, 6, 0});
  // Five draws were made, but the two with a zero width or height leave no record.
  ASSERT_EQ(device.sprites.size(), 3u);
  const aSpriteDraw& s = device.sprites[0];
  EXPECT_EQ(s.texture, a.texture()->texture());
  EXPECT_EQ(s.x, 1.5f);
  EXPECT_EQ(s.y, 2.5f);
  EXPECT_EQ(s.srcX, 3);
  EXPECT_EQ(s.srcY, 4);
  EXPECT_EQ(s.srcW, 10);
  EXPECT_EQ(s.srcH, 6);
  EXPECT_EQ(s.scaleX, 2.0f);
  EXPECT_EQ(s.scaleY, 3.0f);
  EXPECT_EQ(s.centerX, 8.0f);  // the centre is scaled too
  EXPECT_EQ(s.centerY, 15.0f);
  EXPECT_EQ(s.rotation, 0.5f);
  EXPECT_EQ(s.colour, 0x80FF0000u);
  // No centre: the middle of the scaled rectangle.
  EXPECT_EQ(device.sprites[1].centerX, 10.0f);
  // A 10 x 6 source scaled by 2 and 3 covers 20 x 18, whose middle is (10, 9).
  EXPECT_EQ(device.sprites[1].centerY, 9.0f);
  // No scale: 1.
  EXPECT_EQ(device.sprites[2].scaleX, 1.0f);
  EXPECT_EQ(device.sprites[2].centerX, 5.0f);
  EXPECT_EQ(device.sprites[2].centerY, 3.0f);
}

TEST_F(ImageTest, IntegerFormsDrawTheWholePictureOrARectangle) {
  aImage a(picture("a.fake", 40, 20).c_str(), 0, 0);
  a.drawWhole(-5, 7);
  a.drawRect(3, -4, Rect16{1, 2, 3, 4});
  ASSERT_EQ(device.sprites.size(), 2u);
  EXPECT_EQ(device.sprites[0].x, -5.0f);
  EXPECT_EQ(device.sprites[0].y, 7.0f);
  // The whole picture means its own 40 x 20, not the larger texture that holds it.
  EXPECT_EQ(device.sprites[0].srcW, 40);
  EXPECT_EQ(device.sprites[0].srcH, 20);
  EXPECT_EQ(device.sprites[1].x, 3.0f);
  EXPECT_EQ(device.sprites[1].y, -4.0f);
  EXPECT_EQ(device.sprites[1].srcX, 1);
  EXPECT_EQ(device.sprites[1].srcH, 4);
}

// drawTiled: one tile as (x, y, source left, source top, width, height).
struct Tile {
  float x, y;
  int left, top, w, h;
  // Compares floats exactly, which works because the expected positions are whole numbers or
  // halves.
  bool operator==(const Tile&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Tile& t) {
  return out << "(" << t.x << "," << t.y << " src " << t.left << "," << t.top << " " << t.w << "x" << t.h << ")";
}

// The scroll amounts stand in the order in which the tiling function takes them, vertical first.
struct TiledCase {
  const char* name;
  Rect16 src, dst;
  float scrollY, scrollX;
  std::vector<Tile> tiles;
};

const TiledCase kTiled[] = {
    {"exact_fit", {0, 0, 10, 10}, {100, 50, 20, 10}, 0, 0, {{100, 50, 0, 0, 10, 10}, {110, 50, 0, 0, 10, 10}}},
    {"last_row_and_column_cut",
     {5, 6, 10, 8},
     {0, 0, 25, 12},
     0,
     0,
     {{0, 0, 5, 6, 10, 8},
      {10, 0, 5, 6, 10, 8},
      {20, 0, 5, 6, 5, 8},
      {0, 8, 5, 6, 10, 4},
      {10, 8, 5, 6, 10, 4},
      {20, 8, 5, 6, 5, 4}}},
    // Whole scroll amounts cut into the first tile, fractions shift it.
    {"scrolled",
     {0, 0, 10, 10},
     {0, 0, 15, 10},
     3.0f,
     4.5f,
     {{-0.5f, 0, 4, 3, 6, 7}, {5.5f, 0, 0, 3, 10, 7}, {-0.5f, 7, 4, 0, 6, 3}, {5.5f, 7, 0, 0, 10, 3}}},
    // A destination smaller than one tile gets a single cut tile.
    {"smaller_than_a_tile", {0, 0, 30, 30}, {10, 20, 12, 7}, 0, 0, {{10, 20, 0, 0, 12, 7}}},
    {"empty_destination", {0, 0, 30, 30}, {10, 20, 0, 7}, 0, 0, {}},
    {"empty_source", {0, 0, 0, 30}, {10, 20, 50, 50}, 0, 0, {}},
};

void PrintTo(const TiledCase& c, std::ostream* out) { *out << c.name; }

// Adds only the parameter interface, because the fixture already derives from the test base class
// and a second copy of that base would clash.
class ImageTiled : public ImageTest, public ::testing::WithParamInterface<TiledCase> {};

TEST_P(ImageTiled, FillsTheDestinationCuttingAtTheEdges) {
  const TiledCase& c = GetParam();
  // Larger than every source rectangle in the table, so the tile size has to come from the
  // rectangle and not from the picture.
  aImage image(picture("tile.fake", 64, 64).c_str(), 0, 0);
  image_drawTiled(&image, c.src, c.dst, 0xFF112233, c.scrollY, c.scrollX);
  std::vector<Tile> drawn;
  for (const aSpriteDraw& s : device.sprites) {
    drawn.push_back({s.x, s.y, static_cast<int>(s.srcX), static_cast<int>(s.srcY), static_cast<int>(s.srcW),
                     static_cast<int>(s.srcH)});
    EXPECT_EQ(s.colour, 0xFF112233u);
    EXPECT_EQ(s.scaleX, 1.0f);
    EXPECT_EQ(s.rotation, 0.0f);
  }
  // Checks number, order and position together; for the empty cases both lists must be empty.
  EXPECT_EQ(drawn, c.tiles);
}

// Names each test after its case instead of its index, so the names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ImageTiled, ::testing::ValuesIn(kTiled),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageTiledTest, NullImageDrawsNothing) {
  test::FakeRenderDevice device;
  // With a real image this destination would take 100 tiles of 10 x 10.
  image_drawTiled(nullptr, Rect16{0, 0, 10, 10}, Rect16{0, 0, 100, 100}, 0xFFFFFFFF);
  EXPECT_TRUE(device.sprites.empty());
}

}  // namespace
