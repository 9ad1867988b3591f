// Inputs of the image cache corpus that once kept the cache step from returning, each run through
// the step with the outcome it must give. ctest runs these with a TIMEOUT of a few seconds, so a
// step that never returns fails the test instead of stalling the run.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/graphics/a_cacheserver.h"
#include "tessel/graphics/a_picturedecoder.h"

namespace {

std::uint8_t maskValue(int x, int y) { return static_cast<std::uint8_t>(x * 16 + y * 3); }

struct HangCase {
  const char* input;    // in the imagecache corpus
  bool cached;          // the step builds the output
  const char* logLine;  // with "@" for the images directory
  int width, height;    // of the output when cached
};

void PrintTo(const HangCase& c, std::ostream* out) { *out << c.input; }

const HangCase kHangs[] = {
    // A scan whose entropy-coded data runs out without an end marker: libjpeg keeps asking for more
    // bytes when it is read through DevIL's file reader. Our decoder fills the rest and ends.
    {"unfinished_scan.jpg", true, "Cached: @out.png", 12, 2},
};

class ImageCacheHang : public ::testing::TestWithParam<HangCase> {
 protected:
  ImageCacheHang() {
    std::filesystem::create_directories(dir.file("images"));
    files.assign("gamedata", dir.path().c_str());
  }
  std::string image(const std::string& name) const { return dir.file("images/" + name); }

  test::TempDir dir;
  aFileServer files;
};

TEST_P(ImageCacheHang, CacheStepReturnsWithItsLogLine) {
  const HangCase& c = GetParam();
  const std::string input = test::readFile(std::string(KORVANE_FUZZ_CORPUS_DIR) + "/imagecache/" + c.input);
  ASSERT_FALSE(input.empty());
  test::writeFile(image("colour.jpg"), input);
  std::vector<std::uint32_t> mask(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) mask[y * 64 + x] = 0xFF000000u | maskValue(x, y) * 0x010101u;
  ASSERT_TRUE(picture_writePng(image("mask.png").c_str(), mask.data(), 64, 64));
  test::writeFile(image("cache.txt"), "out.png colour.jpg mask.png\n");

  test::LogCapture log;
  aCacheServer cache;
  cache.readList("gamedata:images/cache.txt", "gamedata:images");
  EXPECT_EQ(cache.process(), c.cached);

  std::string expected = c.logLine;
  if (const auto at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, image(""));
  EXPECT_TRUE(log.contains(expected)) << log.text();
  ASSERT_EQ(std::filesystem::exists(image("out.png")), c.cached);
  if (!c.cached) return;
  const std::string png = test::readFile(image("out.png"));
  aPicture out;
  ASSERT_TRUE(picture_decode(png.data(), png.size(), out));
  ASSERT_EQ(out.width, c.width);
  ASSERT_EQ(out.height, c.height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) EXPECT_EQ(out.pixels[y * out.width + x] >> 24, maskValue(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Corpus, ImageCacheHang, ::testing::ValuesIn(kHangs));

}  // namespace
