// The image cache: merging a colour JPEG with a grey PNG mask, skipping, failures.
#include "tessel/graphics/a_cacheserver.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>

#include "support/jpeg_writer.h"
#include "support/test_support.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/graphics/a_imagemanager.h"
#include "tessel/graphics/a_picturedecoder.h"
#include "tessel/platform/null/a_nullrenderdevice.h"

namespace {

// A JPEG of flat colour quadrants: red, green, blue, white (kept flat so the lossy coding stays
// close to the values).
void writeJpeg(const std::string& path, int w, int h) {
  std::vector<std::uint32_t> pixels(std::size_t(w) * h);
  // The index is twice the lower half plus the right half. In a 16×8 picture, x=3, y=6 gives 1*2+0
  // = 2, so blue.
  const std::uint32_t quadrant[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[std::size_t(y) * w + x] = quadrant[(y >= h / 2) * 2 + (x >= w / 2)];
  test::writeFile(path, test::jpegBytes(pixels, w, h, 95));
}

// Neighbours differ by 7 across and 13 down, so a shifted, flipped or transposed mask shows up in
// a comparison. Tests call this again to get the expected alpha instead of storing it: (15, 7)
// gives 105 + 91 = 196. Sums above 255 wrap, as 400 would to 144.
unsigned char maskValue(int x, int y) { return static_cast<unsigned char>((x * 7 + y * 13) & 0xFF); }

void writeGreyPng(const std::string& path, int w, int h) {
  std::vector<unsigned char> grey(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) grey[y * w + x] = maskValue(x, y);
  // libpng's simplified API wants the structure zeroed and the version set before it is used.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = PNG_FORMAT_GRAY;
  // The row stride is w because a grey pixel takes one byte and the rows have no padding. A failed
  // ASSERT leaves this helper but not the test that called it, which then goes on without the
  // file.
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, grey.data(), w, nullptr));
}

// Gives the tests two names for one place: image("x") is the real path, used to prepare and
// inspect files, and gamedata:images/x is the alias handed to the cache. The parameterised suites
// below derive from this class and get the same folder and file server.
class CacheServerTest : public ::testing::Test {
 protected:
  CacheServerTest() {
    std::filesystem::create_directories(dir.file("images"));
    files.assign("gamedata", dir.path().c_str());
  }
  std::string image(const std::string& name) const { return dir.file("images/" + name); }

  // Declared before the file server and so destroyed after it; the constructor also needs the
  // folder's path when it assigns the alias.
  test::TempDir dir;
  aFileServer files;
};

TEST_F(CacheServerTest, MergesColourAndMaskIntoAPng) {
  writeJpeg(image("hero.jpg"), 16, 8);
  writeGreyPng(image("hero_mask.png"), 16, 8);
  // A space and a tab both separate the fields here, so the list reader has to accept either.
  test::writeFile(image("cache.txt"), "hero.png hero.jpg\thero_mask.png\n");
  test::LogCapture log;
  aCacheServer cache;
  cache.readList("gamedata:images/cache.txt", "gamedata:images");
  ASSERT_EQ(cache.entries().size(), 1u);
  // The output is already resolved to a real path, while the two inputs keep their alias. The log
  // lines follow suit: errors about inputs show the alias, and those about the output show the
  // real path.
  EXPECT_EQ(cache.entries()[0].output, image("hero.png"));
  EXPECT_EQ(cache.entries()[0].colour, "gamedata:images/hero.jpg");
  EXPECT_EQ(cache.entries()[0].mask, "gamedata:images/hero_mask.png");
  std::vector<int> progress;
  cache.setProgressCallback([&](int n) { progress.push_back(n); });
  EXPECT_TRUE(cache.process());
  // The callback gets a count that starts at 1, not an index, and processing empties the entry
  // list.
  EXPECT_EQ(progress, std::vector<int>{1});
  EXPECT_TRUE(cache.entries().empty());
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Cached: " + image("hero.png")});

  const std::string png = test::readFile(image("hero.png"));
  aPicture picture;
  ASSERT_TRUE(picture_decode(png.data(), png.size(), picture));
  ASSERT_EQ(picture.width, 16);
  ASSERT_EQ(picture.height, 8);
  // The colour channels are the JPEG's own decoded pixels, the alpha channel is the mask.
  const std::string jpeg = test::readFile(image("hero.jpg"));
  aPicture colour;
  // Comparing with the decoded JPEG, not with the flat colours written into it, leaves JPEG loss
  // out of the result. What remains is the merge itself, for which 3 levels per channel are
  // allowed.
  ASSERT_TRUE(picture_decode(jpeg.data(), jpeg.size(), colour));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      const std::uint32_t p = picture.pixels[y * 16 + x];
      const std::uint32_t want = colour.pixels[y * 16 + x];
      // Alpha has no tolerance: the mask goes from PNG to PNG, and both are lossless.
      EXPECT_EQ(p >> 24, maskValue(x, y)) << x << "," << y;
      for (int shift = 0; shift < 24; shift += 8)
        EXPECT_NEAR(static_cast<int>((p >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), 3)
            << x << "," << y;
    }
  // The quadrants are where they were drawn (not flipped or mirrored).
  EXPECT_GT((picture.pixels[0] >> 16) & 0xFF, 200u);     // red top-left
  // Index 7 * 16 + 0 = 112 is the first pixel of the bottom row. A vertical flip would put red
  // here.
  EXPECT_GT((picture.pixels[7 * 16 + 0] & 0xFF), 200u);  // blue bottom-left
  EXPECT_LT((picture.pixels[7 * 16 + 0] >> 16) & 0xFF, 60u);
}

// Masks of every PNG colour type: the mask is the file's brightness, never its alpha channel, and
// a grey mask stays exact whatever type carries it.
struct MaskKindCase {
  const char* name;
  // Besides the file's colour type, this yields the number of bytes per pixel and whether the last
  // of them is alpha.
  png_uint_32 format;
  bool colourStripes;  // red, green, blue columns instead of the grey pattern
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const MaskKindCase& c, std::ostream* out) { *out << c.name; }

const MaskKindCase kMaskKinds[] = {
    {"grey", PNG_FORMAT_GRAY, false},           {"grey_alpha", PNG_FORMAT_GA, false},
    {"rgb_grey_values", PNG_FORMAT_RGB, false}, {"rgba_grey_values", PNG_FORMAT_RGBA, false},
    {"rgb_colours", PNG_FORMAT_RGB, true},      {"rgba_colours", PNG_FORMAT_RGBA, true},
};

// Combines the shared folder setup with a parameter; TEST_P needs both in one class.
class CacheServerMaskKind : public CacheServerTest, public ::testing::WithParamInterface<MaskKindCase> {};

TEST_P(CacheServerMaskKind, AlphaIsTheMaskBrightness) {
  const MaskKindCase& c = GetParam();
  const int w = 12, h = 4;
  // One channel for grey, two for grey with alpha, three for RGB and four for RGBA.
  const unsigned channels = PNG_IMAGE_PIXEL_CHANNELS(c.format);
  const bool hasAlpha = (c.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  std::vector<unsigned char> bytes(w * h * channels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Channels are interleaved. In an RGBA file 12 wide, pixel (2, 1) starts at byte (12 + 2) *
      // 4 = 56.
      unsigned char* p = &bytes[(y * w + x) * channels];
      const unsigned colours = hasAlpha ? channels - 1 : channels;
      // With stripes, column x lights the single channel x % 3, so column 4 is pure green.
      // Otherwise the colour channels share one value, which makes the pixel grey in any format.
      for (unsigned k = 0; k < colours; ++k)
        p[k] = c.colourStripes ? (k == static_cast<unsigned>(x % 3) ? 255 : 0) : maskValue(x, y);
      if (hasAlpha) p[channels - 1] = 0;  // a fully transparent file still masks by its brightness
    }
  png_image file{};
  file.version = PNG_IMAGE_VERSION;
  file.width = w;
  file.height = h;
  file.format = c.format;
  // A row stride of 0 lets libpng work it out from the width and the channel count, which differs
  // between the cases.
  ASSERT_TRUE(png_image_write_to_file(&file, image("m.png").c_str(), 0, bytes.data(), 0, nullptr));
  writeJpeg(image("c.jpg"), w, h);
  test::writeFile(image("cache.txt"), "out.png c.jpg m.png\n");
  aCacheServer cache;
  cache.readList("gamedata:images/cache.txt", "gamedata:images");
  ASSERT_TRUE(cache.process());

  const std::string png = test::readFile(image("out.png"));
  aPicture out;
  ASSERT_TRUE(picture_decode(png.data(), png.size(), out));
  ASSERT_EQ(out.width, w);
  ASSERT_EQ(out.height, h);
  // Decoded pixels hold alpha in their top byte, so the shift leaves a value from 0 to 255.
  const auto alpha = [&](int x, int y) { return out.pixels[y * w + x] >> 24; };
  if (c.colourStripes) {
    // Green looks brightest and blue darkest; none is black or white.
    EXPECT_GT(alpha(1, 0), alpha(0, 0));
    EXPECT_GT(alpha(0, 0), alpha(2, 0));
    EXPECT_GT(alpha(2, 0), 0u);
    EXPECT_LT(alpha(1, 0), 255u);
  }
  // Stripes repeat every three columns and do not change down the picture, so (7, 2) must equal
  // (1, 0). The grey cases must match the pattern exactly, even where the file's own alpha was 0.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      EXPECT_EQ(alpha(x, y), c.colourStripes ? alpha(x % 3, 0) : maskValue(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Kinds, CacheServerMaskKind, ::testing::ValuesIn(kMaskKinds));

TEST_F(CacheServerTest, CachedPictureLoadsThroughTheImageRegistry) {
  writeJpeg(image("hero.jpg"), 16, 8);
  writeGreyPng(image("hero_mask.png"), 16, 8);
  test::writeFile(image("cache.txt"), "hero.png hero.jpg hero_mask.png\n");
  test::writeFile(image("properties.txt"), "hero.png 4444 8888\n");
  test::writeFile(image("load.txt"), "hero\n");
  {
    // The cache is gone before the registry starts, so the picture can reach it only through the
    // file on disk.
    aCacheServer cache;
    cache.readList("gamedata:images/cache.txt", "gamedata:images");
    ASSERT_TRUE(cache.process());
  }
  aNullRenderDevice device;
  // The platform keeps a pointer to a local object. The image manager lives in an inner block so
  // that it goes first, then the pointer is cleared, and the device is destroyed last.
  platform_setRenderDevice(&device);
  {
    aImageManager images("gamedata:images", "gamedata:images/properties.txt", "gamedata:images");
    images.loadList("load.txt");
    aImage* hero = images.getImage("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->width(), 16);
    EXPECT_EQ(hero->height(), 8);
    EXPECT_EQ(device.textures.begin()->second.info.format, aFormat_A8R8G8B8);
  }
  platform_setRenderDevice(nullptr);
}

TEST_F(CacheServerTest, ExistingOutputIsSkippedButCounted) {
  writeJpeg(image("a.jpg"), 8, 8);
  writeGreyPng(image("a_mask.png"), 8, 8);
  test::writeFile(image("done.png"), "already here");
  // The first entry's output is no picture and both its sources are missing, so it can be neither
  // made again nor replaced. The file stays as it is, the entry still counts as step 1, and the
  // run succeeds.
  test::writeFile(image("cache.txt"), "done.png missing.jpg missing.png\nnew.png a.jpg a_mask.png\n");
  aCacheServer cache;
  cache.readList("gamedata:images/cache.txt", "gamedata:images");
  std::vector<int> progress;
  cache.setProgressCallback([&](int n) { progress.push_back(n); });
  EXPECT_TRUE(cache.process());
  EXPECT_EQ(progress, (std::vector<int>{1, 2}));
  EXPECT_EQ(test::readFile(image("done.png")), "already here");
  EXPECT_TRUE(std::filesystem::exists(image("new.png")));
}

struct FailureCase {
  const char* name;
  // A size matters only when the matching write flag is set; the missing-file cases carry sizes
  // that go unused.
  int colourW, colourH, maskW, maskH;
  bool writeColour, writeMask;
  const char* output;   // relative to images/
  std::string logLine;  // with "@" for the images directory
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// One mask is too small in width alone and another in height alone, so checking a single dimension
// would let one of them through.
const FailureCase kFailures[] = {
    {"missing_colour", 8, 8, 8, 8, false, true, "out.png", "aCacheManager. DevIL load error: gamedata:images/c.jpg"},
    {"missing_mask", 8, 8, 8, 8, true, false, "out.png", "aCacheManager. DevIL load error: gamedata:images/m.png"},
    {"mask_narrower", 8, 8, 7, 8, true, true, "out.png",
     "aCacheManager. Mask smaller than colour picture: gamedata:images/m.png"},
    {"mask_lower", 8, 8, 8, 4, true, true, "out.png",
     "aCacheManager. Mask smaller than colour picture: gamedata:images/m.png"},
    {"unwritable_output", 8, 8, 8, 8, true, true, "nodir/out.png", "aCacheManager. DevIL save error: @nodir/out.png"},
};

class CacheServerFailure : public CacheServerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CacheServerFailure, LogsFailsTheRunAndGoesOn) {
  const FailureCase& c = GetParam();
  if (c.writeColour) writeJpeg(image("c.jpg"), c.colourW, c.colourH);
  if (c.writeMask) writeGreyPng(image("m.png"), c.maskW, c.maskH);
  writeJpeg(image("ok.jpg"), 4, 4);
  writeGreyPng(image("ok_mask.png"), 4, 4);
  // The failing entry comes first, so ok.png can appear only if the run continues past it.
  test::writeFile(image("cache.txt"), std::string(c.output) + " c.jpg m.png\nok.png ok.jpg ok_mask.png\n");
  test::LogCapture log;
  aCacheServer cache;
  cache.readList("gamedata:images/cache.txt", "gamedata:images");
  int last = 0;
  cache.setProgressCallback([&](int n) { last = n; });
  EXPECT_FALSE(cache.process());
  // Failed entries count towards progress too, so a progress display still reaches the end.
  EXPECT_EQ(last, 2);
  std::string expected = c.logLine;
  // The images directory is not known until the fixture exists, so the table marks it with "@".
  // image("") supplies it with its trailing slash.
  if (const auto at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, image(""));
  EXPECT_TRUE(log.contains(expected)) << log.text();
  EXPECT_FALSE(std::filesystem::exists(image(c.output)));
  EXPECT_TRUE(std::filesystem::exists(image("ok.png")));  // the next entry still runs
}

INSTANTIATE_TEST_SUITE_P(Cases, CacheServerFailure, ::testing::ValuesIn(kFailures));

TEST_F(CacheServerTest, RefusesPicturesThatFailTheHeaderCheckOrHaveTheWrongType) {
  // A PNG that declares 100000 × 100000 pixels: refused before DevIL sees it.
  static const unsigned char kHugePng[] = {0x89, 'P',  'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0,    0, 0,
                                           13,   'I',  'H', 'D', 'R',  0,    1,    0x86, 0xA0, 0, 1,
                                           0x86, 0xA0, 8,   0,   0,    0,    0,    0,    0,    0, 0};
  // The length is passed explicitly because the table contains zero bytes, and a plain C string
  // would end at the first one.
  test::writeFile(image("huge.png"), std::string(reinterpret_cast<const char*>(kHugePng), sizeof kHugePng));
  writeJpeg(image("c.jpg"), 8, 8);
  writeGreyPng(image("m.png"), 8, 8);
  // The second entry names a valid PNG in the colour place. The same file is accepted as a mask
  // elsewhere, so it is refused for its role and not for its contents.
  test::writeFile(image("cache.txt"), "a.png c.jpg huge.png\nb.png m.png m.png\n");
  test::LogCapture log;
  aCacheServer cache;
  cache.readList("gamedata:images/cache.txt", "gamedata:images");
  EXPECT_FALSE(cache.process());
  EXPECT_TRUE(log.contains("aCacheManager. DevIL load error: gamedata:images/huge.png"));
  EXPECT_TRUE(log.contains("aCacheManager. DevIL load error: gamedata:images/m.png"));  // a PNG as the colour
  EXPECT_FALSE(std::filesystem::exists(image("a.png")));
  EXPECT_FALSE(std::filesystem::exists(image("b.png")));
}

TEST_F(CacheServerTest, FailedSaveOverADirectoryLeavesTheDirectory) {
  writeJpeg(image("c.jpg"), 8, 8);
  writeGreyPng(image("m.png"), 8, 8);
  // The output path exists but is an empty directory, so the save fails. Cleaning up with remove()
  // on that path would delete it, since remove() also takes empty directories.
  std::filesystem::create_directories(image("out.png"));
  test::writeFile(image("cache.txt"), "out.png c.jpg m.png\n");
  test::LogCapture log;
  aCacheServer cache;
  cache.readList("gamedata:images/cache.txt", "gamedata:images");
  EXPECT_FALSE(cache.process());
  EXPECT_TRUE(log.contains("aCacheManager. DevIL save error: " + image("out.png")));
  EXPECT_TRUE(std::filesystem::is_directory(image("out.png")));
}

TEST_F(CacheServerTest, IncompleteListLinesAreSkipped) {
  // Two words are too few, so that line is logged and skipped. The blank line adds no entry, and a
  // fourth word is ignored.
  test::writeFile(image("cache.txt"), "one two\n   \nout.png c.jpg m.png extra\n");
  test::LogCapture log;
  aCacheServer cache;
  cache.readList("gamedata:images/cache.txt", "gamedata:images");
  ASSERT_EQ(cache.entries().size(), 1u);
  EXPECT_EQ(cache.entries()[0].mask, "gamedata:images/m.png");
  EXPECT_TRUE(log.contains("aCacheManager. Incomplete cache entry: one two"));
}

TEST_F(CacheServerTest, SecondInstanceIsReported) {
  test::LogCapture log;
  aCacheServer first;
  { aCacheServer second; }
  // The expected text contains the source file and line of the check, so moving that check means
  // changing this string.
  EXPECT_TRUE(log.contains("aCacheServer::aCacheServer: Singleton==0 (a_cacheserver.cpp, line 12)")) << log.text();
}

}  // namespace
