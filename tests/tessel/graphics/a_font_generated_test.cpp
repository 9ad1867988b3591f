// Fonts made by the fontgen tool, read back by aFont: metrics against FreeType's own, glyph
// rectangles against the ink in the picture, and the baked effects.
#ifdef KORVANE_FONTGEN

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "support/draw_recorder.h"
#include "support/test_support.h"
#include "tessel/base/a_picturedecoder.h"
#include "tessel/graphics/a_font.h"

namespace {

// Runs the fontgen tool as a separate process on DejaVu faces, loads the .fnt it writes through
// aFont, decodes the .png beside it, and compares both with FreeType's figures and the ink in the
// pixels. Generated::make joins these steps and overwrites the fixture's single picture on each
// call, so pixel checks apply to the font made last. Two tests stand apart: one checks the tool's
// exit codes, the other opens fonts already made by the build. All of it is compiled only when
// KORVANE_FONTGEN is defined.
const std::string kMono = std::string(KORVANE_DEJAVU_DIR) + "/DejaVuSansMono.ttf";
const std::string kSans = std::string(KORVANE_DEJAVU_DIR) + "/DejaVuSans.ttf";

int runFontgen(const std::string& args) {
  const std::string command = std::string(KORVANE_FONTGEN) + " " + args + " 2>/dev/null";
  // system() returns a wait status, not the exit code, so the macros have to unpack it. A tool
  // killed by a signal gives -1, which matches none of the expected codes.
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// FreeType's view of a face at a pixel size.
struct Face {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  Face(const std::string& file, int px) {
    FT_Init_FreeType(&lib);
    FT_New_Face(lib, file.c_str(), 0, &face);
    // A width of 0 tells FreeType to use the height for both directions.
    FT_Set_Pixel_Sizes(face, 0, px);
  }
  ~Face() {
    // The face goes first: closing the library also frees its faces, and FT_Done_Face would then
    // touch freed memory.
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
  }
  int cellHeight() const {
    // FreeType metrics are in 1/64 pixel and the descender is negative. Both ends round outwards:
    // 18.5 up and 4.7 down become 19 - (-5) = 24 rows.
    return int(std::ceil(face->size->metrics.ascender / 64.0)) - int(std::floor(face->size->metrics.descender / 64.0));
  }
  int advance(unsigned code) const {
    // Loading overwrites the face's single glyph slot, so the advance is read at once.
    FT_Load_Char(face, code, FT_LOAD_DEFAULT);
    return int(std::lround(face->glyph->advance.x / 64.0));
  }
  // Index 0 is the face's "missing glyph".
  bool has(unsigned code) const { return FT_Get_Char_Index(face, code) != 0; }
};

struct Generated : ::testing::Test {
  test::TempDir dir;
  // A fixture member, so it outlives the fonts that test bodies create as locals.
  test::DrawRecorder device;
  aPicture picture;

  std::string make(const std::string& name, const std::string& args) {
    const std::string out = dir.file(name);
    EXPECT_EQ(runFontgen(args + " --out " + out), 0);
    const std::string png = test::readFile(out + ".png");
    EXPECT_TRUE(picture_decode(png.data(), png.size(), picture));
    return out + ".fnt";
  }
  std::uint32_t pixel(int x, int y) const { return picture.pixels[std::size_t(y) * picture.width + x]; }
  // The default threshold counts even the faintest antialiased pixel; 200 counts just nearly solid
  // ones.
  int inkIn(const Rect16& r, std::uint32_t minAlpha = 1) const {
    int n = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x) n += (pixel(x, y) >> 24) >= minAlpha;
    return n;
  }
};

TEST_F(Generated, MetricsMatchTheFace) {
  const int px = 20;
  aFont font(make("mono", "--font " + kMono + " --size " + std::to_string(px)).c_str());
  Face face(kMono, px);
  EXPECT_EQ(font.getHeight(), face.cellHeight());
  EXPECT_EQ(font.getTracking(), 0);
  EXPECT_FLOAT_EQ(font.getScale(), 1);
  EXPECT_EQ(font.getFormat16(), aFormat_A4R4G4B4);
  EXPECT_EQ(font.getFormat32(), aFormat_A8R8G8B8);

  int exact = 0;
  for (unsigned c = 32; c <= 126; ++c) {
    const Rect16& g = font.getGlyph(static_cast<unsigned char>(c));
    const int advance = face.advance(c);
    // The cell is the advance, widened only where ink hangs over it.
    EXPECT_GE(g.width, advance) << c;
    EXPECT_LE(g.width, advance + 3) << c;
    // Adds 1 for a match and 0 otherwise.
    exact += g.width == advance;
    EXPECT_EQ(g.height, font.getHeight());
    ASSERT_LE(g.x + g.width, picture.width) << c;
    ASSERT_LE(g.y + g.height, picture.height) << c;
  }
  EXPECT_GE(exact, 90);  // a monospace face: nearly all glyphs are exactly one advance wide
  const std::string text = "Hello, fonts!";
  int sum = 0;
  for (char c : text) sum += face.advance(static_cast<unsigned char>(c));
  EXPECT_NEAR(font.measure(text.c_str()).x, sum, 2);

  // Latin-1 beyond ASCII where the face has it; never the C1 controls.
  for (unsigned c = 127; c < 160; ++c) EXPECT_EQ(font.getGlyph(static_cast<unsigned char>(c)).width, 0) << c;
  for (unsigned c = 160; c <= 255; ++c)
    EXPECT_EQ(font.getGlyph(static_cast<unsigned char>(c)).width > 0, face.has(c)) << c;
  EXPECT_GT(font.getGlyph(0xE9).width, 0);  // é
}

TEST_F(Generated, RectanglesHoldTheInkAndNothingElse) {
  aFont font(make("sans", "--font " + kSans + " --size 18 --width 200").c_str());
  EXPECT_LE(picture.width, 200);
  EXPECT_EQ(inkIn(font.getGlyph(' ')), 0);  // the blank is a real, empty glyph
  EXPECT_GT(font.getGlyph(' ').width, 0);
  for (unsigned char c : std::string("AgWij@")) EXPECT_GT(inkIn(font.getGlyph(c), 200), 3) << c;
  // No ink outside the glyph rectangles; white glyphs with alpha.
  std::vector<bool> covered(picture.pixels.size(), false);
  // Absent glyphs have width 0 and mark nothing. A pixel claimed twice means that drawing one
  // character would show part of another.
  for (int c = 0; c < 256; ++c) {
    const Rect16& g = font.getGlyph(static_cast<unsigned char>(c));
    for (int y = g.y; y < g.y + g.height; ++y)
      for (int x = g.x; x < g.x + g.width; ++x) {
        EXPECT_FALSE(covered[std::size_t(y) * picture.width + x]) << "glyphs overlap at " << c;
        covered[std::size_t(y) * picture.width + x] = true;
      }
  }
  int stray = 0, coloured = 0;
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const std::uint32_t p = picture.pixels[i];
    // Fully transparent pixels are left out of both counts, so their colour does not matter.
    if ((p >> 24) && !covered[i]) ++stray;
    if ((p >> 24) && (p & 0xFFFFFF) != 0xFFFFFF) ++coloured;
  }
  EXPECT_EQ(stray, 0);
  EXPECT_EQ(coloured, 0);
}

TEST_F(Generated, OutlineAndGradientAreBaked) {
  const int px = 24;
  aFont font(make("fancy", "--font " + kSans +
                               " --size 24 --outline 2 --outline-colour FF000000"
                               " --gradient FFFF0000,FF0000FF")
                 .c_str());
  Face face(kSans, px);
  // An outline of 2 adds 2 pixels on each of two opposite sides, hence 4 in height and at least 4
  // in width.
  EXPECT_EQ(font.getHeight(), face.cellHeight() + 4);
  EXPECT_EQ(font.getTracking(), -2);  // neighbours' outlines touch
  EXPECT_GE(font.getGlyph('I').width, face.advance('I') + 4);
  // In the H: the fill is red at the top, blue at the baseline, and the rim is the dark outline.
  const Rect16& g = font.getGlyph('H');
  int dark = 0, topRows = 0, bottomRows = 0;
  long topRedness = 0, bottomRedness = 0;
  const int capTop = g.y + 2 + int(std::ceil(face.face->size->metrics.ascender / 64.0)) - 17;
  // The baseline lies below the cell's top by the 2 outline rows and the rounded-up ascender.
  // capTop is 17 rows above it.
  const int baseline = g.y + 2 + int(std::ceil(face.face->size->metrics.ascender / 64.0));
  for (int y = g.y; y < g.y + g.height; ++y)
    for (int x = g.x; x < g.x + g.width; ++x) {
      const std::uint32_t p = pixel(x, y);
      // Blended edge pixels mix fill, outline and background, so only fully opaque ones are
      // judged.
      if ((p >> 24) != 255) continue;
      const int r = (p >> 16) & 0xFF, gr = (p >> 8) & 0xFF, b = p & 0xFF;
      if (r < 20 && gr < 20 && b < 20) {
        ++dark;
        continue;
      }
      EXPECT_LT(gr, 20) << "fill is a red-blue mix";
      // Red minus blue is 255 for pure red and -255 for pure blue. The comma keeps the sum and its
      // count under one condition.
      if (y <= capTop + 3) topRedness += r - b, ++topRows;
      if (y >= baseline - 3) bottomRedness += r - b, ++bottomRows;
    }
  // Must be fatal: the counts are divisors below.
  ASSERT_GT(topRows, 5);
  ASSERT_GT(bottomRows, 5);
  EXPECT_GT(topRedness / topRows, 120);
  EXPECT_LT(bottomRedness / bottomRows, -120);
  EXPECT_GT(dark, 20);
}

TEST_F(Generated, ShadowOffsetsTheCell) {
  aFont plain(make("plain", "--font " + kSans + " --size 16").c_str());
  aFont shadowed(make("shadow", "--font " + kSans + " --size 16 --shadow 2,3").c_str());
  // The cell grows by the shadow's offset, 2 across and 3 down. Tracking stays 0, unlike with an
  // outline, so the wider cell also spaces letters further apart.
  EXPECT_EQ(shadowed.getHeight(), plain.getHeight() + 3);
  EXPECT_EQ(shadowed.getGlyph('A').width, plain.getGlyph('A').width + 2);
  EXPECT_EQ(shadowed.getTracking(), 0);
}

TEST(Fontgen, RefusesBadArguments) {
  test::TempDir dir;
  EXPECT_EQ(runFontgen(""), 2);
  EXPECT_EQ(runFontgen("--font " + kSans + " --size 0 --out " + dir.file("x")), 2);
  EXPECT_EQ(runFontgen("--font " + kSans + " --size 12 --outline 99 --out " + dir.file("x")), 2);
  EXPECT_EQ(runFontgen("--font " + kSans + " --size 12 --bogus 1 --out " + dir.file("x")), 2);
  // From here the arguments are well formed but a file cannot be read or written, which gives exit
  // code 1 instead of 2.
  EXPECT_EQ(runFontgen("--font " + dir.file("none.ttf") + " --size 12 --out " + dir.file("x")), 1);
  EXPECT_EQ(runFontgen("--font " + kSans + " --size 12 --out " + dir.file("no/such/dir/x")), 1);
}

// The fonts the build made for the game: each one loads, with its picture and its glyphs.
TEST(GameFonts, MadeByTheBuild) {
  test::DrawRecorder device;
  for (const char* name : {"menu", "title", "hud", "text", "small"}) {
    const std::string path = std::string(KORVANE_FONT_DIR) + "/" + name + ".fnt";
    // A new capture for each font, opened before loading, ties any message to the font named in
    // the failure.
    test::LogCapture log;
    aFont font(path.c_str());
    EXPECT_TRUE(log.lines().empty()) << name;
    EXPECT_FALSE(font.getImage().isEmpty()) << name;
    EXPECT_GT(font.getHeight(), 10) << name;
    EXPECT_FLOAT_EQ(font.getScale(), 1) << name;
    for (unsigned char c : std::string("AZaz09 !?")) EXPECT_GT(font.getGlyph(c).width, 0) << name << " " << c;
    EXPECT_GT(font.measure("SCORE 000000").x, 50) << name;
  }
}

}  // namespace

#endif
