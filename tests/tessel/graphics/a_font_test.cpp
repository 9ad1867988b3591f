// Bitmap fonts: the font file, measuring, printing with the alignment flags, printf.
#include "tessel/graphics/a_font.h"

#include <gtest/gtest.h>

#include <string>

#include "support/draw_recorder.h"
#include "support/test_support.h"

namespace {

// A font file and a stand-in picture in a temporary directory; the recorder stands in for the
// render device, so the picture only has to exist.
struct FontFixture : ::testing::Test {
  test::TempDir dir;
  test::DrawRecorder device;

  // Both arguments are pasted in as they are, so `general` has to end with a line break or the
  // [chars] heading would run into its last line. The picture is written beside the font file,
  // because its name is resolved from there.
  std::string write(const std::string& general, const std::string& chars) {
    test::writeFile(dir.file("glyphs.png"), "picture");
    const std::string path = dir.file("test.fnt");
    test::writeFile(path, "[general]\n" + general + "[chars]\n" + chars);
    return path;
  }
  // The AB font of the examples: widths 10 and 12, tracking 2, scale 1.
  std::string abFont() {
    // A [chars] line is the character code, then x, y and width in the picture. The glyph height
    // is not given there; it is the common `height` of [general].
    return write("image = glyphs.png 0565 8888\nsize = 1\nheight = 16\ntracking = 2\n", "65 = 0 0 10\n66 = 10 0 12\n");
  }
};

TEST_F(FontFixture, ReadsGeneralAndChars) {
  test::LogCapture log;
  const std::string path =
      write("image = glyphs.png 0565 1555\nsize = 1.5\nheight = 20\ntracking = -1\n",
            "32 = 0 0 8\n65 = 8 0 11\n255 = 30 40 9\n256 = 1 1 1\n-1 = 2 2 2\n1000000000000 = 3 3 3\n");
  aFont font(path.c_str());
  EXPECT_EQ(font.getFormat16(), aFormat_R5G6B5);  // 0565 is octal 373
  EXPECT_EQ(font.getFormat32(), aFormat_A1R5G5B5);
  EXPECT_FLOAT_EQ(font.getScale(), 1.5f);
  EXPECT_EQ(font.getHeight(), 20);
  EXPECT_EQ(font.getTracking(), -1);
  EXPECT_EQ(font.getColour(), 0xFFFFFFFFu);
  EXPECT_FALSE(font.getImage().isEmpty());
  EXPECT_EQ(font.getImage().texture()->file(), dir.file("glyphs.png"));  // beside the font file
  // The blank: an 8-pixel glyph from the picture's corner.
  EXPECT_EQ(font.getGlyph(32), (Rect16{0, 0, 8, 20}));
  EXPECT_EQ(font.getGlyph('A'), (Rect16{8, 0, 11, 20}));
  // The key -1 taken modulo 256 would be 255 and replace this glyph with the 2 2 2 entry. Likewise
  // 256 and 1000000000000 are both multiples of 256 and would land in slot 0.
  EXPECT_EQ(font.getGlyph(255), (Rect16{30, 40, 9, 20}));
  // Keys outside 0–255 are ignored, not folded into a slot.
  EXPECT_EQ(font.getGlyph(0), Rect16{});
  EXPECT_EQ(font.getGlyph(1), Rect16{});
  EXPECT_EQ(font.getGlyph(2), Rect16{});
  EXPECT_EQ(font.getGlyph(3), Rect16{});
  EXPECT_FALSE(log.contains("aFont. Unknown image format"));
}

TEST_F(FontFixture, FormatCodes) {
  struct Case {
    int code;
    std::uint32_t format;
  } cases[] = {{373, aFormat_R5G6B5},    {1555, aFormat_A1R5G5B5}, {4444, aFormat_A4R4G4B4},
               {8888, aFormat_A8R8G8B8}, {565, aFormat_Unknown},   {0, aFormat_Unknown}};
  // The leading zero in a font file decides the result: 0565 is read as octal, 5*64 + 6*8 + 5 =
  // 373, and gives R5G6B5, while a plain 565 matches no format.
  for (const Case& c : cases) EXPECT_EQ(aFont::formatFromCode(c.code), c.format) << c.code;
}

TEST_F(FontFixture, UnknownFormatCodeIsLoggedAndThePictureStillLoads) {
  test::LogCapture log;
  const std::string path = write("image = glyphs.png 565 8888\nsize = 1\nheight = 10\ntracking = 0\n", "");
  aFont font(path.c_str());
  // Comparing the whole log shows that only the bad code is reported, once, and that 8888 on the
  // same line is still accepted.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"aFont. Unknown image format: " + path});
  EXPECT_EQ(font.getFormat16(), aFormat_Unknown);
  EXPECT_EQ(font.getFormat32(), aFormat_A8R8G8B8);
  EXPECT_FALSE(font.getImage().isEmpty());
}

TEST_F(FontFixture, MissingSizeAndHeightDrawNothingVisible) {
  test::LogCapture log;
  aFont font(write("image = glyphs.png 4444 8888\n", "65 = 0 0 10\n").c_str());
  EXPECT_FLOAT_EQ(font.getScale(), 0);
  EXPECT_EQ(font.getHeight(), 0);
  EXPECT_TRUE(log.contains("aOptionsFile. Cannot find key: [general].size"));
  font.print(10, 10, "AAA");
  EXPECT_TRUE(device.sprites.empty());  // glyphs of height 0
}

// Tracking is added after every character, the last one included: "AB" is 10 + 2 + 12 + 2 = 26. A
// character without a glyph adds its tracking alone, so "A?B" is 28. The height is that of one
// line even for an empty string, and scale multiplies both. \xFF is a negative value where char is
// signed.
TEST_F(FontFixture, MeasureAbAndCharactersWithoutGlyph) {
  aFont font(abFont().c_str());
  struct Case {
    const char* text;
    float scale;
    float width, height;
  } cases[] = {
      {"AB", 1, 26, 16}, {"", 1, 0, 16},     {"A?B", 1, 28, 16},  // ? has no glyph: tracking only
      {"AB", 2, 52, 32}, {"\xFF", 1, 2, 16},
  };
  for (const Case& c : cases) {
    font.setScale(c.scale);
    const aVec2 m = font.measure(c.text);
    EXPECT_FLOAT_EQ(m.x, c.width) << c.text;
    EXPECT_FLOAT_EQ(m.y, c.height) << c.text;
  }
}

TEST_F(FontFixture, NegativeTrackingOverGlyphlessTextMeasuresZero) {
  aFont font(write("image = glyphs.png 4444 8888\nsize = 1\nheight = 10\ntracking = -3\n", "65 = 0 0 10\n").c_str());
  // Two characters at -3 each would give -6, which is held at 0. On the next line the glyph keeps
  // the sum positive: 10 - 3 - 3 = 4.
  EXPECT_FLOAT_EQ(font.measure("??").x, 0);
  EXPECT_FLOAT_EQ(font.measure("A?").x, 4);
}

struct PrintCase {
  const char* name;
  float x, y;
  const char* text;
  int flags;
  float scale;
  std::vector<std::pair<float, float>> at;  // top-left of every glyph drawn
};

// GoogleTest finds this overload by its name and uses it to print the parameter, so a failure
// shows the case name instead of raw bytes.
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

// FontFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FontPrint : public FontFixture, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(FontPrint, PlacesGlyphs) {
  const PrintCase& c = GetParam();
  aFont font(abFont().c_str());
  font.setScale(c.scale);
  font.setColour(0x80FF0000);
  font.print(c.x, c.y, c.text, c.flags);
  // An assertion that stops the test, because the loop indexes device.sprites by the expected
  // count.
  ASSERT_EQ(device.sprites.size(), c.at.size());
  for (std::size_t i = 0; i < c.at.size(); ++i) {
    const aSpriteDraw& s = device.sprites[i];
    EXPECT_FLOAT_EQ(s.x, c.at[i].first) << i;
    EXPECT_FLOAT_EQ(s.y, c.at[i].second) << i;
    EXPECT_FLOAT_EQ(s.scaleX, c.scale);
    EXPECT_FLOAT_EQ(s.scaleY, c.scale);
    EXPECT_FLOAT_EQ(s.rotation, 0);
    EXPECT_EQ(s.colour, 0x80FF0000u);
    EXPECT_FLOAT_EQ(s.srcH, 16);
  }
}

// The flags in these cases are 1 right, 2 centred across, 4 centred down, 8 bottom and 16 whole
// pixels. "AB" measures 26 by 16, so right-aligned at 100 it starts at 74, and centred at (100,
// 50) it starts at (87, 42). B follows A by 10 + 2 = 12 times the scale. In WholePixels 10.7 is
// cut to 10 and the advance is 12 * 1.25 = 15, giving 25.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontPrint,
    ::testing::Values(PrintCase{"LeftTop", 100, 50, "AB", 0, 1, {{100, 50}, {112, 50}}},
                      PrintCase{"RightEdge", 100, 50, "AB", 1, 1, {{74, 50}, {86, 50}}},
                      PrintCase{"CentredBothWays", 100, 50, "AB", 2 | 4, 1, {{87, 42}, {99, 42}}},
                      PrintCase{"Bottom", 100, 50, "AB", 8, 1, {{100, 34}, {112, 34}}},
                      PrintCase{"Scaled", 10, 10, "AB", 0, 2, {{10, 10}, {34, 10}}},
                      // No glyph: skipped without advance, though it widened the measure.
                      PrintCase{"GlyphlessSkipped", 0, 0, "A?B", 0, 1, {{0, 0}, {12, 0}}},
                      PrintCase{"GlyphlessCentred", 100, 0, "A?B", 2, 1, {{86, 0}, {98, 0}}},
                      PrintCase{"WholePixels", 10.7f, 5.5f, "AB", 16, 1.25f, {{10, 5}, {25, 5}}},
                      PrintCase{"WholePixelsCentred", 100, 50, "AB", 2 | 4 | 16, 1, {{87, 42}, {99, 42}}},
                      PrintCase{"WholePixelsTowardZero", -3.5f, -0.5f, "A", 16, 1, {{-3, 0}}},
                      PrintCase{"Empty", 0, 0, "", 1, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontFixture, PrintUsesGlyphRectangles) {
  aFont font(abFont().c_str());
  // The reversed text shows that source rectangles follow the characters: B comes first, from x 10
  // with width 12.
  font.print(0, 0, "BA");
  ASSERT_EQ(device.sprites.size(), 2u);
  EXPECT_FLOAT_EQ(device.sprites[0].srcX, 10);
  EXPECT_FLOAT_EQ(device.sprites[0].srcW, 12);
  EXPECT_FLOAT_EQ(device.sprites[1].srcX, 0);
  EXPECT_FLOAT_EQ(device.sprites[1].srcW, 10);
}

TEST_F(FontFixture, PrintfFormatsAndTruncates) {
  aFont font(abFont().c_str());
  font.printf(0, 0, 0, "%c%s%d", 'A', "B", 7);  // 7 has no glyph
  EXPECT_EQ(device.sprites.size(), 2u);
  device.sprites.clear();
  font.printf(0, 0, 0, nullptr);
  EXPECT_TRUE(device.sprites.empty());
  const std::string longText(400, 'A');
  font.printf(0, 0, 0, "%s", longText.c_str());
  // The formatted text is cut to 255 characters. Each A advances 10 + 2 = 12, so the last one
  // stands at 254 * 12 = 3048.
  ASSERT_EQ(device.sprites.size(), 255u);
  EXPECT_FLOAT_EQ(device.sprites.back().x, 254 * 12);
}

TEST_F(FontFixture, MissingFileGivesAnEmptyFont) {
  test::LogCapture log;
  aFont font(dir.file("none.fnt").c_str());
  EXPECT_TRUE(font.getImage().isEmpty());
  EXPECT_FLOAT_EQ(font.measure("AB").x, 0);
  font.print(0, 0, "AB");
  EXPECT_TRUE(device.sprites.empty());
  // A default-constructed font has to take the same calls as one whose file is missing, and draw
  // nothing.
  aFont empty;
  empty.print(0, 0, "AB");
  empty.printf(0, 0, 0, "%s", "AB");
  EXPECT_TRUE(device.sprites.empty());
}

}  // namespace
