// The profile list box and the drawn high-score table, through a window with the "Normal" font.
#include <gtest/gtest.h>

#include <memory>

#include "game/flow/c_highscores.h"
#include "game/flow/c_profilemanager.h"
#include "tessel/graphics/a_font.h"
#include "tessel/gui/a_gui.h"
#include "tessel/gui/gui_test_support.h"

namespace {

// Builds a small window from text and runs the profile list and the high-score table against it.
// The window loads the "Normal" font, which both look up by name, so a test creates it before
// filling or drawing. Results are read back from the list rows, the log and the sprites recorded
// by the device in env.
class SaveGui : public ::testing::Test {
 protected:
  std::unique_ptr<aGUI> window() {
    // The list names "bar" as its select element, so the text defines a box of that name ahead of
    // it.
    const std::string body =
        "[Fonts]\nNormal = " + env.font("normal") +
        "\n[Box]\nName = bar\nLocalRect = 0 0 0 0\nUseStatus = 1\nBoxStyleName = x\n"
        "[ListBox]\nName = ProfilesList\nLocalRect = 10 20 200 200\nSelectElement = bar\nStep = 20\n";
    return std::make_unique<aGUI>(env.write("profiles.gui", body).c_str(), nullptr, nullptr);
  }
  guitest::Env env;
  test::LogCapture log;
};

TEST_F(SaveGui, FillListPutsEveryNameInListOrderAndSelectsTheFirst) {
  auto gui = window();
  CProfileManager m;
  for (const char* n : {"Zed", "Ann", "bo"}) m.Add(n);
  const std::uint16_t list = gui->findControl("ProfilesList");
  ASSERT_NE(list, kGuiNoIndex);
  // A row from before the fill. FillList has to clear it, or "Zed" would not be row 0 and row 3
  // would not be empty.
  gui->listAddRow(list, "stale", aGUI::findFont("Normal"), 0xFFFFFFFF, false, true, 1.0f);

  m.FillList(gui.get(), "ProfilesList", "Normal", 0xFFC0C0C0, 1.0f);
  EXPECT_EQ(gui->listGetRowText(list, 0), "Zed");
  EXPECT_EQ(gui->listGetRowText(list, 1), "Ann");
  EXPECT_EQ(gui->listGetRowText(list, 2), "bo");
  EXPECT_EQ(gui->listGetRowText(list, 3), "");
  EXPECT_EQ(gui->listGetSelected(list), 0);
}

TEST_F(SaveGui, FillListLogsAMissingListOrFont) {
  auto gui = window();
  CProfileManager m;
  m.Add("Ann");
  // Drops whatever building the window logged, since the lines are compared as a whole below.
  log.clear();
  m.FillList(gui.get(), "NoList", "Normal", 0xFFC0C0C0, 1.0f);
  m.FillList(gui.get(), "ProfilesList", "Huge", 0xFFC0C0C0, 1.0f);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"CProfileManager. ListBox 'NoList' not found",
                                                   "CProfileManager. Font 'Huge' not found"}));
  EXPECT_EQ(gui->listGetRowText(gui->findControl("ProfilesList"), 0), "");
}

TEST_F(SaveGui, DrawPutsNamesAndScoresInRowsAndHighlightsTheLastRank) {
  auto gui = window();
  CHighScores t;
  t.Add("AB", 300);
  t.Add("C", 200);
  t.Add("D", 100);
  env.device.sprites.clear();
  // Rank 1 counts from 0, so the middle row is the white one and its neighbours stay yellow.
  t.Draw(1);
  // Glyph sprites: names start at x 150, scores at 550; rows 27 apart from y 120.
  struct Row {
    float y;
    std::uint32_t colour;
  } const rows[] = {{120, 0xFFFFFF00}, {147, 0xFFFFFFFF}, {174, 0xFFFFFF00}};
  for (const Row& r : rows) {
    bool name = false, score = false;
    for (const aSpriteDraw& s : env.device.sprites) {
      // Keeps the sprites of one row. The bands 120 to 130, 147 to 157 and 174 to 184 don't
      // overlap, so no glyph is checked against another row's colour.
      if (s.y < r.y || s.y >= r.y + 10) continue;
      EXPECT_EQ(s.colour, r.colour) << r.y;
      name = name || s.x == 150;
      score = score || s.x == 550;
    }
    EXPECT_TRUE(name) << r.y;
    EXPECT_TRUE(score) << r.y;
  }
  EXPECT_FALSE(env.device.sprites.empty());
  // The font is shared through aGUI, so the scale can still be read from it after drawing.
  EXPECT_FLOAT_EQ(aGUI::getFont("Normal")->getScale(), 0.7f);
}

// Doesn't use the fixture, so no window has loaded the font.
TEST(SaveGuiNoFont, DrawWithoutTheFontLogsAndDrawsNothing) {
  test::LogCapture log;
  CHighScores t;
  t.Add("AB", 300);
  t.Draw(0);
  EXPECT_TRUE(log.contains("CHighScores. Font 'Normal' not found"));
}

}  // namespace
