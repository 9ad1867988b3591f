// Windows drawn by the SDL software renderer and compared with reference pictures: a panel with
// buttons, a justified paragraph, a scrolled list with clipped rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/gui_fixture.h"
#include "support/image_compare.h"
#include "support/render_fixture.h"
#include "support/test_support.h"
#include "tessel/graphics/a_graphserver.h"
#include "tessel/graphics/a_imagemanager.h"
#include "tessel/gui/a_gui.h"
#include "tessel/shell/a_entry.h"

namespace {

// 48 × 48 pieces: corners (8 × 8) in the four corners, side lines beside them, a gradient strip,
// a checkered fill for the panel, a plain fill for buttons and a bright one for the highlight.
std::vector<std::uint32_t> stylePicture() {
  std::vector<std::uint32_t> p(48 * 48, 0);
  auto fill = [&](int x0, int y0, int w, int h, auto colour) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) p[y * 48 + x] = colour(x - x0, y - y0);
  };
  auto solid = [](std::uint32_t c) { return [c](int, int) { return c; }; };
  const auto corner = [](int x, int y) { return (x + y) % 3 ? 0xFFE0B040u : 0xFF805010u; };
  fill(0, 0, 8, 8, corner);
  fill(40, 0, 8, 8, corner);
  fill(0, 40, 8, 8, corner);
  fill(40, 40, 8, 8, corner);
  fill(8, 0, 8, 3, [](int x, int) { return x < 6 ? 0xFFC09030u : 0xFF604010u; });   // top line
  fill(8, 45, 8, 3, [](int x, int) { return x < 6 ? 0xFFC09030u : 0xFF604010u; });  // bottom line
  fill(0, 8, 3, 8, [](int, int y) { return y < 6 ? 0xFFC09030u : 0xFF604010u; });   // left line
  fill(45, 8, 3, 8, [](int, int y) { return y < 6 ? 0xFFC09030u : 0xFF604010u; });  // right line
  fill(16, 8, 3, 8, [](int, int y) { return 0x80FFFFFFu - static_cast<std::uint32_t>(y) * 0x10000000u; });  // gradient
  fill(16, 16, 16, 16, [](int x, int y) { return ((x / 4 + y / 4) % 2) ? 0xFF203060u : 0xFF28387Au; });  // panel fill
  fill(32, 16, 8, 8, solid(0xFF406080));                                                                 // button fill
  fill(32, 24, 8, 8, solid(0xFFF0C020));  // highlight fill
  fill(32, 32, 8, 8, solid(0xC0FFFFFF));  // list bar
  return p;
}

const char* kStyles =
    "[BoxStyle]\nName = panel\nSideLineType = 2\nRectUpLine = 8 0 8 3\nRectDownLine = 8 45 8 3\n"
    "RectLeftLine = 0 8 3 8\nRectRightLine = 45 8 3 8\nGradientType = 1\nRectGradient = 16 8 3 8\n"
    "RectUgol1 = 0 0 8 8\nRectUgol2 = 40 0 8 8\nRectUgol3 = 0 40 8 8\nRectUgol4 = 40 40 8 8\n"
    "IntFillType = 2\nRectFillSprite = 16 16 16 16\nImageName = style\n"
    "[BoxStyle]\nName = button\nSideLineType = 1\nRectUpLine = 8 0 8 3\nRectDownLine = 8 45 8 3\n"
    "RectLeftLine = 0 8 3 8\nRectRightLine = 45 8 3 8\nGradientType = 0\n"
    "RectUgol1 = 0 0 0 0\nRectUgol2 = 0 0 0 0\nRectUgol3 = 0 0 0 0\nRectUgol4 = 0 0 0 0\n"
    "IntFillType = 1\nRectFillSprite = 32 16 8 8\nImageName = style\n"
    "[BoxStyle]\nName = hot\nSideLineType = 0\nGradientType = 0\n"
    "RectUgol1 = 0 0 0 0\nRectUgol2 = 0 0 0 0\nRectUgol3 = 0 0 0 0\nRectUgol4 = 0 0 0 0\n"
    "IntFillType = 1\nRectFillSprite = 32 24 8 8\nImageName = style\nColor = FFFFFFFF\n"
    "[BoxStyle]\nName = bar\nSideLineType = 0\nGradientType = 0\n"
    "RectUgol1 = 0 0 0 0\nRectUgol2 = 0 0 0 0\nRectUgol3 = 0 0 0 0\nRectUgol4 = 0 0 0 0\n"
    "IntFillType = 1\nRectFillSprite = 32 32 8 8\nImageName = style\nColor = 80FFFFFF\n";

// The graphics server on the SDL window and render device (the SDL platform installed).
class GuiGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_setRenderDevice(nullptr);  // the SDL device, not the environment's null one
    app_setHomeDir(env.dir.path().c_str());
    graphics = std::make_unique<aGraphServer>(800, 600, false, true);
    graphics->clearColour = 0xFF101010;
    env.picture("style.png", 48, 48, stylePicture());
    env.write("properties.txt", "style.png 8888 8888\n");
    env.write("load.txt", "style\n");
    std::string root = env.dir.path();
    root.pop_back();
    images = std::make_unique<aImageManager>(root.c_str(), env.dir.file("properties.txt").c_str(), root.c_str());
    images->loadList("load.txt");
  }
  void TearDown() override {
    gui.reset();
    images.reset();
    graphics.reset();
  }

  void load(const std::string& body, int fontHeight = 10) {
    const std::string path =
        env.write("w.gui", "[Fonts]\nF = " + env.font("f", 8, 4, fontHeight) + "\n" + kStyles + body);
    gui = std::make_unique<aGUI>(path.c_str(), images.get(), nullptr);
  }

  // The window drawn over a dark background; the rectangle of the back buffer around it.
  std::vector<std::uint32_t> render(int x, int y, int w, int h) {
    graphics->beginFrame();
    gui->draw();
    graphics->endFrame();
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(graphics->device().readPixels(pixels, width, height));
    EXPECT_EQ(width, 800);
    return test::crop(pixels, width, x, y, w, h);
  }

  aSdlPlatform sdl;
  aPlatformInstall install{sdl.parts()};
  guitest::Env env;  // its null device is replaced by the SDL one in SetUp
  std::unique_ptr<aGraphServer> graphics;
  std::unique_ptr<aImageManager> images;
  std::unique_ptr<aGUI> gui;
};

std::string button(const std::string& name, int y) {
  return "[Button]\nName = " + name + "\nLocalRect = 30 " + std::to_string(y) + " 140 26\nUseStatus = 2\nText = \"" +
         name + "\"\nFontName = F\nBoxStyleName = button\nABoxStyleName = hot\n";
}

TEST_F(GuiGolden, PanelWithButtons) {
  load(std::string(
           "[Text]\nLocalRect = 30 14 140 12\nUseStatus = 1\nText = \"MENU%>v1\"\nFontName = F\nColor = FF8090A0\n") +
       button("PLAY", 36) + button("OPTIONS", 70) + button("QUIT", 104) +
       "[Window]\nPanelStyle = panel\nXScreenCoord = 40\nYScreenCoord = 30\nWindowWidth = 200\nWindowHeight = 146\n"
       "ActiveElement = OPTIONS\n");
  ASSERT_EQ(gui->activeElement(), 2);
  gui->element(2).highlight = 255.0f;
  gui->element(3).highlight = 96.0f;  // fading out
  EXPECT_TRUE(test::compareWithReference(render(30, 20, 220, 166), 220, 166, "gui/panel_buttons.png"));
}

TEST_F(GuiGolden, FormattedParagraph) {
  env.write("para.txt",
            "Pellets glow along the dark halls of the maze and the fruit waits where the ghosts are slow.\n"
            "\nRun now and mind the doors!");
  load("[FormattedText]\nLocalRect = 10 10 180 100\nUseStatus = 1\nFontName = F\nColor = FFE0E0E0\nTextFromFile = " +
       env.dir.file("para.txt") +
       "\n[Window]\nXScreenCoord = 20\nYScreenCoord = 20\nWindowWidth = 200\nWindowHeight = 120\n");
  EXPECT_TRUE(test::compareWithReference(render(20, 20, 200, 120), 200, 120, "gui/formatted_text.png"));
}

TEST_F(GuiGolden, ScrolledListWithClippedRows) {
  load(
      "[Box]\nName = hl\nLocalRect = 0 0 0 0\nUseStatus = 1\nBoxStyleName = bar\n"
      "[Box]\nName = knob\nLocalRect = 0 0 0 0\nUseStatus = 3\nBoxStyleName = button\nABoxStyleName = hot\n"
      "[ScrollBar]\nName = sb\nLocalRect = 186 14 10 100\nSlider = knob\n"
      "[ListBox]\nName = list\nLocalRect = 14 14 168 100\nSelectElement = hl\nStep = 6\nListBoxSideAlign = 4\n"
      "LinkedScrollBar = sb\n"
      "[Window]\nPanelStyle = panel\nXScreenCoord = 30\nYScreenCoord = 30\nWindowWidth = 210\nWindowHeight = 128\n",
      16);
  const char* names[] = {"ALPHA %>10", "BRAVO %>20",   "CHARLIE %>30", "DELTA %>40",
                         "ECHO %>50",  "FOXTROT %>60", "GOLF %>70",    "HOTEL %>80"};
  for (const char* n : names) ASSERT_TRUE(gui->listAddRow(1, n, 0, 0xFFD0D0FF, false, false, 1.0f));
  // Rows 22 apart from y 17 in a list 100 high: the fifth shown row starts at 105 and is cut at
  // 114, and so is the highlight bar on it.
  ASSERT_TRUE(gui->listSelectRow(1, 6));
  gui->control(1).firstRow = 2;
  gui->update(0.0f);
  ASSERT_EQ(gui->element(0).visibility, aGuiShown);
  ASSERT_EQ(gui->element(gui->control(1).rows[6]).rect.y, 105);
  EXPECT_TRUE(test::compareWithReference(render(20, 20, 230, 140), 230, 140, "gui/scrolled_list.png"));
}

}  // namespace
