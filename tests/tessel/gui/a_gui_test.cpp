// Building windows from ".gui" files: defaults, texts, fonts, styles, controls and their log lines.
#include "tessel/gui/a_gui.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/gui_fixture.h"
#include "tessel/files/a_localeserver.h"
#include "tessel/graphics/a_font.h"
#include "tessel/graphics/a_imagemanager.h"
#include "tessel/shell/a_random.h"

namespace {

// Each test writes window text into a temporary file, builds an aGUI from it and checks the
// resulting elements, controls and captured log lines. The font registry and the live window count
// belong to the aGUI class rather than to one window, so which windows are alive at a given moment
// affects the results. The log collects for the whole test, so a test that checks for a line's
// absence after an earlier window has to clear it first.
class GuiLoad : public ::testing::Test {
 protected:
  // A window from the text, with the test font registered as "F".
  std::unique_ptr<aGUI> window(const std::string& body, aImageManager* images = nullptr) {
    // The counter gives each window its own file name within a test: w1.gui, w2.gui and so on. The
    // [Fonts] section goes ahead of the body, so a [Fonts] section inside a body is always the
    // second one in the file.
    const std::string path =
        env.write("w" + std::to_string(++m_count) + ".gui", "[Fonts]\nF = " + fontPath + "\n" + body);
    return std::make_unique<aGUI>(path.c_str(), images, nullptr);
  }

  // Compares the whole line, while log.contains is used in these tests for fragments such as
  // messages that end in a path.
  bool logged(const std::string& line) const {
    for (const std::string& l : log.lines())
      if (l == line) return true;
    return false;
  }

  // The order of these members matters: fontPath is initialised by a call on env, so env has to be
  // declared, and therefore constructed, before it.
  guitest::Env env;
  test::LogCapture log;
  std::string fontPath = env.font("f");

 private:
  int m_count = 0;
};

TEST_F(GuiLoad, MissingFileIsAnEmptyWindowThatStillCounts) {
  // The count is shared by all windows, so the test compares against its starting value instead of
  // assuming zero.
  const std::uint16_t before = aGUI::liveWindowCount();
  {
    const std::string path = env.dir.file("none.gui");
    // Built directly and not through window(), which would create the file. The inner scope
    // destroys the window before the last check on the live count.
    aGUI gui(path.c_str(), nullptr, nullptr);
    EXPECT_TRUE(log.contains("file_readFullAndMalloc. Error open file:"));
    EXPECT_TRUE(logged("aGUI: Not found sections in \"" + path + "\""));
    EXPECT_EQ(gui.elementCount(), 0u);
    EXPECT_EQ(gui.controlCount(), 0u);
    EXPECT_EQ(gui.rect(), Rect16{});
    EXPECT_EQ(gui.activeElement(), 0);
    EXPECT_EQ(gui.panelStyle(), kGuiNoIndex);
    EXPECT_EQ(aGUI::liveWindowCount(), before + 1);
    // Update and draw also have to work with no elements, no controls and no panel style; update
    // then reports that nothing happened.
    EXPECT_EQ(gui.update(0.02f), kGuiNothing);
    gui.draw();
  }
  EXPECT_EQ(aGUI::liveWindowCount(), before);
}

TEST_F(GuiLoad, ElementDefaultsAndWindow) {
  auto gui = window(
      "[Text]\nName = a\nLocalRect = 1 2 30 40\nUseStatus = 1\nText = \"x\"\nFontName = F\n"
      "[Box]\nName = b\nLocalRect = -5 6 7 8\nUseStatus = 2\nHorizontalGroup = 9\nActiveInHorGroup = 1\n"
      "HotKey = 30\nColor = 80FF0000\nBoxStyleName = s\nABoxStyleName = s\nActivateOnMBDown = 1\n"
      "[BoxStyle]\nName = s\nSideLineType = 0\nGradientType = 0\nIntFillType = 0\nRectUgol1 = 0 0 1 1\n"
      "RectUgol2 = 0 0 1 1\nRectUgol3 = 0 0 1 1\nRectUgol4 = 0 0 1 1\nImageName = none\n"
      "[Window]\nXScreenCoord = 100\nYScreenCoord = 50\nWindowWidth = 300\nWindowHeight = 200\n");
  ASSERT_EQ(gui->elementCount(), 2u);
  const GuiElement& a = gui->element(0);
  EXPECT_EQ(a.name, "a");
  EXPECT_EQ(a.kind, aGuiKind_Text);
  // Text a has no HorizontalGroup and, at index 0, gets group 1. The test on section letter case
  // uses the same default to show which sections were counted.
  EXPECT_EQ(a.group, 1);
  EXPECT_EQ(a.groupChoice, 0);
  EXPECT_EQ(a.rect, (Rect16{1, 2, 30, 40}));
  EXPECT_EQ(a.colour, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(a.textScale, 1.0f);
  EXPECT_EQ(a.font, 0);
  EXPECT_EQ(a.text, "x");
  EXPECT_EQ(a.activateOnPress, 0);

  const GuiElement& b = gui->element(1);
  EXPECT_EQ(b.kind, aGuiKind_Box);
  EXPECT_EQ(b.group, 9);
  EXPECT_EQ(b.groupChoice, 1);
  // The negative x survives, so LocalRect values are read as signed numbers.
  EXPECT_EQ(b.rect, (Rect16{-5, 6, 7, 8}));
  EXPECT_EQ(b.hotKey, 30);
  EXPECT_EQ(b.colour, 0x80FF0000u);
  // The [BoxStyle] section comes after the [Box] that names it and still resolves to index 0, so
  // style references do not depend on section order. The link from a list box to its scroll bar
  // does.
  EXPECT_EQ(b.boxStyle, 0);
  EXPECT_EQ(b.activeBoxStyle, 0);
  EXPECT_EQ(b.activateOnPress, 1);

  EXPECT_EQ(gui->rect(), (Rect16{100, 50, 300, 200}));
  EXPECT_EQ(gui->activeElement(), 1) << "the first element with visibility 2";
  EXPECT_EQ(gui->findElement("b"), 1);
  // Element names are matched with regard to letter case.
  EXPECT_EQ(gui->findElement("B"), kGuiNoIndex);
  EXPECT_EQ(aGUI::findFont("F"), 0);
  EXPECT_NE(aGUI::getFont("F"), nullptr);
  EXPECT_EQ(aGUI::getFont("G"), nullptr);
}

TEST_F(GuiLoad, TextValues) {
  aLocaleServer locale;
  const std::string localePath = env.write("locale.txt", "STR_HELLO = \"Hello\"\n");
  locale.load(localePath.c_str());
  struct Case {
    const char* value;
    const char* text;
    const char* logLine;  // null: none expected
  } cases[] = {
      {"\"word\"", "word", nullptr},
      {"\"say \"hi\" now\"", "say \"hi\" now", nullptr},
      {"\"open only", "open only", nullptr},
      {"\"cut ; here\"", "cut ", nullptr},  // the comment rule ends the value
      {"STR_HELLO", "Hello", nullptr},
      {"STR_HELLO   ; spaces stay", "", "aLocaleServer. String [STR_HELLO   ] not found"},
      {"\"\"", "", nullptr},
  };
  // Only the outer quotes are removed, so the inner ones around hi stay, and a missing closing
  // quote is accepted. A semicolon ends the value even between quotes: "cut ; here" is reduced to
  // an opening quote and cut with its blank, which gives "cut ". Without quotes the value is an
  // identifier for the locale server, and blanks before a semicolon remain part of it, so
  // STR_HELLO with three trailing blanks is not found and the text stays empty.
  for (const Case& c : cases) {
    log.clear();
    auto gui =
        window(std::string("[Text]\nLocalRect = 0 0 1 1\nUseStatus = 1\nFontName = F\nText = ") + c.value + "\n");
    ASSERT_EQ(gui->elementCount(), 1u) << c.value;
    EXPECT_EQ(gui->element(0).text, c.text) << c.value;
    if (c.logLine) {
      EXPECT_TRUE(logged(c.logLine)) << c.value;
    }
  }
}

TEST_F(GuiLoad, EmptyElementWithoutTextLogsTwiceAndQuotesAvoidIt) {
  // An empty locale server is enough here. It has to exist so that the lookup gets as far as
  // reporting the missing string; without one the window logs that the server was not created.
  aLocaleServer locale;
  // The absent Text key yields an empty value. Having no quotes, it is then looked up as an
  // identifier, which causes the second log line. A quoted empty text skips the lookup.
  auto gui = window("[Empty]\nLocalRect = 0 0 1 1\nUseStatus = 1\nFontName = F\n");
  EXPECT_TRUE(logged("aOptionsFile. Cannot find key: Text"));
  EXPECT_TRUE(logged("aLocaleServer. String [] not found"));
  log.clear();
  auto quiet = window("[Empty]\nLocalRect = 0 0 1 1\nUseStatus = 1\nFontName = F\nText = \"\"\n");
  EXPECT_FALSE(log.contains("Cannot find key"));
  EXPECT_FALSE(log.contains("aLocaleServer. String"));
}

TEST_F(GuiLoad, IdentifierWithoutLocaleServer) {
  // No aLocaleServer is alive in this test, so the unquoted identifier cannot be looked up and the
  // text stays empty.
  auto gui = window("[Text]\nLocalRect = 0 0 1 1\nUseStatus = 1\nFontName = F\nText = STR_X\n");
  EXPECT_TRUE(logged("aGUI: aLocaleServer not created"));
  EXPECT_EQ(gui->element(0).text, "");
}

TEST_F(GuiLoad, TextFromFileTakesEveryByte) {
  // The visible characters number 10 + 9 + 1 + 3 = 23. The length of 24 takes in the literal's
  // terminating zero as well, so the test also proves that a zero byte and the carriage return
  // reach the element's text unchanged.
  env.write("story.txt", std::string("line one\r\nline two\n\nend", 24));
  // TextFromFile takes precedence over a Text key in the same section.
  auto gui = window("[FormattedText]\nLocalRect = 0 0 1 1\nUseStatus = 1\nFontName = F\nTextFromFile = " +
                    env.dir.file("story.txt") + "\nText = \"ignored\"\n");
  EXPECT_EQ(gui->element(0).text, std::string("line one\r\nline two\n\nend", 24));
}

TEST_F(GuiLoad, NamesLoseTrailingSpacesTextKeepsThem) {
  // The blank after the closing quote is dropped while the one inside the quotes is kept. The
  // name, the font name and the active element each carry a comment, and their lookups succeed
  // only if the blanks before it are trimmed.
  auto gui = window(
      "[Text]\nName = title   ; a comment\nLocalRect = 0 0 1 1\nUseStatus = 2\nFontName = F  ; font\n"
      "Text = \"a \" \n"
      "[Window]\nXScreenCoord = 0\nYScreenCoord = 0\nWindowWidth = 1\nWindowHeight = 1\nActiveElement = title ;x\n");
  EXPECT_EQ(gui->findElement("title"), 0);
  EXPECT_EQ(gui->element(0).font, 0);
  EXPECT_EQ(gui->element(0).text, "a ");
  EXPECT_FALSE(log.contains("not found"));
}

TEST_F(GuiLoad, OnlyTheFirstFontsSectionAndTheFirstFileOfAName) {
  const std::string other = env.font("g", 20, 10, 30);
  // This window stays alive to the end of the test, which keeps F registered with its first file
  // while the later window is loaded.
  auto first = window("[Fonts]\nH = " + other + "\n[Text]\nLocalRect = 0 0 1 1\nUseStatus = 1\nFontName = H\n");
  EXPECT_EQ(aGUI::findFont("H"), kGuiNoIndex) << "a second [Fonts] section is not read";
  EXPECT_TRUE(logged("aGUI: Font with name \"H\" not found"));
  EXPECT_EQ(first->element(0).font, kGuiNoIndex);
  ASSERT_NE(aGUI::getFont("F"), nullptr);
  const float widthBefore = aGUI::getFont("F")->measure("A").x;

  // A later window naming F with another file keeps the first file.
  const std::string path = env.write("later.gui", "[Fonts]\nF = " + other + "\nK = " + other + "\n");
  aGUI later(path.c_str(), nullptr, nullptr);
  // The two fonts are F and K. H was never registered, and the second mention of F added no entry.
  EXPECT_EQ(aGUI::fontCount(), 2u);
  EXPECT_FLOAT_EQ(aGUI::getFont("F")->measure("A").x, widthBefore);
  EXPECT_FLOAT_EQ(aGUI::getFont("K")->measure("A").x, 20.0f);
}

TEST_F(GuiLoad, FontRegistryEmptiesWithTheLastWindow) {
  {
    auto a = window("");
    auto b = window("");
    EXPECT_EQ(aGUI::fontCount(), 1u);
    // Destroying one of two windows must leave the registry intact, since the other still refers
    // to its fonts by index. The last window goes at the end of the scope, and only then is the
    // registry emptied.
    a.reset();
    EXPECT_EQ(aGUI::fontCount(), 1u) << "another window is alive";
  }
  EXPECT_EQ(aGUI::fontCount(), 0u);
  EXPECT_EQ(aGUI::findFont("F"), kGuiNoIndex);
}

TEST_F(GuiLoad, ActiveBoxStyleOnlyNeededWhenSelectable) {
  const std::string style =
      "[BoxStyle]\nName = s\nSideLineType = 0\nGradientType = 0\nIntFillType = 0\nRectUgol1 = 0 0 0 0\n"
      "RectUgol2 = 0 0 0 0\nRectUgol3 = 0 0 0 0\nRectUgol4 = 0 0 0 0\nImageName = x\n";
  struct Case {
    int visibility;
    bool needsActive;
  } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
  // Visibility 2 and 3 make an element selectable, so only those ask for ABoxStyleName. The log is
  // cleared each round because the check covers the absence of the line as well as its presence.
  for (const Case& c : cases) {
    log.clear();
    auto gui = window(style + "[Button]\nLocalRect = 0 0 1 1\nUseStatus = " + std::to_string(c.visibility) +
                      "\nText = \"b\"\nFontName = F\nBoxStyleName = s\n");
    EXPECT_EQ(logged("aOptionsFile. Cannot find key: ABoxStyleName"), c.needsActive) << c.visibility;
    EXPECT_EQ(gui->element(0).boxStyle, 0);
    EXPECT_EQ(gui->element(0).activeBoxStyle, kGuiNoIndex);
  }
}

TEST_F(GuiLoad, MissingReferencesLogAndGiveNoIndex) {
  auto gui = window(
      "[Button]\nName = b\nLocalRect = 0 0 1 1\nUseStatus = 2\nText = \"b\"\nFontName = Nope\n"
      "BoxStyleName = none\nABoxStyleName = none\n"
      "[Slider]\nName = sl\nButton1 = ghost\nSlider = b\nLeftXBorder = 0\nRightXBorder = 100\n"
      "[Window]\nPanelStyle = gone\nXScreenCoord = 0\nYScreenCoord = 0\nWindowWidth = 10\nWindowHeight = 10\n"
      "ActiveElement = missing\n");
  EXPECT_TRUE(logged("aGUI: Font with name \"Nope\" not found"));
  EXPECT_TRUE(logged("aGUI: BoxStyle with name \"none\" not found"));
  EXPECT_TRUE(logged("aGUI: BoxStyle with name \"gone\" not found"));
  EXPECT_TRUE(logged("aGUI: Element with name \"ghost\" not found"));
  EXPECT_TRUE(logged("aGUI: ActiveElement \"missing\" not found!"));
  EXPECT_EQ(gui->element(0).font, kGuiNoIndex);
  EXPECT_EQ(gui->element(0).boxStyle, kGuiNoIndex);
  EXPECT_EQ(gui->panelStyle(), kGuiNoIndex);
  EXPECT_EQ(gui->control(0).button1, kGuiNoIndex);
  // Button2 is not in the file at all, and it ends with the same no-index value as Button1, whose
  // name matches no element.
  EXPECT_EQ(gui->control(0).button2, kGuiNoIndex);
  EXPECT_EQ(gui->control(0).knob, 0);
  EXPECT_EQ(gui->activeElement(), 0) << "falls back to the first element with visibility 2";
  // Drawing has to cope with an element whose font and box styles are all unresolved.
  gui->draw();
}

TEST_F(GuiLoad, ActiveElementRule) {
  struct Case {
    const char* statuses;  // visibility of elements e0, e1, e2
    const char* activeKey;
    std::uint16_t expected;
  } cases[] = {
      {"1 3 2", nullptr, 2}, {"1 3 3", nullptr, 1}, {"1 1 0", nullptr, 0}, {"2 2 2", "e2", 2}, {"1 1 1", "e1", 1},
  };
  // The status digits sit at even positions of the string, hence the index 2 * i. In "1 3 2"
  // element 2 wins, because visibility 2 is preferred even over an earlier 3. In "1 3 3" no
  // element has 2, so the first 3 is taken, and with neither the result is 0. A name in
  // ActiveElement overrides this and may even pick an element with visibility 1.
  for (const Case& c : cases) {
    std::string body;
    for (int i = 0; i < 3; ++i)
      body += "[Empty]\nName = e" + std::to_string(i) +
              "\nLocalRect = 0 0 1 1\nText = \"\"\nFontName = F\nUseStatus = " + c.statuses[2 * i] + "\n";
    body += "[Window]\nXScreenCoord = 0\nYScreenCoord = 0\nWindowWidth = 1\nWindowHeight = 1\n";
    if (c.activeKey) body += std::string("ActiveElement = ") + c.activeKey + "\n";
    EXPECT_EQ(window(body)->activeElement(), c.expected) << c.statuses;
  }
}

TEST_F(GuiLoad, WithoutWindowSection) {
  auto gui = window("[Text]\nLocalRect = 5 5 1 1\nUseStatus = 3\nText = \"\"\nFontName = F\n");
  EXPECT_TRUE(logged("Section \"Window\" not found"));
  EXPECT_EQ(gui->rect(), Rect16{});
  EXPECT_EQ(gui->activeElement(), 0);
}

TEST_F(GuiLoad, SectionsInOtherLetterCaseAreIgnored) {
  // Section names are matched with regard to letter case, so only [Text] creates an element, and
  // the lower-case [window] counts as a missing Window section.
  auto gui = window(
      "[button]\nLocalRect = 0 0 1 1\nUseStatus = 2\n[TEXT]\nLocalRect = 0 0 1 1\nUseStatus = 2\n"
      "[Text]\nLocalRect = 0 0 1 1\nUseStatus = 2\nText = \"t\"\nFontName = F\n"
      "[slider]\nSlider = x\n[window]\nXScreenCoord = 7\n");
  ASSERT_EQ(gui->elementCount(), 1u);
  EXPECT_EQ(gui->element(0).group, 1) << "ignored sections do not count as elements";
  EXPECT_EQ(gui->controlCount(), 0u);
  EXPECT_TRUE(logged("Section \"Window\" not found"));
}

TEST_F(GuiLoad, SliderStartsAtZeroAndStepsInTenthsWithoutStep) {
  auto gui = window(
      "[Button]\nName = knob\nLocalRect = 250 0 20 10\nUseStatus = 2\nText = \"\"\nFontName = F\nBoxStyleName = x\n"
      "ABoxStyleName = x\n"
      "[Slider]\nName = a\nSlider = knob\nLeftXBorder = 100\nRightXBorder = 300\n"
      "[Slider]\nName = b\nSlider = knob\nLeftXBorder = 100\nRightXBorder = 300\nStep = 7\n");
  // The knob's own x of 250 is overwritten: a slider starts at value zero, which puts the knob at
  // the left border, 100.
  EXPECT_EQ(gui->element(0).rect.x, 100);
  // The knob's width is taken off the travel before it is divided: (300 - 100 - 20) / 10 = 18.
  EXPECT_EQ(gui->control(0).step, 18);
  EXPECT_EQ(gui->control(1).step, 7);
  EXPECT_EQ(gui->findControl("b"), 1);
  EXPECT_EQ(gui->findControl("c"), kGuiNoIndex);
}

TEST_F(GuiLoad, ListBoxLinkNeedsTheScrollBarFirst) {
  const std::string elements =
      "[Box]\nName = bar\nLocalRect = 0 0 0 0\nUseStatus = 1\nBoxStyleName = x\n"
      "[Box]\nName = knob\nLocalRect = 0 0 0 0\nUseStatus = 3\nBoxStyleName = x\nABoxStyleName = x\n";
  const std::string list =
      "[ListBox]\nName = list\nLocalRect = 10 20 100 100\nSelectElement = bar\nStep = 4\n"
      "ListBoxSideAlign = 3\nLinkedScrollBar = sb\n";
  const std::string bar = "[ScrollBar]\nName = sb\nLocalRect = 120 20 10 100\nSlider = knob\nSliderMinHeight = 15\n";

  // Controls are resolved in file order. The list box is read before any scroll bar named sb
  // exists, so the link is logged as missing and stays unset, although the bar follows later in
  // the same file.
  auto after = window(elements + list + bar);
  EXPECT_TRUE(logged("aGUI: ScrollBar with name \"sb\" not found"));
  EXPECT_EQ(after->control(0).linkedScrollBar, kGuiNoIndex);

  log.clear();
  // With the bar first, it becomes control 0 and the list control 1, so the link holds index 0.
  auto before = window(elements + bar + list);
  EXPECT_FALSE(log.contains("ScrollBar with name"));
  const GuiControl& l = before->control(1);
  EXPECT_EQ(l.linkedScrollBar, 0);
  EXPECT_EQ(l.step, 4);
  EXPECT_EQ(l.sideAlign, 3);
  EXPECT_EQ(before->control(0).minKnobHeight, 15);
  EXPECT_EQ(before->element(0).clipRect, (Rect16{10, 20, 100, 100})) << "the highlight bar is clipped to the list";
  // Set up from the empty list: the knob fills the bar.
  EXPECT_EQ(before->element(1).rect, (Rect16{120, 0, 10, 100}));
}

TEST_F(GuiLoad, AnimImageFramesRunRowByRow) {
  env.picture("sheet.png", 128, 64, 0xFF00FF00);
  env.write("properties.txt", "sheet.png 8888 8888\n");
  env.write("load.txt", "sheet\n");
  std::string root = env.dir.path();
  root.pop_back();
  aImageManager images(root.c_str(), env.dir.file("properties.txt").c_str(), root.c_str());
  images.loadList("load.txt");

  // The sheet is 128 wide and a frame 32, so four frames fit in a row and frame 4 starts the
  // second row at 0, 32.
  auto gui = window(
      "[AnimImage]\nLocalRect = 0 0 32 32\nUseStatus = 1\nImageName = sheet\nManyFrames = 8\nAnimSpeed = 0.5\n"
      "AnimMode = 0\nStartFrame = 2\nRectNonActive = 0 0 32 32\nRectActive = 32 32 32 32\n",
      &images);
  const GuiElement& e = gui->element(0);
  ASSERT_TRUE(e.anim);
  ASSERT_EQ(e.anim->frameCount(), 8);
  const Rect16 expected[8] = {{0, 0, 32, 32},  {32, 0, 32, 32},  {64, 0, 32, 32},  {96, 0, 32, 32},
                              {0, 32, 32, 32}, {32, 32, 32, 32}, {64, 32, 32, 32}, {96, 32, 32, 32}};
  for (std::uint16_t i = 0; i < 8; ++i) EXPECT_EQ(e.anim->frame(i)->rect, expected[i]) << i;
  EXPECT_EQ(e.anim->currentFrame(), 2);
  EXPECT_FLOAT_EQ(e.anim->frameTime(), 0.5f);
  EXPECT_EQ(e.anim->mode(), 0);
  EXPECT_FALSE(e.anim->isStopped());
  EXPECT_EQ(e.pictureRect, (Rect16{0, 0, 32, 32}));
  ASSERT_TRUE(e.activeAnim);
  EXPECT_EQ(e.activeAnim->frame(0)->rect, (Rect16{32, 32, 32, 32}));
  // The active animation starts at x 32, so a row holds only three frames, at 32, 64 and 96. The
  // next would start at 128, the sheet's width, so frame 3 moves down one row to y 64.
  EXPECT_EQ(e.activeAnim->frame(2)->rect, (Rect16{96, 32, 32, 32}));
  EXPECT_EQ(e.activeAnim->frame(3)->rect, (Rect16{32, 64, 32, 32})) << "back to the key's x";

  // Defaults: loop, 0.025 s, a start frame within the count.
  auto defaults = window(
      "[AnimImage]\nLocalRect = 0 0 32 32\nUseStatus = 1\nImageName = sheet\nManyFrames = 4\n"
      "RectNonActive = 0 0 32 32\n",
      &images);
  const GuiElement& d = defaults->element(0);
  ASSERT_TRUE(d.anim);
  EXPECT_EQ(d.anim->mode(), 1);
  EXPECT_FLOAT_EQ(d.anim->frameTime(), 0.025f);
  // Without StartFrame the first frame is drawn at random, so only its range can be checked here.
  // The next test seeds the generator to check exact values.
  EXPECT_LT(d.anim->currentFrame(), 4);
  EXPECT_FALSE(d.activeAnim) << "no RectActive, no active animation";
}

TEST_F(GuiLoad, AnimImageWithoutStartFrameDrawsItFromTheEngineGenerator) {
  env.picture("sheet.png", 128, 64, 0xFF00FF00);
  env.write("properties.txt", "sheet.png 8888 8888\n");
  env.write("load.txt", "sheet\n");
  std::string root = env.dir.path();
  root.pop_back();
  aImageManager images(root.c_str(), env.dir.file("properties.txt").c_str(), root.c_str());
  images.loadList("load.txt");
  const char* text =
      "[AnimImage]\nLocalRect = 0 0 32 32\nUseStatus = 1\nImageName = sheet\nManyFrames = 7\n"
      "RectNonActive = 0 0 32 32\n";
  // Seed 1 draws 41 then 18467: frames 41 % 7 = 6 and 18467 % 7 = 1.
  a_srand(1);
  // Each window takes one number from the generator for its single animation, so the two have to
  // be built in this order after seeding.
  auto first = window(text, &images);
  auto second = window(text, &images);
  ASSERT_TRUE(first->element(0).anim && second->element(0).anim);
  EXPECT_EQ(first->element(0).anim->currentFrame(), 6);
  EXPECT_EQ(second->element(0).anim->currentFrame(), 1);
}

TEST_F(GuiLoad, ImageKeys) {
  env.picture("pic.png", 16, 16, 0xFFFF0000);
  env.write("properties.txt", "pic.png 8888 8888\n");
  env.write("load.txt", "pic\n");
  std::string root = env.dir.path();
  root.pop_back();
  aImageManager images(root.c_str(), env.dir.file("properties.txt").c_str(), root.c_str());
  images.loadList("load.txt");
  auto gui = window(
      "[Image]\nLocalRect = 0 0 8 8\nUseStatus = 1\nImageName = pic  \nRectNonActive = 0 0 8 8\n"
      "[Image]\nLocalRect = 0 0 8 8\nUseStatus = 1\nImageName = nothing\nRectActive = 1 2 3 4\n",
      &images);
  // The blanks after pic are trimmed before the image is looked up; otherwise the picture would
  // not be found.
  EXPECT_EQ(gui->element(0).picture.width(), 16);
  EXPECT_EQ(gui->element(0).pictureRect, (Rect16{0, 0, 8, 8}));
  EXPECT_EQ(gui->element(0).activePictureRect, Rect16{});
  EXPECT_TRUE(gui->element(1).picture.isEmpty());
  // The rectangle is read from the file even when the image itself is missing.
  EXPECT_EQ(gui->element(1).activePictureRect, (Rect16{1, 2, 3, 4}));
  EXPECT_TRUE(logged("aImageManager. Cannot find image: nothing"));
}

}  // namespace

namespace {

TEST(GuiLoadSounds, DefaultsClonesAndMissingSounds) {
  guitest::Env env;
  test::LogCapture log;
  guitest::Sounds sounds(env, {"move", "pick"});
  // The second [Sounds] section is ignored, so the default move sound stays move and does not
  // become pick.
  const std::string path = env.write(
      "w.gui",
      "[Sounds]\nMoveCursor = move  ; trailing blanks go\nSelectElement = gone\n"
      "[Empty]\nLocalRect = 0 0 1 1\nUseStatus = 2\nText = \"\"\nFontName = F\n"
      "[Empty]\nLocalRect = 0 0 1 1\nUseStatus = 2\nText = \"\"\nFontName = F\nSoundMove = nope\nSoundSelect = pick\n"
      "[Sounds]\nMoveCursor = pick\n");
  {
    aGUI gui(path.c_str(), nullptr, sounds.manager.get());
    EXPECT_EQ(gui.defaultMoveSound(), sounds.manager->find("move"));
    EXPECT_EQ(gui.defaultSelectSound(), nullptr);
    EXPECT_TRUE(log.contains("aSoundManager. Cannot find sound: gone"));
    EXPECT_TRUE(log.contains("aSoundManager. Cannot find sound: nope"));
    EXPECT_TRUE(log.contains("aSoundManager. Cannot clone NULL sound"));
    const GuiElement& a = gui.element(0);
    const GuiElement& b = gui.element(1);
    ASSERT_NE(a.moveSound, nullptr);
    EXPECT_NE(a.moveSound, gui.defaultMoveSound()) << "a clone, not the default itself";
    EXPECT_EQ(a.selectSound, nullptr);
    // A SoundMove that names an unknown sound leaves the element silent; it does not fall back to
    // the window's default.
    EXPECT_EQ(b.moveSound, nullptr);
    ASSERT_NE(b.selectSound, nullptr);
    // The two clones are the first element's move sound, copied from the default, and the second
    // element's own select sound. The missing sounds add none.
    EXPECT_EQ(sounds.manager->cloneCount(), 2u);
  }
  // Destroying the window gives its clones back. The sound manager is declared outside the inner
  // scope so that it outlives the window and can still be asked for the count.
  EXPECT_EQ(sounds.manager->cloneCount(), 0u);
}

}  // namespace
