// Picture headers and decoding: every supported type, refusals of bad or oversized files; the
// golden comparison built on them.
#include "tessel/base/a_picturedecoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/image_compare.h"
#include "support/jpeg_writer.h"
#include "support/test_support.h"

namespace {

// Builds w x h pixels as 0xAARRGGBB, row by row from the top, each colour tied to its position so
// that swapped rows, columns or channels show up. Pixel (1, 2) with alpha is 0x5A3C8CBE: alpha 40
// + 50, red 60, green 140, blue 190. The terms are not masked to a byte: with alpha, x = 5 would
// already give 290 and wrap. The test that compares pixels therefore stays at 4 x 3.
std::vector<std::uint32_t> pattern(int w, int h, bool alpha) {
  std::vector<std::uint32_t> px(std::size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[std::size_t(y) * w + x] = (alpha ? std::uint32_t(40 + 50 * x) << 24 : 0xFF000000u) |
                                   std::uint32_t(x * 60) << 16 | std::uint32_t(y * 70) << 8 |
                                   std::uint32_t(200 - x * 10);
  return px;
}

// Goes through a real file because the writer takes a path, and reads the bytes back while the
// temporary directory still exists. The check is an EXPECT since an ASSERT cannot be used in a
// function that returns a value.
std::string pngFile(const std::vector<std::uint32_t>& px, int w, int h) {
  test::TempDir dir;
  const std::string path = dir.file("p.png");
  EXPECT_TRUE(picture_writePng(path.c_str(), px.data(), w, h));
  return test::readFile(path);
}

// One flat grey for the whole picture: JPEG is lossy, but a constant colour comes back almost
// unchanged, so a small tolerance is enough for the comparison.
std::string jpegFile(int w, int h, unsigned char grey) {
  const std::uint32_t g = grey;
  return test::jpegBytes(std::vector<std::uint32_t>(std::size_t(w) * h, 0xFF000000u | g << 16 | g << 8 | g), w, h);
}

// Appends the low 16 bits, low byte first, as BMP stores its numbers; higher bits are dropped.
void put16(std::string& s, unsigned v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
// Low half first, so 0x12345678 becomes the bytes 78 56 34 12.
void put32(std::string& s, std::uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

// A 2 x 2 BMP, bottom-up, 24 bits: bottom row blue, red; top row green, white.
std::string bmp24() {
  std::string s = "BM";
  // File size: 14 bytes of file header, 40 of info header and 16 of pixels, 70 in all.
  put32(s, 14 + 40 + 16);
  put32(s, 0);
  // Offset of the pixel data, right behind both headers.
  put32(s, 14 + 40);
  put32(s, 40);
  put32(s, 2);
  // A positive height means the rows are stored bottom-up.
  put32(s, 2);
  put16(s, 1);
  put16(s, 24);
  put32(s, 0);
  // Size of the pixel data: a row takes 2 * 3 = 6 bytes, padded to a multiple of 4, so 8, times
  // two rows.
  put32(s, 16);
  put32(s, 0);
  put32(s, 0);
  put32(s, 0);
  put32(s, 0);
  // Pixels are stored blue, green, red. The explicit length is needed because the literal contains
  // zero bytes, at which a plain conversion would stop.
  s += std::string("\xFF\x00\x00\x00\x00\xFF", 6) + std::string(2, '\0');  // blue, red + padding
  s += std::string("\x00\xFF\x00\xFF\xFF\xFF", 6) + std::string(2, '\0');  // green, white
  return s;
}

// A 3 x 1 run-length TGA, top-down, 24 bits: a run of two red pixels, then one raw blue one.
std::string tgaRle() {
  // The TGA header is 18 bytes and the fields not set below stay 0. Type 10 is run-length true
  // colour, 12 and 14 are the low bytes of width and height, 16 is the bit depth, and 0x20 in byte
  // 17 puts the first row at the top.
  std::string s(18, '\0');
  s[2] = 10;
  s[12] = 3;
  s[14] = 1;
  s[16] = 24;
  s[17] = 0x20;
  // The high bit of a packet byte marks a run and the low seven bits hold the count minus one:
  // 0x81 repeats the next pixel twice, 0x00 announces one raw pixel.
  s += std::string("\x81\x00\x00\xFF", 4);
  s += std::string("\x00\xFF\x00\x00", 4);
  return s;
}

TEST(PictureDecoder, PngRoundTripKeepsPixelsAndAlpha) {
  for (bool alpha : {false, true}) {
    const auto px = pattern(4, 3, alpha);
    const std::string file = pngFile(px, 4, 3);
    aPictureHeader h;
    ASSERT_TRUE(picture_readHeader(file.data(), file.size(), h));
    EXPECT_EQ(h.type, aPictureType::Png);
    EXPECT_EQ(h.width, 4);
    EXPECT_EQ(h.height, 3);
    aPicture pic;
    ASSERT_TRUE(picture_decode(file.data(), file.size(), pic));
    EXPECT_EQ(pic.pixels, px);
    // The writer always stores RGBA, so the header says alpha either way.
    EXPECT_TRUE(pic.hasAlpha);
  }
}

TEST(PictureDecoder, JpegDecodesOpaque) {
  const std::string file = jpegFile(16, 8, 200);
  aPictureHeader h;
  ASSERT_TRUE(picture_readHeader(file.data(), file.size(), h));
  EXPECT_EQ(h.type, aPictureType::Jpeg);
  EXPECT_EQ(h.width, 16);
  EXPECT_EQ(h.height, 8);
  EXPECT_FALSE(h.hasAlpha);
  aPicture pic;
  ASSERT_TRUE(picture_decode(file.data(), file.size(), pic));
  ASSERT_EQ(pic.pixels.size(), 128u);
  // The alpha byte must be exactly 0xFF, while the grey may be off by up to 3 from the
  // compression.
  for (auto p : pic.pixels) {
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(int(p & 0xFF), 200, 3);
  }
}

TEST(PictureDecoder, BmpAndTga) {
  aPicture pic;
  const std::string b = bmp24();
  ASSERT_TRUE(picture_decode(b.data(), b.size(), pic));
  // The decoder returns the top row first, so green and white, stored last in the file, lead here.
  EXPECT_EQ(pic.pixels, (std::vector<std::uint32_t>{0xFF00FF00, 0xFFFFFFFF, 0xFF0000FF, 0xFFFF0000}));
  const std::string t = tgaRle();
  // The same picture object is used again: decoding must replace the four BMP pixels, not add to
  // them.
  ASSERT_TRUE(picture_decode(t.data(), t.size(), pic));
  EXPECT_EQ(pic.pixels, (std::vector<std::uint32_t>{0xFFFF0000, 0xFFFF0000, 0xFF0000FF}));
}

// A valid PNG with its IHDR size replaced.
std::string pngDeclaring(std::uint32_t w, std::uint32_t h) {
  std::string file = pngFile(pattern(2, 2, true), 2, 2);
  // Width and height sit at offsets 16 and 20, after the 8-byte signature, the chunk length and
  // the chunk name, high byte first: 70000 is written as 00 01 11 70. The checksum of the chunk is
  // not recomputed.
  for (int i = 0; i < 4; ++i) {
    file[16 + i] = char((w >> (24 - 8 * i)) & 0xFF);
    file[20 + i] = char((h >> (24 - 8 * i)) & 0xFF);
  }
  return file;
}

struct BadCase {
  const char* name;
  std::string data;
  const char* logFragment;
};

TEST(PictureDecoder, RefusesBadFilesWithALogLine) {
  std::string truncatedBmp = bmp24();
  // Leaves 11 of the 16 pixel bytes, so the first stored row is whole and the second is cut.
  truncatedBmp.resize(truncatedBmp.size() - 5);
  std::string truncatedTga = tgaRle();
  // The last packet keeps its count byte and one of its three colour bytes.
  truncatedTga.resize(truncatedTga.size() - 2);
  std::string jpeg = jpegFile(8, 8, 10);
  const BadCase cases[] = {
      {"empty", "", "Unknown picture format"},
      {"text", "hello, not a picture", "Unknown picture format"},
      {"huge png", pngDeclaring(70000, 70000), "Picture too large: 70000 x 70000"},
      // 8192 x 8193: each side near the limit, the product over it.
      {"tall png", pngDeclaring(8192, 8193), "Picture too large"},
      // 2^32 / 4 wraps a 32-bit byte count to 0.
      {"wrapping png", pngDeclaring(0x40000000u, 4), "Picture too large"},
      {"zero png", pngDeclaring(0, 5), "Empty png picture"},
      {"png signature only", std::string("\x89PNG\r\n\x1a\n", 8), "Truncated png header"},
      {"truncated jpeg", jpeg.substr(0, 40), "Decode error (jpeg)"},
      {"truncated bmp", truncatedBmp, "truncated pixel data"},
      {"truncated tga", truncatedTga, "truncated pixel data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case, so a line logged by an earlier one cannot satisfy the check.
    test::LogCapture log;
    aPicture pic;
    EXPECT_FALSE(picture_decode(c.data.data(), c.data.size(), pic));
    EXPECT_TRUE(pic.pixels.empty());
    EXPECT_TRUE(log.contains(c.logFragment)) << log.text();
  }
}

TEST(PictureDecoder, CorruptPngDataFailsAfterAGoodHeader) {
  std::string file = pngFile(pattern(8, 8, false), 8, 8);
  // Damage the compressed pixel data; the header stays readable.
  const auto idat = file.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  // The match is at the chunk name. Adding 4 reaches the data and 2 more skip the zlib header, so
  // the damage falls on the compressed stream itself.
  for (std::size_t i = idat + 6; i < idat + 20 && i < file.size(); ++i) file[i] = char(0x55);
  aPictureHeader h;
  EXPECT_TRUE(picture_readHeader(file.data(), file.size(), h));
  test::LogCapture log;
  aPicture pic;
  EXPECT_FALSE(picture_decode(file.data(), file.size(), pic));
  EXPECT_TRUE(log.contains("Decode error (png)")) << log.text();
}

}  // namespace

namespace {

// The golden comparison used by the picture tests: it must fail on real differences, name them
// and leave the actual picture for inspection.
TEST(GoldenComparison, ReportsDifferingPixelsAndWritesTheActualPicture) {
  // The altered pixels below must not go through the comparison in a run that writes references.
  if (test::updatingGolden()) GTEST_SKIP() << "references are being written";
  const std::string file = test::readFile(std::string(KORVANE_TEST_DATA_DIR) + "/graphics/sprite_modulate.png");
  aPicture ref;
  ASSERT_TRUE(picture_decode(file.data(), file.size(), ref));
  EXPECT_TRUE(test::compareWithReference(ref.pixels, ref.width, ref.height, "graphics/sprite_modulate.png"));

  auto pixels = ref.pixels;
  pixels[5] ^= 0x00000003;  // 3 apart: over the tolerance of 2
  pixels[7] ^= 0x00000001;  // within it
  // Index width * 2 + 1 is the pixel at x = 1, y = 2, which the message must name.
  pixels[ref.width * 2 + 1] = 0xFF00FF00;
  const std::string actual = std::string(KORVANE_TEST_OUTPUT_DIR) + "/sprite_modulate.png";
  // Removes the picture of an earlier run, so that its existence later proves this comparison
  // wrote it.
  std::filesystem::remove(actual);
  const auto result = test::compareWithReference(pixels, ref.width, ref.height, "graphics/sprite_modulate.png");
  EXPECT_FALSE(result);
  const std::string message = result.message();
  // Pixels 5 and (1, 2) are counted; pixel 7 is within the tolerance and is not.
  EXPECT_NE(message.find("2 of 16900 pixels differ"), std::string::npos) << message;
  EXPECT_NE(message.find("(5, 0)"), std::string::npos) << message;
  EXPECT_NE(message.find("(1, 2)"), std::string::npos) << message;
  ASSERT_TRUE(std::filesystem::exists(actual));
  const std::string written = test::readFile(actual);
  aPicture back;
  ASSERT_TRUE(picture_decode(written.data(), written.size(), back));
  // The written picture holds what was passed in, including the change at pixel 7 that was
  // tolerated.
  EXPECT_EQ(back.pixels, pixels);

  // A size that differs from the reference and a reference that does not exist must both fail
  // rather than pass unnoticed.
  EXPECT_FALSE(test::compareWithReference(pixels, ref.width - 1, ref.height, "graphics/sprite_modulate.png"));
  EXPECT_FALSE(test::compareWithReference(pixels, 10, 10, "graphics/missing.png"));
}

}  // namespace
