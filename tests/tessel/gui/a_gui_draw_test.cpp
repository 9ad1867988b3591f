// Drawing a window through the null render device: where texts, pictures and box styles land,
// in which colours, and the clipping of list rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/gui_fixture.h"
#include "tessel/graphics/a_graphserver.h"
#include "tessel/graphics/a_imagemanager.h"
#include "tessel/gui/a_gui.h"
#include "tessel/platform/null/a_nullwindowsystem.h"

namespace {

// The test font: 8-pixel glyphs, a 4-pixel blank, 10 high, 16 glyphs a row.
struct Glyph {
  char c;
  float x, y;
  std::uint32_t colour;
};

// Fixture for drawing a window into a recording device. SetUp writes two pictures and loads them
// through an image manager, window() writes and opens a .gui file, and the helpers sort the
// recorded sprites by the width of their texture: 128 for the font, 64 for box.png, 40 for
// pic.png. These widths have to stay distinct, or sprites of one picture would be taken for
// another's.
class GuiDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 64 × 64 style picture: the corners, lines and fill are told apart by their source rects.
    env.picture("box.png", 64, 64, 0xFF808080);
    env.picture("pic.png", 40, 20, 0xFF0000FF);
    env.write("properties.txt", "box.png 8888 8888\npic.png 8888 8888\n");
    env.write("load.txt", "box\npic\n");
    std::string root = env.dir.path();
    root.pop_back();
    images = std::make_unique<aImageManager>(root.c_str(), env.dir.file("properties.txt").c_str(), root.c_str());
    images->loadList("load.txt");
  }
  // Windows hold a plain pointer to the manager. The tests keep theirs in locals, which are gone
  // by the time this runs.
  void TearDown() override { images.reset(); }

  // A window at (100, 50), 300 × 200.
  std::unique_ptr<aGUI> window(const std::string& body) {
    // The counter gives each window its own file, so a test can open several without overwriting
    // the earlier ones.
    const std::string path =
        env.write("w" + std::to_string(++m_count) + ".gui",
                  "[Fonts]\nF = " + fontPath + "\n" + body +
                      "[Window]\nXScreenCoord = 100\nYScreenCoord = 50\nWindowWidth = 300\nWindowHeight = 200\n");
    return std::make_unique<aGUI>(path.c_str(), images.get(), nullptr);
  }

  // The glyph sprites drawn so far (the font's picture is the only one 128 wide).
  std::vector<Glyph> glyphs() const {
    std::vector<Glyph> out;
    for (const aSpriteDraw& s : env.device.sprites) {
      if (s.texture != fontTexture()) continue;
      // Works back from the source rect to the character. 'S', for example, is cut from x 24, y
      // 30: row 30 / 10 = 3, column 24 / 8 = 3, and 32 + 3 × 16 + 3 = 83. The division by 10 must
      // come before the multiplication by 16 for the row to be a whole number.
      const int c = 32 + static_cast<int>(s.srcY) / 10 * 16 + static_cast<int>(s.srcX) / 8;
      out.push_back({static_cast<char>(c), s.x, s.y, s.colour});
    }
    return out;
  }
  std::string glyphText() const {
    std::string t;
    for (const Glyph& g : glyphs()) t += g.c;
    return t;
  }
  aTextureId fontTexture() const {
    for (const auto& [id, tex] : env.device.textures)
      if (tex.info.width == 128) return id;
    return 0;
  }
  std::vector<aSpriteDraw> spritesOf(int width) const {
    std::vector<aSpriteDraw> out;
    for (const aSpriteDraw& s : env.device.sprites)
      for (const auto& [id, tex] : env.device.textures)
        if (id == s.texture && tex.info.width == width) out.push_back(s);
    return out;
  }

  // Stays ahead of fontPath, whose initialiser uses it to write the font, and of images, which is
  // destroyed first.
  guitest::Env env;
  std::string fontPath = env.font("f");
  std::unique_ptr<aImageManager> images;

 private:
  int m_count = 0;
};

// Builds the section for one text element in font F, which window() defines. Anything in extra is
// added as further lines of the same section.
std::string text(const std::string& kind, const std::string& rect, const std::string& value,
                 const std::string& extra = "") {
  return "[" + kind + "]\nLocalRect = " + rect + "\nUseStatus = 1\nFontName = F\nText = \"" + value + "\"\n" + extra;
}

// "%>" splits the text into a left part and a tail set against the right edge. The element ends at
// 100 + 200 = 300 and "1200" is 4 × 8 = 32 wide, so the tail starts at 268. In the glyph list
// "Score" takes 0 to 4, the tail 5 to 8, and "plain" starts at 9.
TEST_F(GuiDraw, TextWithRightAlignedTail) {
  auto gui = window(text("Text", "0 10 200 20", "Score%>1200") + text("Text", "0 40 200 20", "plain"));
  gui->draw();
  const std::vector<Glyph> g = glyphs();
  ASSERT_EQ(glyphText(), "Score1200plain");
  EXPECT_FLOAT_EQ(g[0].x, 100.0f);
  EXPECT_FLOAT_EQ(g[0].y, 60.0f);
  EXPECT_FLOAT_EQ(g[8].x + 8, 300.0f) << "the tail ends at the element's right edge";
  EXPECT_FLOAT_EQ(g[5].x, 300.0f - 32);
  EXPECT_FLOAT_EQ(g[9].x, 100.0f);
}

// The highlight loses its fraction and is added to each channel, alpha included, with a ceiling of
// 255. From 80 = 128, a highlight of 70 gives 198 = C6, 126.5 gives 254 = FE, and 127 reaches FF.
TEST_F(GuiDraw, CenteredTextAndHighlightColours) {
  auto gui = window(text("CenteredText", "0 0 101 31", "ab", "Color = 80808080\n"));
  struct Case {
    float highlight;
    std::uint32_t colour;
  } cases[] = {{0.0f, 0x80808080},   {70.0f, 0xC6C6C6C6},  {200.0f, 0xFFFFFFFF},
               {127.9f, 0xFFFFFFFF}, {127.0f, 0xFFFFFFFF}, {126.5f, 0xFEFEFEFE}};
  for (const Case& c : cases) {
    // The device keeps adding to its record, so the sprites of the previous case have to go before
    // the glyphs are counted.
    env.device.sprites.clear();
    gui->element(0).highlight = c.highlight;
    gui->draw();
    const std::vector<Glyph> g = glyphs();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].colour, c.colour) << c.highlight;
    // (101 - 16) >> 1 = 42, (31 - 10) >> 1 = 10.
    EXPECT_FLOAT_EQ(g[0].x, 142.0f);
    EXPECT_FLOAT_EQ(g[0].y, 60.0f);
  }
}

// Justified lines share the leftover width among their blanks. "aaa bbb" is 24 + 4 + 24 = 52 wide
// in an element of 60, so its one blank grows by 8 and "bbb" starts at 24 + 4 + 8 = 36. In the
// last case "aa bb cc" leaves 4 pixels for two blanks, which puts "bb" at 16 + 6 = 22 and "cc" at
// 22 + 16 + 6 = 44.
TEST_F(GuiDraw, FormattedTextJustifies) {
  struct Line {
    const char* word;
    float x, y;
  };
  struct Case {
    const char* value;
    std::vector<Line> words;  // first glyph of each word
  } cases[] = {
      // Two full lines stretched to 60 pixels, then a line ended by a break (ragged), then the
      // last line at the end of the text (stretched too).
      {"aaa bbb ccc ddd eee\\nfff ggg",
       {{"aaa", 0, 0},
        {"bbb", 36, 0},
        {"ccc", 0, 10},
        {"ddd", 36, 10},
        {"eee", 0, 20},
        {"fff", 0, 30},
        {"ggg", 36, 30}}},
      // An empty line is one line height.
      {"aa\\n\\nbb", {{"aa", 0, 0}, {"bb", 0, 20}}},
      // CR LF is one break; leading blanks are drawn but not stretched.
      {"  a b\\r\\nc", {{"a", 8, 0}, {"b", 20, 0}, {"c", 0, 10}}},
      // Cut back to the last break: 56 wide with two blanks, 2 more each.
      {"aa bb cc zzzzzz", {{"aa", 0, 0}, {"bb", 22, 0}, {"cc", 44, 0}, {"zzzzzz", 0, 10}}},
  };
  for (const Case& c : cases) {
    std::string value = c.value;
    // The case strings hold a backslash and a letter, which keeps them on one line in failure
    // messages. The real control characters are put in here, before the text goes to the file.
    for (std::size_t p; (p = value.find("\\n")) != std::string::npos;) value.replace(p, 2, "\n");
    for (std::size_t p; (p = value.find("\\r")) != std::string::npos;) value.replace(p, 2, "\r");
    env.write("para.txt", value);
    auto gui = window("[FormattedText]\nLocalRect = 0 0 60 100\nUseStatus = 1\nFontName = F\nTextFromFile = " +
                      env.dir.file("para.txt") + "\n");
    env.device.sprites.clear();
    gui->draw();
    const std::vector<Glyph> g = glyphs();
    for (const Line& w : c.words) {
      bool found = false;
      for (std::size_t i = 0; i < g.size() && !found; ++i) {
        // A word is found by its first letter at the exact expected place. Exact float comparison
        // works because all the positions are small whole numbers.
        if (g[i].c != w.word[0] || g[i].y != 50.0f + w.y || g[i].x != 100.0f + w.x) continue;
        found = true;
        for (std::size_t k = 1; w.word[k]; ++k) {
          // Stops the test before g is indexed past its end when a word was cut short.
          ASSERT_LT(i + k, g.size());
          EXPECT_EQ(g[i + k].c, w.word[k]);
          EXPECT_FLOAT_EQ(g[i + k].x, 100.0f + w.x + 8 * k) << w.word;
        }
      }
      EXPECT_TRUE(found) << "\"" << w.word << "\" at " << w.x << "," << w.y << " in \"" << c.value << "\"";
    }
  }
}

TEST_F(GuiDraw, FormattedTextStopsAtTheBottomAndStepsOverWideWords) {
  env.write("para.txt", "aa\nbb\ncc\ndd\nee");
  env.write("wide.txt", "bb\ncc aaaaaaaaaaaaaaaaaaaa dd");
  auto gui = window("[FormattedText]\nLocalRect = 0 0 60 41\nUseStatus = 1\nFontName = F\nTextFromFile = " +
                    env.dir.file("para.txt") + "\n");
  gui->draw();
  EXPECT_EQ(glyphText(), "aabbccdd") << "lines at 0, 10, 20, 30 fit (y + 10 < 41), one at 40 does not";

  // The height of 100 leaves room for all four lines, so here nothing is lost to the bottom limit.
  // The long word is 20 × 8 = 160 pixels in an element 60 wide.
  auto wide = window("[FormattedText]\nLocalRect = 0 0 60 100\nUseStatus = 1\nFontName = F\nTextFromFile = " +
                     env.dir.file("wide.txt") + "\n");
  env.device.sprites.clear();
  wide->draw();
  EXPECT_EQ(glyphText(), "bbccdd") << "a word wider than the element is not drawn; the text after it still is";
  // The word is stepped over on a line of its own, so "dd" is on the fourth line (window y 50 + 30).
  ASSERT_FALSE(glyphs().empty());
  EXPECT_FLOAT_EQ(glyphs().back().y, 80.0f);
}

// The plain style has no side lines and an empty fourth corner rect, so just three corners are
// drawn. Its 4 × 4 fill piece is stretched over the 40 × 30 box, which gives the scales 40 / 4 =
// 10 and 30 / 4 = 7.5.
TEST_F(GuiDraw, BoxStyles) {
  const std::string style =
      "[BoxStyle]\nName = plain\nSideLineType = 0\nGradientType = 0\nIntFillType = 1\nRectFillSprite = 20 20 4 4\n"
      "RectUgol1 = 0 0 5 6\nRectUgol2 = 10 0 5 6\nRectUgol3 = 0 10 5 6\nRectUgol4 = 0 0 0 0\nImageName = box\n"
      "Color = FF102030\n"
      "[BoxStyle]\nName = lined\nSideLineType = 2\nRectUpLine = 30 0 8 2\nRectDownLine = 30 4 8 3\n"
      "RectLeftLine = 40 0 4 8\nRectRightLine = 48 0 5 8\nGradientType = 1\nRectGradient = 56 0 2 4\n"
      "RectUgol1 = 0 0 6 6\nRectUgol2 = 0 0 6 6\nRectUgol3 = 0 0 6 6\nRectUgol4 = 0 0 6 6\nIntFillType = 2\n"
      "RectFillSprite = 20 20 10 10\nImageName = box\n";
  auto gui = window(style + "[Box]\nLocalRect = 10 20 40 30\nUseStatus = 1\nBoxStyleName = plain\n");
  gui->draw();
  std::vector<aSpriteDraw> s = spritesOf(64);
  ASSERT_EQ(s.size(), 4u) << "the fill and three corners; no side lines";
  EXPECT_FLOAT_EQ(s[0].x, 110.0f) << "not inset: the line pieces are empty";
  EXPECT_FLOAT_EQ(s[0].y, 70.0f);
  EXPECT_FLOAT_EQ(s[0].scaleX, 10.0f);
  EXPECT_FLOAT_EQ(s[0].scaleY, 7.5f);
  EXPECT_EQ(s[0].colour, 0xFF102030u);
  EXPECT_FLOAT_EQ(s[2].x, 110.0f + 40 - 5) << "corner 2 at the right";
  EXPECT_FLOAT_EQ(s[3].y, 70.0f + 30 - 6) << "corner 3 at the bottom";

  // The fill is inset by the thickness of each line: 40 − 4 − 5 = 31 wide and 30 − 2 − 3 = 25
  // high, hence 4 × 3 tiles of 10, the last ones partial. The lines run between the 6-pixel
  // corners, 40 − 12 = 28 across and 30 − 12 = 18 down.
  auto lined = window(style + "[Box]\nLocalRect = 0 0 40 30\nUseStatus = 1\nBoxStyleName = lined\n");
  env.device.sprites.clear();
  lined->draw();
  s = spritesOf(64);
  // Fill tiled over (104, 52, 31, 25): 4 × 3 tiles; top and bottom lines 28 long in 8-pixel
  // tiles (4 each); left and right 18 long in 8-pixel tiles (3 each), each with a stretched
  // gradient; four corners.
  ASSERT_EQ(s.size(), 12u + 4 + 4 + 3 + 1 + 3 + 1 + 4);
  EXPECT_FLOAT_EQ(s[0].x, 104.0f);
  EXPECT_FLOAT_EQ(s[0].y, 52.0f);
  // The sprites come as fill, top line, bottom line, left line, so the left gradient is at index
  // 23. It is stretched from 2 × 4 to the 4 × 18 area of the left line, which gives the scales 2
  // and 4.5, and it starts below the corner at 50 + 6 = 56.
  const aSpriteDraw& gradient = s[12 + 4 + 4 + 3];
  EXPECT_FLOAT_EQ(gradient.srcX, 56.0f);
  EXPECT_FLOAT_EQ(gradient.x, 100.0f);
  EXPECT_FLOAT_EQ(gradient.y, 56.0f);
  EXPECT_FLOAT_EQ(gradient.scaleX, 2.0f);
  EXPECT_FLOAT_EQ(gradient.scaleY, 4.5f);
}

TEST_F(GuiDraw, ButtonFadesInItsActiveStyle) {
  const std::string styles =
      "[BoxStyle]\nName = n\nSideLineType = 0\nGradientType = 0\nIntFillType = 1\nRectFillSprite = 0 0 8 8\n"
      "RectUgol1 = 0 0 0 0\nRectUgol2 = 0 0 0 0\nRectUgol3 = 0 0 0 0\nRectUgol4 = 0 0 0 0\nImageName = box\n"
      "[BoxStyle]\nName = a\nSideLineType = 0\nGradientType = 0\nIntFillType = 1\nRectFillSprite = 8 8 8 8\n"
      "RectUgol1 = 0 0 0 0\nRectUgol2 = 0 0 0 0\nRectUgol3 = 0 0 0 0\nRectUgol4 = 0 0 0 0\nImageName = box\n"
      "Color = 80FFEEDD\n";
  auto gui = window(styles +
                    "[Button]\nLocalRect = 0 0 80 20\nUseStatus = 2\nText = \"ok\"\nFontName = F\n"
                    "Color = 80808080\nBoxStyleName = n\nABoxStyleName = a\n");
  // The fraction is dropped and 100 = 0x64 takes the place of the style's own alpha of 0x80; the
  // red, green and blue of the active style are kept.
  gui->element(0).highlight = 100.7f;
  gui->draw();
  std::vector<aSpriteDraw> s = spritesOf(64);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(s[1].colour, 0x64FFEEDDu) << "the active style with the highlight as alpha";
  // The faded colour must be made on a copy. Writing it back to the style would change other
  // elements that use it and the next draw.
  EXPECT_EQ(gui->boxStyle(1).colour, 0x80FFEEDDu) << "the stored colour is unchanged";
  const std::vector<Glyph> g = glyphs();
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].colour, 0x80808080u) << "button texts are not raised";
  // "ok" is 16 wide in a button of 80, so it starts (80 − 16) / 2 = 32 from the left.
  EXPECT_FLOAT_EQ(g[0].x, 100.0f + 32);

  // Without a highlight the active style is left out altogether instead of being drawn with zero
  // alpha.
  gui->element(0).highlight = 0.0f;
  env.device.sprites.clear();
  gui->draw();
  EXPECT_EQ(spritesOf(64).size(), 1u);
}

// The scale is element size over source size: 80 / 20 and 40 / 10 both give 4. At highlight 255
// the active picture is drawn over the normal one, with full alpha.
TEST_F(GuiDraw, ImagesScaleToTheElement) {
  auto gui = window(
      "[Image]\nLocalRect = 10 10 80 40\nUseStatus = 1\nImageName = pic\nRectNonActive = 0 0 20 10\n"
      "RectActive = 20 10 20 10\nColor = FF00FF00\n"
      "[Image]\nLocalRect = 0 0 80 40\nUseStatus = 1\nImageName = pic\n");
  gui->element(0).highlight = 255.0f;
  gui->draw();
  std::vector<aSpriteDraw> s = spritesOf(40);
  ASSERT_EQ(s.size(), 2u) << "an Image without a picture rect draws nothing";
  EXPECT_FLOAT_EQ(s[0].x, 110.0f);
  EXPECT_FLOAT_EQ(s[0].scaleX, 4.0f);
  EXPECT_FLOAT_EQ(s[0].scaleY, 4.0f);
  EXPECT_EQ(s[0].colour, 0xFF00FF00u);
  EXPECT_FLOAT_EQ(s[1].srcX, 20.0f);
  EXPECT_EQ(s[1].colour, 0xFF00FF00u);
}

// The frames lie side by side, so frame 1 starts one frame width to the right: at 10 for the
// normal rect and at 5 for the narrower active one.
TEST_F(GuiDraw, AnimImagesDrawTheirCurrentFrames) {
  auto gui = window(
      "[AnimImage]\nLocalRect = 0 0 20 20\nUseStatus = 1\nImageName = pic\nManyFrames = 2\nStartFrame = 1\n"
      "AnimMode = 0\nRectNonActive = 0 0 10 10\nRectActive = 0 10 5 10\nColor = 80FFFFFF\n");
  gui->draw();
  std::vector<aSpriteDraw> s = spritesOf(40);
  ASSERT_EQ(s.size(), 1u) << "no highlight: the active animation is not drawn";
  EXPECT_FLOAT_EQ(s[0].srcX, 10.0f) << "frame 1";
  EXPECT_FLOAT_EQ(s[0].scaleX, 2.0f);
  EXPECT_EQ(s[0].colour, 0x80FFFFFFu);

  gui->element(0).highlight = 64.0f;
  env.device.sprites.clear();
  gui->draw();
  s = spritesOf(40);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_FLOAT_EQ(s[1].srcX, 5.0f);
  EXPECT_FLOAT_EQ(s[1].srcY, 10.0f);
  // The element is 20 wide and the active frame 5, so the scale is 4, twice that of the normal
  // frame. A highlight of 64 = 0x40 becomes the alpha.
  EXPECT_FLOAT_EQ(s[1].scaleX, 4.0f) << "scaled by the active rect's size";
  EXPECT_EQ(s[1].colour, 0x40FFFFFFu);
}

// Two separate reasons to draw nothing: the first text is hidden, and the second names font G
// while the window file defines just F.
TEST_F(GuiDraw, HiddenElementsAndMissingFontsDrawNothing) {
  auto gui = window(text("Text", "0 0 100 10", "a") +
                    "[Text]\nLocalRect = 0 0 10 10\nUseStatus = 1\nFontName = G\n"
                    "Text = \"b\"\n");
  gui->element(0).visibility = aGuiHidden;
  gui->draw();
  EXPECT_TRUE(glyphs().empty());
}

TEST_F(GuiDraw, ListRowsAreClipped) {
  // A local object known to the platform by pointer, so it has to be withdrawn before the test
  // returns.
  aNullWindowSystem ws;
  platform_setWindowSystem(&ws);
  auto server = std::make_unique<aGraphServer>(800, 600, false, true);
  aGraphServer& graphics = *server;
  auto gui = window(
      "[Box]\nName = bar\nLocalRect = 0 0 0 0\nUseStatus = 1\nBoxStyleName = x\n"
      "[ListBox]\nName = list\nLocalRect = 10 20 100 25\nSelectElement = bar\nListBoxSideAlign = 2\n");
  gui->listAddRow(0, "a", 0, 0xFFFFFFFF, false, false, 1.0f);
  gui->listAddRow(0, "b", 0, 0xFFFFFFFF, false, false, 1.0f);
  gui->listAddRow(0, "c", 0, 0xFFFFFFFF, false, false, 1.0f);
  gui->update(0.0f);
  // Drops what setting up the server and updating the list recorded, so the clips compared below
  // come from draw alone.
  env.device.calls.clear();
  gui->draw();
  std::vector<std::string> clips;
  for (const std::string& c : env.device.calls)
    if (c.rfind("clip", 0) == 0) clips.push_back(c);
  // The highlight bar, then rows a, b and c (c starts at y 40, above the bottom at 45): each
  // clipped to the list rect (rows: narrowed by the side align) moved by the window, and the
  // viewport put back after each.
  const std::string full = "clip 0,0,800,600";
  // The list rect (10, 20) moved by the window's (100, 50) gives 110,70. A side align of 2 takes 2
  // pixels off each side of the rows: x 112 and width 96.
  const std::vector<std::string> expected = {"clip 110,70,100,25", full, "clip 112,70,96,25", full,
                                             "clip 112,70,96,25",  full, "clip 112,70,96,25", full};
  EXPECT_EQ(clips, expected);
  EXPECT_EQ(glyphText(), "abc");
  EXPECT_EQ(graphics.getViewport(), (Rect16{0, 0, 800, 600}));
  // The window goes first, then the server, and the window system is withdrawn last, so nothing
  // outlives what it may still use.
  gui.reset();
  server.reset();
  platform_setWindowSystem(nullptr);
}

// The window asks for the graphics server when it draws: one made after the window clips its
// rows, and drawing after the server is gone clips nothing and reaches no freed server.
TEST_F(GuiDraw, ClippingFollowsTheGraphicsServerOfTheMoment) {
  auto gui = window("[ListBox]\nName = list\nLocalRect = 10 20 100 25\n");
  gui->listAddRow(0, "a", 0, 0xFFFFFFFF, false, false, 1.0f);
  gui->update(0.0f);
  // Counts the calls that begin with "clip"; rfind with position 0 can match at the start and
  // nowhere else.
  auto clipCount = [&] {
    int n = 0;
    for (const std::string& c : env.device.calls) n += c.rfind("clip", 0) == 0;
    return n;
  };
  env.device.clearRecord();
  gui->draw();
  EXPECT_EQ(clipCount(), 0) << "no server, no viewport";
  {
    // The braces end the server before the third draw, which is the case where a window that had
    // kept its pointer would reach a destroyed object.
    aGraphServer server(800, 600, false, true);
    env.device.clearRecord();
    gui->draw();
    EXPECT_EQ(clipCount(), 2) << "the row clipped, then the viewport put back";
  }
  env.device.clearRecord();
  gui->draw();
  EXPECT_EQ(clipCount(), 0);
  // The row itself is still drawn once the server is gone; what drops out is the clipping around
  // it.
  EXPECT_EQ(glyphText(), "a");
}

}  // namespace
