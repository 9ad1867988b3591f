// A window's update: navigation, activation, highlights, and the slider, scroll bar, list box and
// check box controls, driven by scripted key and mouse states.
#include <gtest/gtest.h>

#include <memory>

#include "support/gui_fixture.h"
#include "tessel/audio/a_sound.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/gui/a_gui.h"
#include "tessel/input/a_inputserver.h"
#include "tessel/platform/null/a_nullinputdevices.h"
#include "tessel/platform/null/a_nullwindowsystem.h"
#include "tessel/shell/a_messagepump.h"

namespace {

using guitest::ScriptedInput;

// An element section: kind, name, local rect, visibility and any extra keys.
std::string element(const std::string& kind, const std::string& name, const std::string& rect, int visibility,
                    const std::string& extra = "") {
  // Sections are joined by plain concatenation, so any text passed as extra has to end with a
  // newline; otherwise the next section's header would land on the same line as the last key.
  return "[" + kind + "]\nName = " + name + "\nLocalRect = " + rect + "\nUseStatus = " + std::to_string(visibility) +
         "\nText = \"" + name + "\"\nFontName = F\n" + extra;
}

// Each test builds its own window from layout text and drives it through the one scripted input
// held here. Element rectangles are local to the window while the mouse is in screen coordinates,
// so a test adds (100, 50): an element at local 0 40, 50 × 20, is hit at x 100..149, y 90..109.
class GuiUpdate : public ::testing::Test {
 protected:
  // A window at (100, 50), 300 × 200.
  std::unique_ptr<aGUI> window(const std::string& body, aSoundManager* sounds = nullptr, int fontHeight = 10) {
    // The font is made once and then reused, so fontHeight counts only while fontPath is empty. A
    // test that needs a second height has to clear fontPath first, as ScrollBarKnobSizes does.
    if (fontPath.empty()) fontPath = env.font("f", 8, 4, fontHeight);
    // The running number gives every window its own file, so a test can hold two windows at once
    // without the second layout overwriting the first.
    const std::string path =
        env.write("w" + std::to_string(++m_count) + ".gui",
                  "[Fonts]\nF = " + fontPath + "\n" + body +
                      "[Window]\nXScreenCoord = 100\nYScreenCoord = 50\nWindowWidth = 300\nWindowHeight = 200\n");
    return std::make_unique<aGUI>(path.c_str(), nullptr, sounds);
  }

  // One frame: update with the scripted input, then age the key states.
  std::uint16_t frame(aGUI& gui, float dt = 0.0f) {
    const std::uint16_t r = gui.update(dt);
    input.next();
    return r;
  }
  // Plays a whole key stroke in two frames and returns the result of the press frame only. Both
  // frames pass no time, so highlights do not fade during a stroke; the second also replaces
  // lastResult().
  std::uint16_t key(aGUI& gui, int scanCode) {
    input.press(scanCode);
    const std::uint16_t r = frame(gui);
    input.release(scanCode);
    frame(gui);
    return r;
  }

  guitest::Env env;
  ScriptedInput input;
  std::string fontPath;

 private:
  int m_count = 0;
};

TEST_F(GuiUpdate, GroupNavigation) {
  auto gui = window(element("Text", "W", "0 0 10 10", 2, "HorizontalGroup = 1\n") +
                    element("Text", "X", "0 20 10 10", 2, "HorizontalGroup = 2\n") +
                    element("Text", "Y", "20 20 10 10", 2, "HorizontalGroup = 2\nActiveInHorGroup = 1\n") +
                    element("Text", "Z", "0 40 10 10", 2, "HorizontalGroup = 3\n"));
  // Element indices follow the order of the sections in the layout, so these constants must be
  // kept in step with the window built above.
  const std::uint16_t W = 0, X = 1, Y = 2, Z = 3;
  ASSERT_EQ(gui->activeElement(), W);
  // The steps build on each other: each one starts from the element and the group choices left by
  // the step before, so they cannot be reordered.
  struct Step {
    int key;
    std::uint16_t active;
  } steps[] = {
      {DIK_DOWN, Y},                                                // the group's chosen element
      {DIK_LEFT, X},                                                // and the choice moves along
      {DIK_UP, W},    {DIK_DOWN, X}, {DIK_DOWN, Z}, {DIK_DOWN, W},  // wraps to the smallest group
      {DIK_UP, Z},                                                  // wraps to the largest group
      {DIK_RIGHT, Z},                                               // alone in its group
  };
  for (const Step& s : steps) {
    EXPECT_EQ(key(*gui, s.key), kGuiNothing);
    EXPECT_EQ(gui->activeElement(), s.active) << "after key " << s.key;
  }
  // Left moved the choice of group 2 from Y to X, and it stayed there while the later steps left
  // the group and came back. That is why the second Down in the table reaches X and not Y.
  EXPECT_EQ(gui->element(X).groupChoice, 1);
  EXPECT_EQ(gui->element(Y).groupChoice, 0);
}

TEST_F(GuiUpdate, HorizontalWalkWrapsAndSkipsOtherGroups) {
  // Two elements stand in the way of a walk through group 1: b belongs to group 5, and c is in the
  // group but has UseStatus 1, which shows it without making it selectable.
  auto gui = window(element("Text", "a", "0 0 10 10", 2, "HorizontalGroup = 1\n") +
                    element("Text", "b", "0 0 10 10", 2, "HorizontalGroup = 5\n") +
                    element("Text", "c", "0 0 10 10", 1, "HorizontalGroup = 1\n") +
                    element("Text", "d", "0 0 10 10", 2, "HorizontalGroup = 1\n"));
  key(*gui, DIK_LEFT);
  EXPECT_EQ(gui->activeElement(), 3) << "from 0 down, wrapping to the last index";
  key(*gui, DIK_RIGHT);
  EXPECT_EQ(gui->activeElement(), 0) << "from 3 up, wrapping to 0; 1 and 2 are skipped";
}

TEST_F(GuiUpdate, MouseOnlyElements) {
  // UseStatus 3 makes m reachable by mouse and hot key but not by the arrows. On screen a covers y
  // 50..69, m 150..169 and b 200..219.
  auto gui = window(element("Text", "a", "0 0 50 20", 2) + element("Text", "m", "0 100 50 20", 3, "HotKey = 30\n") +
                    element("Text", "b", "0 150 50 20", 2));
  for (int k : {DIK_DOWN, DIK_DOWN, DIK_UP}) {
    key(*gui, k);
    EXPECT_NE(gui->activeElement(), 1) << "never reached by the arrows";
  }
  EXPECT_EQ(key(*gui, 30), 1) << "hot key";
  EXPECT_EQ(gui->activeElement(), 1);
  // The hot key has just made m the active element, so this Enter does reach a mouse-only element
  // and still reports nothing.
  EXPECT_EQ(key(*gui, DIK_RETURN), kGuiNothing) << "Enter does nothing on a mouse-only element";

  input.mouse(110, 50 + 160);  // over b
  frame(*gui);
  EXPECT_EQ(gui->activeElement(), 2);
  input.mouse(110, 50 + 105);  // over m
  frame(*gui);
  EXPECT_EQ(gui->activeElement(), 1);
  EXPECT_EQ(key(*gui, DIK_RETURN), kGuiNothing);
  // Unlike Enter, a click works on m. The press alone reports nothing, because m has no
  // ActivateOnMBDown; its index comes with the release.
  input.pressButton();
  EXPECT_EQ(frame(*gui), kGuiNothing);
  input.releaseButton();
  EXPECT_EQ(frame(*gui), 1) << "clickable";
}

TEST_F(GuiUpdate, HoverNeedsMovementOrAHeldButton) {
  auto gui = window(element("Text", "a", "0 0 50 20", 2) + element("Text", "b", "0 40 50 20", 2));
  input.mouse(110, 95);  // over b
  frame(*gui);
  ASSERT_EQ(gui->activeElement(), 1);
  key(*gui, DIK_UP);
  EXPECT_EQ(gui->activeElement(), 0);
  frame(*gui);
  EXPECT_EQ(gui->activeElement(), 0) << "a resting mouse does not take the focus back";
  // Held is written directly instead of calling pressButton(), so the window sees a button that is
  // down without a fresh press, and hover is tested apart from clicking.
  input.in.mouseButtons[0] = guitest::Held;
  frame(*gui);  // the button was not down at the last update yet
  frame(*gui);
  EXPECT_EQ(gui->activeElement(), 1) << "with the button held it does";
}

TEST_F(GuiUpdate, SwitchingWindowsIsNoMouseMovement) {
  auto first = window(element("Text", "a", "0 0 50 20", 2));
  // Only the second window has an element under y 95: b covers screen y 90..109. In the first
  // window the same point is empty, so that frame does nothing but store the position.
  auto second = window(element("Text", "a", "0 0 50 20", 2) + element("Text", "b", "0 40 50 20", 2));
  input.mouse(110, 95);  // over b of the second window
  frame(*first);         // the move is seen by the first window and stored
  frame(*second);
  EXPECT_EQ(second->activeElement(), 0) << "the mouse did not move since the last update of any window";
  // One pixel is enough to count as movement, and the point is still over b.
  input.mouse(111, 95);
  frame(*second);
  EXPECT_EQ(second->activeElement(), 1);
}

TEST_F(GuiUpdate, EdgesOfElementRectangles) {
  // Element a covers screen x 110..129 and y 60..79: the left and top edges belong to it, while
  // 110 + 20 = 130 and 60 + 20 = 80 are already outside. Element b fills the window but is not
  // selectable, so the misses land on it and must report nothing.
  auto gui = window(element("Text", "a", "10 10 20 20", 3) + element("Text", "b", "0 0 300 200", 1));
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {{110, 60, true}, {129, 79, true}, {130, 70, false}, {120, 80, false}, {109, 70, false}};
  for (const Case& c : cases) {
    input.mouse(c.x, c.y);
    input.pressButton();
    frame(*gui);
    input.releaseButton();
    EXPECT_EQ(frame(*gui), c.hit ? 0 : kGuiNothing) << c.x << "," << c.y;
  }
}

TEST_F(GuiUpdate, PressAndReleaseActivation) {
  // The sounds are declared before the window so that they are destroyed after it. The window
  // releases its clones when it goes, and the manager has to be alive for that.
  guitest::Sounds sounds(env, {"move", "select"});
  auto gui = window(
      "[Sounds]\nMoveCursor = move\nSelectElement = select\n" +
          element("Button", "b", "0 0 50 20", 2, "BoxStyleName = x\nABoxStyleName = x\n") +
          element("Button", "now", "0 50 50 20", 2, "BoxStyleName = x\nABoxStyleName = x\nActivateOnMBDown = 1\n"),
      sounds.manager.get());
  ASSERT_NE(gui->element(0).selectSound, nullptr);
  // With separate clones, isPlaying() below can tell which element made the sound.
  ASSERT_NE(gui->element(0).selectSound, gui->element(1).selectSound) << "each element has its own clone";

  input.mouse(110, 55);
  input.pressButton();
  EXPECT_EQ(frame(*gui), kGuiNothing);
  EXPECT_EQ(sounds.plays(), 1) << "the select sound plays on the press";
  EXPECT_TRUE(gui->element(0).selectSound->isPlaying());
  input.releaseButton();
  EXPECT_EQ(frame(*gui), 0) << "reported on the release";

  // Released outside the window: nothing.
  input.pressButton();
  frame(*gui);
  // The press was on b and only the release is outside. A release out there neither activates b
  // nor cancels the window; cancelling takes a press outside.
  input.mouse(10, 10);
  input.releaseButton();
  EXPECT_EQ(frame(*gui), kGuiNothing);

  // Screen y 105 is local 55, inside "now", which covers local y 50..69.
  input.mouse(110, 105);
  input.pressButton();
  EXPECT_EQ(frame(*gui), 1) << "ActivateOnMBDown reports on the press";
  input.releaseButton();
  EXPECT_EQ(frame(*gui), kGuiNothing) << "and not again on the release";

  // Enter plays the active element's select sound.
  const int before = sounds.plays();
  // The last click left "now" active, so Enter reports index 1.
  EXPECT_EQ(key(*gui, DIK_RETURN), 1);
  EXPECT_EQ(sounds.plays(), before + 1);
  EXPECT_TRUE(gui->element(1).selectSound->isPlaying());
  // key() returned 1 from its press frame, but its release frame has run since then and
  // overwritten the stored result.
  EXPECT_EQ(gui->lastResult(), kGuiNothing);
}

TEST_F(GuiUpdate, EscapeAndClickOutsideCancel) {
  auto gui = window(element("Text", "a", "0 0 50 20", 2));
  EXPECT_EQ(key(*gui, DIK_ESCAPE), kGuiCancel);
  // The window covers x 100..399 and y 50..249, so x 50 is to the left of it.
  input.mouse(50, 50);
  input.pressButton();
  EXPECT_EQ(frame(*gui), kGuiCancel);
  EXPECT_EQ(gui->lastResult(), kGuiCancel);
  input.releaseButton();
  frame(*gui);
  input.mouse(399, 249);  // last pixel inside
  input.pressButton();
  EXPECT_EQ(frame(*gui), kGuiNothing);
  // The left button went down inside the window and has not been released. Being still down while
  // the mouse is outside is no new press, so it does not cancel either.
  input.in.mouseButtons[1] = guitest::Pressed;  // the right button does not cancel
  input.mouse(10, 10);
  EXPECT_EQ(frame(*gui), kGuiNothing);
}

TEST_F(GuiUpdate, SoundsFollowNavigation) {
  guitest::Sounds sounds(env, {"move", "other"});
  // The three elements cover the three sources of a move sound: a takes the [Sounds] default, b
  // switches it off with NOSOUND, and c names its own. This gives two clones, for a and c.
  auto gui = window("[Sounds]\nMoveCursor = move\n" + element("Text", "a", "0 0 10 10", 2) +
                        element("Text", "b", "0 20 10 10", 2, "SoundMove = NOSOUND\n") +
                        element("Text", "c", "0 40 10 10", 2, "SoundMove = other\n"),
                    sounds.manager.get());
  ASSERT_NE(gui->element(0).moveSound, nullptr);
  EXPECT_EQ(gui->element(1).moveSound, nullptr);
  ASSERT_NE(gui->element(2).moveSound, nullptr);
  EXPECT_EQ(gui->element(0).selectSound, nullptr) << "no default select sound";
  EXPECT_EQ(sounds.manager->cloneCount(), 2u);
  // Element c's clone shares the sample of "other".
  sounds.manager->find("other")->play();
  // Clones are different objects from the sound they were made from, so the test compares the
  // sample last played to learn which sound was heard.
  const std::string other = sounds.lastSample();
  gui->element(2).moveSound->play();
  EXPECT_EQ(sounds.lastSample(), other);
  gui->element(0).moveSound->play();
  EXPECT_NE(sounds.lastSample(), other);
  const int base = sounds.plays();

  key(*gui, DIK_DOWN);
  EXPECT_EQ(sounds.plays(), base + 1) << "vertical moves play the sound of the element left";
  key(*gui, DIK_DOWN);
  EXPECT_EQ(sounds.plays(), base + 1) << "b has no move sound";
  // Local (5, 5) is in element a, while c is the active one. A hover that played the sound of the
  // element left would be heard as "other", which the sample check below rules out.
  input.mouse(105, 55);
  frame(*gui);
  EXPECT_EQ(gui->activeElement(), 0);
  EXPECT_EQ(sounds.plays(), base + 2) << "hover plays the sound of the element reached";
  EXPECT_NE(sounds.lastSample(), other);
  // The window is destroyed by hand, ahead of the end of the test, so that the clone count can be
  // read while the manager still exists.
  gui.reset();
  EXPECT_EQ(sounds.manager->cloneCount(), 0u) << "the window releases its clones";
}

TEST_F(GuiUpdate, Highlights) {
  auto gui = window(element("Text", "t", "0 0 10 10", 2) +
                    element("Box", "b", "0 20 10 10", 2, "BoxStyleName = x\nABoxStyleName = x\n"));
  // The text is active from the start. The expected 38 is 70 less 32, which over 0.125 seconds is
  // a fall of 256 per second.
  frame(*gui, 0.125f);
  EXPECT_FLOAT_EQ(gui->element(0).highlight, 70.0f - 32.0f);
  EXPECT_FLOAT_EQ(gui->element(1).highlight, 0.0f);
  // Reaching the box sets its highlight to the full 255 at once, and the stroke passes no time, so
  // nothing is lost before the check.
  key(*gui, DIK_DOWN);
  EXPECT_FLOAT_EQ(gui->element(1).highlight, 255.0f);
  // A box falls by 512 per second, so 0.25 seconds take 128 and leave 127, even though it stays
  // active.
  frame(*gui, 0.25f);  // the box is still active
  EXPECT_FLOAT_EQ(gui->element(1).highlight, 255.0f - 128.0f);
  // Leaving the box does not reset its highlight; the 127 stays and goes on fading from there.
  key(*gui, DIK_UP);
  EXPECT_FLOAT_EQ(gui->element(1).highlight, 127.0f);
  frame(*gui, 0.125f);
  EXPECT_FLOAT_EQ(gui->element(1).highlight, 63.0f);
  // Another 64 would give 63 - 64 = -1, so this step reaches the lower limit.
  frame(*gui, 0.125f);
  EXPECT_FLOAT_EQ(gui->element(1).highlight, 0.0f) << "faded out in half a second, not below 0";
}

// A slider with two step buttons. The elements are 0 left, 1 right, 2 knob and 3 other, and the
// slider is control 0. The borders 100 and 300 are local x; the knob is 20 wide, so its left edge
// runs from 100 to 280, a travel of 180 pixels.
class GuiSlider : public GuiUpdate {
 protected:
  void SetUp() override {
    gui =
        window(element("Box", "left", "0 0 10 10", 2, "BoxStyleName = x\nABoxStyleName = x\n") +
               element("Box", "right", "0 20 10 10", 2, "BoxStyleName = x\nABoxStyleName = x\n") +
               element("Box", "knob", "0 100 20 10", 2, "BoxStyleName = x\nABoxStyleName = x\nActivateOnMBDown = 1\n") +
               "[Slider]\nName = s\nButton1 = left\nButton2 = right\nSlider = knob\nLeftXBorder = 100\n"
               "RightXBorder = 300\nStep = 30\n" +
               element("Box", "other", "0 150 10 10", 2, "BoxStyleName = x\nABoxStyleName = x\n"));
  }
  int knobX() const { return gui->element(2).rect.x; }
  std::unique_ptr<aGUI> gui;
};

TEST_F(GuiSlider, ValueAndPosition) {
  // Half of the 180 pixels of travel is 90, added to the left border at 100.
  EXPECT_TRUE(gui->setSliderValue(0, 0.5f));
  EXPECT_EQ(knobX(), 190);
  EXPECT_FLOAT_EQ(gui->getSliderValue(0), 0.5f);
  // Values outside 0..1 are clamped to the nearer end. For 0.25 the knob goes to 100 + 45 = 145.
  struct Case {
    float value;
    int x;
  } cases[] = {{0.0f, 100}, {1.0f, 280}, {-2.0f, 100}, {7.0f, 280}, {0.25f, 145}};
  for (const Case& c : cases) {
    gui->setSliderValue(0, c.value);
    EXPECT_EQ(knobX(), c.x) << c.value;
  }
  EXPECT_FLOAT_EQ(gui->getSliderValue(0), 0.25f);
  // The window has a single control, so index 1 names no slider. The returned number lies far
  // outside 0..1 and cannot be mistaken for a real value.
  EXPECT_FLOAT_EQ(gui->getSliderValue(1), 65533.0f) << "not a slider";
  EXPECT_FALSE(gui->setSliderValue(1, 0.5f));
}

TEST_F(GuiSlider, ButtonsStepAndClamp) {
  input.mouse(105, 75);  // over "right"
  input.pressButton();
  frame(*gui);
  input.releaseButton();
  // The step is taken once for the whole click and the button's own index is reported. The knob
  // started at the left border, so one Step of 30 puts it at 130.
  EXPECT_EQ(frame(*gui), 1);
  EXPECT_EQ(knobX(), 130);
  // 100 + 0.95 × 180 = 271. One more step would give 301, past the last position of 280.
  gui->setSliderValue(0, 0.95f);  // 271
  input.pressButton();
  frame(*gui);
  input.releaseButton();
  frame(*gui);
  EXPECT_EQ(knobX(), 280) << "clamped at the right border";
  input.mouse(105, 55);  // over "left"
  // Six steps of 30 cover the 180 pixels from the right end; the other six push against the
  // border.
  for (int i = 0; i < 12; ++i) {
    input.pressButton();
    frame(*gui);
    input.releaseButton();
    frame(*gui);
  }
  EXPECT_EQ(knobX(), 100) << "clamped at the left border";
}

TEST_F(GuiSlider, DraggingFollowsTheMouseAndBlocksTheWindow) {
  gui->setSliderValue(0, 0.0f);  // knob on screen at x 200..220, y 150..160
  input.mouse(205, 155);
  frame(*gui);
  input.pressButton();
  EXPECT_EQ(frame(*gui), 2) << "the knob reports on the press";
  EXPECT_TRUE(gui->isDragging());
  EXPECT_EQ(gui->control(0).state, 1);

  // The mouse grabbed the knob left of its middle (210): it moves from the middle on.
  input.mouse(245, 155);
  EXPECT_EQ(frame(*gui), kGuiNothing);
  // The mouse is 245 - 210 = 35 pixels right of the knob's middle, so the left edge goes from 100
  // to 135.
  EXPECT_EQ(knobX(), 135);
  // Keys and clicks are ignored while dragging.
  const std::uint16_t active = gui->activeElement();
  EXPECT_EQ(key(*gui, DIK_DOWN), kGuiNothing);
  EXPECT_EQ(gui->activeElement(), active);
  EXPECT_EQ(key(*gui, DIK_RETURN), kGuiNothing);
  input.mouse(105, 205);  // over "other", far left of the track
  EXPECT_EQ(frame(*gui), kGuiNothing);
  EXPECT_EQ(knobX(), 100) << "clamped";
  EXPECT_EQ(gui->activeElement(), active) << "no hover while dragging";
  // Moving right again from left of the track: the knob waits until the mouse reaches its middle.
  input.mouse(200, 205);
  frame(*gui);
  EXPECT_EQ(knobX(), 100) << "200 is left of the knob's middle at 210";
  // 230 - 210 = 20 pixels past the middle, so the knob moves from 100 to 120.
  input.mouse(230, 205);
  frame(*gui);
  EXPECT_EQ(knobX(), 120);

  input.releaseButton();
  frame(*gui);
  EXPECT_FALSE(gui->isDragging());
  EXPECT_EQ(gui->control(0).state, 0);
  // Once the drag is over, keys are taken again.
  EXPECT_EQ(key(*gui, DIK_ESCAPE), kGuiCancel);
}

// A list box at (10, 20), 100 × 100, with a scroll bar beside it.
class GuiList : public GuiUpdate {
 protected:
  // Controls are 0 for the scroll bar and 1 for the list. Elements 0..3 are bar, knob, up and
  // down, so row elements start at 4. Element "bar" is the highlight behind the selected row, not
  // the scroll bar. The buttons text is placed inside the [ListBox] section and must be whole key
  // lines.
  std::unique_ptr<aGUI> list(int step, int minKnob, int fontHeight, const std::string& buttons = "") {
    return window(
        element("Box", "bar", "0 0 0 0", 1, "BoxStyleName = x\n") +
            element("Box", "knob", "0 0 0 0", 3, "BoxStyleName = x\nABoxStyleName = x\nActivateOnMBDown = 1\n") +
            element("Box", "up", "200 0 10 10", 2, "BoxStyleName = x\nABoxStyleName = x\n") +
            element("Box", "down", "200 150 10 10", 2, "BoxStyleName = x\nABoxStyleName = x\n") +
            "[ScrollBar]\nName = sb\nLocalRect = 120 20 10 100\nSlider = knob\nSliderMinHeight = " +
            std::to_string(minKnob) + "\n[ListBox]\nName = list\nLocalRect = 10 20 100 100\n" + buttons +
            "SelectElement = bar\nStep = " + std::to_string(step) + "\nLinkedScrollBar = sb\n",
        nullptr, fontHeight);
  }
  void fill(aGUI& gui, int rows) {
    for (int i = 0; i < rows; ++i)
      gui.listAddRow(1, ("row" + std::to_string(i)).c_str(), 0, 0xFFFFFFFF, false, false, 1.0f);
  }
};

TEST_F(GuiList, ScrollBarKnobSizes) {
  // The total is rows × (font height + step), for example 6 × (20 + 4) = 144. The knob takes the
  // share of the bar's 100 pixels that is visible, and lost is what the minimum height adds to it:
  // 20 - 10 = 10 for fifty rows.
  struct Case {
    int rows, step, fontHeight, minKnob;
    int total, knobHeight;
    float lost;
  } cases[] = {
      {20, 0, 20, 20, 400, 25, 0.0f},    // 400 pixels in 100: a quarter
      {50, 0, 20, 20, 1000, 20, 10.0f},  // a tenth is 10, raised to the minimum
      {3, 0, 20, 20, 60, 100, 0.0f},     // everything fits: the knob fills the bar
      {6, 4, 20, 20, 144, 69, 0.0f},     // 100 / 1.44 = 69.4 -> 69.99 truncated
  };
  for (const Case& c : cases) {
    // Without this the font of the previous case would be reused, whatever height the case asks
    // for.
    fontPath.clear();
    auto gui = list(c.step, c.minKnob, c.fontHeight);
    // No frame is run before the checks, so adding rows must by itself bring the total and the
    // knob's size up to date.
    fill(*gui, c.rows);
    const GuiControl& bar = gui->control(0);
    EXPECT_EQ(bar.total, c.total) << c.rows;
    EXPECT_EQ(bar.visible, 100);
    EXPECT_EQ(gui->element(1).rect.height, c.knobHeight) << c.rows;
    // The tolerance leaves room for the fraction of a pixel dropped when the knob's height becomes
    // a whole number.
    EXPECT_NEAR(bar.lostHeight, c.lost, 0.6f) << c.rows;
    // The layout gives the knob an empty rectangle; its x and width come from the scroll bar's.
    EXPECT_EQ(gui->element(1).rect.x, 120);
    EXPECT_EQ(gui->element(1).rect.width, 10);
  }
}

TEST_F(GuiList, KnobPositionsMapOntoTheRemainingHeight) {
  auto gui = list(0, 20, 20);
  fill(*gui, 50);  // 1000 pixels, knob 20, lost 10
  // Five rows of 20 fill the 100 pixels exactly, so rows 16..20 show and row 20 is the last of
  // them.
  ASSERT_TRUE(gui->listSelectRow(1, 20));
  frame(*gui);
  const GuiControl& bar = gui->control(0);
  // First row 16 after the budget walk: position 320 of 1000 over 90 pixels.
  EXPECT_EQ(gui->control(1).firstRow, 16);
  EXPECT_EQ(bar.selected, 320);
  // Of the bar's 100 pixels, 90 remain after the 10 lost to the minimum size. 320 × 0.09 = 28.8,
  // plus 0.55 is 29.35, cut to 29, which puts the knob at y 49.
  EXPECT_EQ(gui->element(1).rect.y, 20 + static_cast<int>(0.55f + 90.0f / 1000 * 320));
  gui->listSelectRow(1, 49);
  frame(*gui);
  EXPECT_EQ(gui->element(1).rect.y, 20 + 100 - 20) << "at the end the knob sits at the bottom";
}

TEST_F(GuiList, SelectRowBudget) {
  auto gui = list(4, 20, 20);
  fill(*gui, 12);
  ASSERT_EQ(gui->element(gui->control(1).rows[0]).rect.height, 20) << "rows take the space glyph's height";
  // A row costs 24 with its step. Rows 7..10 take 96 of the 100 pixels and a fifth would not fit,
  // so the first row is 7.
  EXPECT_TRUE(gui->listSelectRow(1, 10));
  EXPECT_EQ(gui->control(1).firstRow, 7);
  EXPECT_EQ(gui->listGetSelected(1), 10);
  // Rows 0 and 1 need only 48 pixels, so the walk back stops at the start of the list and not at a
  // negative row.
  EXPECT_TRUE(gui->listSelectRow(1, 1));
  EXPECT_EQ(gui->control(1).firstRow, 0);
  EXPECT_TRUE(gui->listSelectRow(1, 0));
  EXPECT_FALSE(gui->listSelectRow(1, 12));
  EXPECT_FALSE(gui->listSelectRow(0, 0)) << "not a list";
  EXPECT_EQ(gui->listGetSelected(0), kGuiNoIndex);
}

TEST_F(GuiList, LayoutPlacesRowsAndTheHighlightBar) {
  auto gui = list(4, 20, 20);
  fill(*gui, 6);
  // The side margin moves the rows from the list's x of 10 to 13. The highlight bar ignores it and
  // keeps the full width.
  gui->control(1).sideAlign = 3;
  gui->listSelectRow(1, 1);
  frame(*gui);
  const GuiControl& l = gui->control(1);
  // A row shows when it starts above the list's bottom (120), even if it does not fit.
  const int ys[] = {22, 46, 70, 94, 118};
  // The first row starts half a step below the list's top, 20 + 2 = 22, and each next one 24
  // lower. The fifth starts at 118 and still shows; a sixth would start at 142 and is hidden.
  for (int k = 0; k < 5; ++k) {
    const GuiElement& row = gui->element(l.rows[k]);
    EXPECT_EQ(row.visibility, aGuiSelectable) << k;
    EXPECT_EQ(row.rect.y, ys[k]) << k;
    EXPECT_EQ(row.rect.x, 13) << k;
  }
  EXPECT_EQ(gui->element(l.rows[5]).visibility, aGuiHidden);
  const GuiElement& bar = gui->element(0);
  EXPECT_EQ(bar.visibility, aGuiShown);
  // The bar covers the row with half a step above and below: row 1 is at y 46 with height 20, so
  // the bar runs from 44 for 24 pixels.
  EXPECT_EQ(bar.rect, (Rect16{10, 44, 100, 24}));

  // The first row is set directly, which scrolls the list without touching the selection. Row 1
  // stays selected but is now out of view.
  gui->control(1).firstRow = 2;
  frame(*gui);
  EXPECT_EQ(gui->element(l.rows[0]).visibility, aGuiHidden);
  EXPECT_EQ(gui->element(l.rows[2]).rect.y, 22);
  EXPECT_EQ(bar.visibility, aGuiHidden) << "the selected row is above the first";
  // Two rows of 24 pixels lie above the first one shown.
  EXPECT_EQ(gui->control(0).selected, 48) << "the scroll bar follows the first row";
}

TEST_F(GuiList, ButtonsScrollAndClicksSelect) {
  auto gui = list(0, 20, 20, "Button1 = up\nButton2 = down\n");
  fill(*gui, 7);  // 140 pixels in 100
  // Returns the result of the release frame, because these buttons and the rows report on the
  // release.
  auto click = [&](int x, int y) {
    input.mouse(x, y);
    input.pressButton();
    frame(*gui);
    input.releaseButton();
    return frame(*gui);
  };
  EXPECT_EQ(click(305, 205), 3);  // down
  EXPECT_EQ(gui->control(1).firstRow, 1);
  // The first of these two clicks reaches row 2. The second changes nothing, since 2 + 5 rows are
  // all seven.
  click(305, 205);
  click(305, 205);
  EXPECT_EQ(gui->control(1).firstRow, 2) << "rows 2..6 fit: no further";
  click(305, 55);  // up
  EXPECT_EQ(gui->control(1).firstRow, 1);

  // Rows 1..5 show at y 20, 40, ... 100; clicking row 3 (y 60..80 in the window) selects it.
  const std::uint16_t r = click(120, 50 + 65);
  // The window reports the row's element index, not its row number; the row number comes from
  // listGetSelected().
  EXPECT_EQ(r, gui->control(1).rows[3]);
  EXPECT_EQ(gui->listGetSelected(1), 3);
  // Row 3 was already fully in view, so selecting it does not scroll.
  EXPECT_EQ(gui->control(1).firstRow, 1);
}

TEST_F(GuiList, ClickOnAPartlyVisibleLastRowScrollsIt) {
  auto gui = list(0, 20, 30);  // rows 30 high: the fourth shows 10 of its 30 pixels
  fill(*gui, 5);
  // Visibility is set by the layout done in an update, so one frame has to pass before the rows
  // can be checked or clicked.
  frame(*gui);
  const std::uint16_t fourth = gui->control(1).rows[3];
  ASSERT_EQ(gui->element(fourth).visibility, aGuiSelectable);
  input.mouse(120, 50 + 20 + 95);
  input.pressButton();
  frame(*gui);
  input.releaseButton();
  EXPECT_EQ(frame(*gui), fourth);
  EXPECT_EQ(gui->listGetSelected(1), 3);
  // Three rows of 30 fit into 100, so showing row 3 in full needs row 1 at the top.
  EXPECT_EQ(gui->control(1).firstRow, 1);
}

TEST_F(GuiList, DraggingTheScrollBarMovesTheFirstRow) {
  auto gui = list(4, 20, 20);
  fill(*gui, 20);  // 480 pixels; knob 100 / 4.8 = 20.8 -> 21
  frame(*gui);
  ASSERT_EQ(gui->element(1).rect.height, 21);
  input.mouse(225, 75);  // on the knob at the top of the bar
  frame(*gui);
  input.pressButton();
  EXPECT_EQ(frame(*gui), 1);
  // Grabbed above the knob's middle (y 80): it moves from the middle on.
  input.mouse(225, 75 + 40);
  frame(*gui);
  // The mouse is at y 115, which is 35 below the knob's middle at 80, so the knob goes from local
  // y 20 to 55.
  EXPECT_EQ(gui->element(1).rect.y, 55);
  const int position = gui->control(0).selected;
  // The knob's 35 pixels are scaled up to pixels of content. With next to nothing lost this is
  // about 4.8 × 35 = 168.
  EXPECT_EQ(position, static_cast<int>(480 / (100 - gui->control(0).lostHeight) * 35));
  // The list takes its first row from the scroll bar, and a further frame passes before that row
  // is checked.
  frame(*gui);
  // The walk: each row costs 24, the first row is where the remainder runs out.
  EXPECT_EQ(gui->control(1).firstRow, (position + 21) / 24);
  input.releaseButton();
  frame(*gui);
  EXPECT_FALSE(gui->isDragging());
}

TEST_F(GuiList, RowsAddInsertFindAndText) {
  auto gui = list(0, 20, 20);
  EXPECT_TRUE(gui->listAddRow(1, "b", 0, 0xFF00FF00, false, false, 2.0f));
  EXPECT_TRUE(gui->listInsertRow(1, 0, "a", 0, 0xFFFFFFFF, false, false, 1.0f));
  // An index equal to the number of rows appends. With three rows present, index 4 leaves a gap
  // and is refused.
  EXPECT_TRUE(gui->listInsertRow(1, 2, "c", 0, 0xFFFFFFFF, false, false, 1.0f));
  EXPECT_FALSE(gui->listInsertRow(1, 4, "x", 0, 0xFFFFFFFF, false, false, 1.0f));
  EXPECT_FALSE(gui->listAddRow(0, "x", 0, 0, false, false, 1.0f));
  const char* texts[] = {"a", "b", "c"};
  for (std::uint16_t k = 0; k < 3; ++k) EXPECT_EQ(gui->listGetRowText(1, k), texts[k]);
  EXPECT_EQ(gui->listGetRowText(1, 3), "");
  EXPECT_EQ(gui->listFindRow(1, "c"), 2);
  EXPECT_EQ(gui->listFindRow(1, "C"), kGuiNoIndex);
  const GuiElement& b = gui->element(gui->control(1).rows[1]);
  EXPECT_EQ(b.kind, aGuiKind_Text);
  EXPECT_EQ(b.colour, 0xFF00FF00u);
  EXPECT_FLOAT_EQ(b.textScale, 2.0f);
  EXPECT_EQ(b.rect.width, 100);
  // The height stays at the font's 20 although the row has a text scale of 2.
  EXPECT_EQ(b.rect.height, 20);
  EXPECT_EQ(b.clipRect, (Rect16{10, 20, 100, 100}));
  EXPECT_EQ(b.group, 1 + 2 * 512) << "added as the first row of control 1";
  // The group number follows the order in which rows were created, not their place: "a" came
  // second and has number 2, though it is row 0. Each row thus has a group of its own.
  EXPECT_EQ(gui->element(gui->control(1).rows[0]).group, 2 + 2 * 512);
  EXPECT_EQ(b.groupChoice, 1);
}

TEST_F(GuiList, RemovingRowsFixesIndices) {
  auto gui = window(element("Box", "bar", "0 0 0 0", 1, "BoxStyleName = x\n") +
                    "[ListBox]\nName = one\nLocalRect = 0 0 100 100\nSelectElement = bar\n"
                    "[ListBox]\nName = two\nLocalRect = 0 0 100 100\nSelectElement = bar\n");
  for (const char* t : {"a0", "a1", "a2"}) gui->listAddRow(0, t, 0, 0xFFFFFFFF, false, false, 1.0f);
  for (const char* t : {"b0", "b1"}) gui->listAddRow(1, t, 0, 0xFFFFFFFF, false, false, 1.0f);
  // Elements: bar, a0, a1, a2, b0, b1.
  gui->listSelectRow(0, 2);
  // Removing a1 deletes element 2, so every higher index has to drop by one, in the other list as
  // well: a2 goes from 3 to 2, b0 from 4 to 3 and b1 from 5 to 4.
  EXPECT_TRUE(gui->listRemoveRow(0, 1));
  EXPECT_EQ(gui->elementCount(), 5u);
  EXPECT_EQ(gui->control(0).rows, (std::vector<std::uint16_t>{1, 2}));
  EXPECT_EQ(gui->control(1).rows, (std::vector<std::uint16_t>{3, 4}));
  EXPECT_EQ(gui->listGetRowText(0, 1), "a2");
  EXPECT_EQ(gui->listGetRowText(1, 0), "b0");
  EXPECT_EQ(gui->listGetSelected(0), 1) << "the selection past the end goes to the last row";
  EXPECT_FALSE(gui->listRemoveRow(0, 2));
  gui->listClear(0);
  EXPECT_TRUE(gui->control(0).rows.empty());
  // The highlight bar and the two rows of the second list remain.
  EXPECT_EQ(gui->elementCount(), 3u);
  EXPECT_EQ(gui->listGetRowText(1, 1), "b1");
  EXPECT_FALSE(gui->listRemoveRow(0, 0)) << "an empty list";
  // An update also has to cope with a list that has no rows.
  frame(*gui);
}

TEST_F(GuiUpdate, CheckBoxToggles) {
  auto gui = window(element("Box", "box", "0 0 20 20", 2, "BoxStyleName = x\nABoxStyleName = x\n") +
                    element("Box", "mark", "0 0 20 20", 1, "BoxStyleName = x\n") +
                    "[CheckBox]\nName = c\nButton1 = box\nSelectElement = mark\n");
  EXPECT_FALSE(gui->isChecked(0));
  frame(*gui);
  // The mark was given as shown in the layout; the check box overrides this on update according to
  // its own state.
  EXPECT_EQ(gui->element(1).visibility, aGuiHidden);
  // Enter on the box toggles the check and still reports the box's index. The mark follows in the
  // next update, not at the moment of the change.
  EXPECT_EQ(key(*gui, DIK_RETURN), 0);
  EXPECT_TRUE(gui->isChecked(0));
  frame(*gui);
  EXPECT_EQ(gui->element(1).visibility, aGuiShown);
  EXPECT_TRUE(gui->setChecked(0, false));
  EXPECT_FALSE(gui->isChecked(0));
  // Only control 0 exists, so setting another one fails and asking for it gives false.
  EXPECT_FALSE(gui->setChecked(1, true));
  EXPECT_FALSE(gui->isChecked(1));
}

}  // namespace

namespace {

// Without a script the window reads the input server the last window found registered.
TEST(GuiInputServer, WindowsReadTheRegisteredServer) {
  // The system and the devices are registered globally by address. They are declared outside the
  // inner block so that the server and the window using them are gone before they are taken out
  // again.
  aNullWindowSystem ws;
  aNullInputDevices devices;
  platform_setWindowSystem(&ws);
  platform_setInputDevices(&devices);
  app_resetFlags();
  ws.createWindow({});
  {
    guitest::Env env;
    auto server = std::make_unique<aInputServer>();
    const std::string path = env.write("w.gui", element("Text", "a", "0 0 10 10", 2, "HotKey = 30\n") +
                                                    "[Window]\nXScreenCoord = 0\nYScreenCoord = 0\nWindowWidth = 100\n"
                                                    "WindowHeight = 100\n");
    // The window is created after the server, since construction is where it looks for the
    // registered one.
    aGUI gui(path.c_str(), nullptr, nullptr);
    EXPECT_EQ(gui_inputServer(), server.get());
    devices.setKey(30, true);
    devices.pointerX = 5, devices.pointerY = 5;
    // A key set on the devices reaches the window only through the server's update, so that has to
    // run before the window's.
    server->update();
    EXPECT_EQ(gui.update(0.0f), 0) << "the hot key pressed this frame";
    server->update();
    EXPECT_EQ(gui.update(0.0f), kGuiNothing) << "held is not pressed";
    devices.setKey(30, false);
    devices.caps = true;
    server->update();
    aGuiInput in;
    gui_readInput(in);
    // A key released in this update still reads 1, which sets it apart from one that was up before
    // and reads 0.
    EXPECT_EQ(in.keys[30], 1);
    EXPECT_TRUE(in.capsLock);
    // The same aGuiInput is read again afterwards, so the old 1 has to be cleared and not merely
    // left alone.
    server.reset();
    gui_readInput(in);
    EXPECT_EQ(in.keys[30], 0) << "a destroyed server is not read";
  }
  // Both pointers refer to locals of this test and would dangle for the next one if they were left
  // registered.
  platform_setInputDevices(nullptr);
  platform_setWindowSystem(nullptr);
  app_resetFlags();
}

}  // namespace
