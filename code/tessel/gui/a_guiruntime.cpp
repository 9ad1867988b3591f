// A window's update: list layout, navigation and activation, highlights and the controls; and
// the operations the game fills and reads controls with.
#include <algorithm>
#include <cmath>

#include "tessel/audio/a_sound.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/graphics/a_anim.h"
#include "tessel/graphics/a_font.h"
#include "tessel/gui/a_gui.h"
#include "tessel/gui/a_guiinput.h"

namespace {

// Shared by all windows, so that switching windows is not a mouse movement.
int g_lastMouseX = 0;
// The last mouse position and button state are written only at the end of aGUI::update, so during
// an update they still describe the previous one.
int g_lastMouseY = 0;
bool g_mouseWasDown = false;
// Refilled at the start of handleInput and read again by the slider and scroll bar handlers, so
// one update works from a single snapshot.
aGuiInput g_input;

// Highlight right after an element is made active. Text then fades by 256 a second, from 70 in
// about 0.27 s; the other kinds fade by 512, from 255 in about 0.5 s.
constexpr float kTextHighlight = 70.0f;
constexpr float kOtherHighlight = 255.0f;

// The right and bottom edges are excluded: left 10 with width 20 covers x 10 to 29, so two
// elements side by side never both claim a pixel.
bool inside(int x, int y, int left, int top, int width, int height) {
  const auto px = static_cast<std::int16_t>(x), py = static_cast<std::int16_t>(y);
  const auto l = static_cast<std::int16_t>(left), t = static_cast<std::int16_t>(top);
  const auto r = static_cast<std::int16_t>(left + width), b = static_cast<std::int16_t>(top + height);
  return px >= l && px < r && py >= t && py < b;
}

}  // namespace

bool aGUI::windowContains(int x, int y) const { return inside(x, y, m_rect.x, m_rect.y, m_rect.width, m_rect.height); }

// Element rectangles are relative to the window while the mouse is in back-buffer pixels, hence
// the window's offset.
bool aGUI::elementContains(const GuiElement& e, int x, int y) const {
  return inside(x, y, m_rect.x + e.rect.x, m_rect.y + e.rect.y, e.rect.width, e.rect.height);
}

void aGUI::playSound(aSound* sound) {
  if (sound) sound->play();
}

// Gives an element its own copy of a default sound. Null when there is no sound manager or no
// sound, which playSound accepts.
aSound* aGUI::cloneSound(aSound* sound) { return (m_sounds && sound) ? m_sounds->clone(sound) : nullptr; }

bool aGUI::isList(std::uint16_t control) const {
  return control < m_controls.size() && m_controls[control].kind == aGuiControl_ListBox;
}

// The row is a position in list.rows, not an element index, and the caller keeps it in range. A
// row whose element is invalid counts as height 0.
int aGUI::rowHeight(const GuiControl& list, std::size_t row) const {
  const std::uint16_t e = list.rows[row];
  return validElement(e) ? m_elements[e].rect.height : 0;
}

// The order matters. Laying out the lists sets the row rectangles and visibility that the hit
// tests need, and refreshes the linked scroll bars, whose knobs are placed next. Only then is
// input read, and its one result is offered to the controls in turn. What they change, such as a
// list's first row, shows at the next update's layout.
std::uint16_t aGUI::update(float dt) {
  for (GuiControl& c : m_controls)
    if (c.kind == aGuiControl_ListBox) layoutListBox(c);
  for (GuiControl& c : m_controls)
    if (c.kind == aGuiControl_ScrollBar) placeScrollBarKnob(c);
  // The check mark is an element of its own that follows the state; it is set before the input, so
  // a toggle shows from the next update.
  for (GuiControl& c : m_controls) {
    if (c.kind == aGuiControl_CheckBox && validElement(c.selectElement))
      m_elements[c.selectElement].visibility = c.state ? aGuiShown : aGuiHidden;
  }

  const std::uint16_t result = handleInput(dt);
  for (std::size_t i = 0; i < m_controls.size(); ++i) handleControl(static_cast<std::uint16_t>(i), result);

  // Stored after the controls have run, because dragging measures the mouse movement against these
  // values.
  g_lastMouseX = g_input.mouseX;
  g_lastMouseY = g_input.mouseY;
  g_mouseWasDown = key_isDown(g_input.mouseButtons[0]);
  m_lastResult = result;
  return result;
}

// Returns one element index, kGuiCancel or kGuiNothing. The first match wins, in this order:
// Escape, a running drag, mouse press, mouse release, hot key, Return.
std::uint16_t aGUI::handleInput(float dt) {
  gui_readInput(g_input);
  const int mx = g_input.mouseX, my = g_input.mouseY;
  const std::uint16_t count = static_cast<std::uint16_t>(m_elements.size());

  // During a drag neither the mouse nor the arrow keys may change the active element, even when
  // the pointer slips off the knob onto another one.
  if (!m_dragging) {
    const bool moved = mx != g_lastMouseX || my != g_lastMouseY;
    // A resting mouse does not claim the active element, otherwise it would undo every arrow key
    // press made while the pointer lies over an element.
    if (windowContains(mx, my) && (g_mouseWasDown || moved)) {
      for (std::uint16_t i = 0; i < count; ++i) {
        const GuiElement& e = m_elements[i];
        if (!e.isSelectable() || !elementContains(e, mx, my)) continue;
        if (i != m_active) {
          m_active = i;
          playSound(e.moveSound);
        }
        break;
      }
    }
    if (g_input.pressed(DIK_UP)) navigateVertically(true);
    if (g_input.pressed(DIK_DOWN)) navigateVertically(false);
    if (g_input.pressed(DIK_LEFT)) navigateHorizontally(true);
    if (g_input.pressed(DIK_RIGHT)) navigateHorizontally(false);
  }

  // Runs before any of the returns below, so highlights and animations advance on updates that end
  // in a result too. The active element is refilled and then faded once: text with dt 0.1 ends at
  // 70 - 25.6 = 44.4.
  for (std::uint16_t i = 0; i < count; ++i) {
    GuiElement& e = m_elements[i];
    const bool text = e.isTextKind();
    if (i == m_active) e.highlight = text ? kTextHighlight : kOtherHighlight;
    e.highlight -= dt * (text ? 256.0f : 512.0f);
    if (e.highlight < 0.0f) e.highlight = 0.0f;
    if (e.anim) e.anim->update(dt);
    if (e.activeAnim) e.activeAnim->update(dt);
  }

  if (g_input.pressed(DIK_ESCAPE)) return kGuiCancel;
  // Stops the release that ends a drag from also activating whatever lies under the pointer. The
  // control handlers still run and end the drag themselves.
  if (m_dragging) return kGuiNothing;

  // A press outside the window cancels it. Inside, a press is reported only for elements with
  // activateOnPress; for the others it just plays the active element's select sound, and the
  // release reports them.
  if (g_input.mouseButtons[0] == aKeyState_Pressed) {
    if (!windowContains(mx, my)) return kGuiCancel;
    for (std::uint16_t i = 0; i < count; ++i) {
      const GuiElement& e = m_elements[i];
      if (!e.isSelectable() || !elementContains(e, mx, my)) continue;
      if (validElement(m_active)) playSound(m_elements[m_active].selectSound);
      if (e.activateOnPress) return i;
    }
  }
  if (g_input.mouseButtons[0] == aKeyState_Released && windowContains(mx, my)) {
    for (std::uint16_t i = 0; i < count; ++i) {
      const GuiElement& e = m_elements[i];
      if (!e.activateOnPress && e.isSelectable() && elementContains(e, mx, my)) return i;
    }
  }
  for (std::uint16_t i = 0; i < count; ++i) {
    const GuiElement& e = m_elements[i];
    // Hot key 0 never matches, since pressed() refuses key 0. Elements selectable only by mouse
    // react to their hot key as well.
    if (e.isSelectable() && g_input.pressed(e.hotKey)) {
      m_active = i;
      return i;
    }
  }
  // The mouse can make a mouse-only element active, so the visibility is tested again here to keep
  // Return from activating it.
  if (g_input.pressed(DIK_RETURN) && validElement(m_active) && m_elements[m_active].visibility == aGuiSelectable) {
    playSound(m_elements[m_active].selectSound);
    return m_active;
  }
  return kGuiNothing;
}

// Moves by group, not by position on screen. The first pass finds the nearest group in the
// direction and the group at the far end to wrap to. With groups 1, 2 and 5 and 2 active, up gives
// 1 and down gives 5; down from 5 finds no target and wraps to 1.
void aGUI::navigateVertically(bool up) {
  const int current = validElement(m_active) ? m_elements[m_active].group : 0;
  int target = -1, wrap = -1;
  for (const GuiElement& e : m_elements) {
    if (e.visibility != aGuiSelectable) continue;
    const int g = e.group;
    if (up) {
      if (g < current && g > target) target = g;
      if (g > wrap) wrap = g;
    } else {
      if (g > current && (target < 0 || g < target)) target = g;
      if (wrap < 0 || g < wrap) wrap = g;
    }
  }
  if (wrap < 0) return;  // nothing reachable by keyboard
  if (target < 0) target = wrap;

  // The second pass picks the element in that group: the first one marked groupChoice, or the last
  // reachable one if none is marked.
  std::uint16_t chosen = kGuiNoIndex, last = kGuiNoIndex;
  for (std::size_t i = 0; i < m_elements.size(); ++i) {
    const GuiElement& e = m_elements[i];
    if (e.visibility != aGuiSelectable || e.group != target) continue;
    last = static_cast<std::uint16_t>(i);
    if (e.groupChoice && chosen == kGuiNoIndex) chosen = last;
  }
  if (chosen == kGuiNoIndex) chosen = last;
  if (chosen == m_active) return;
  // This is the sound of the element being left, so it has to play before m_active changes.
  if (validElement(m_active)) playSound(m_elements[m_active].moveSound);
  m_active = chosen;
}

// Walks the elements in index order, wrapping at both ends, to the next keyboard-selectable one of
// the same group. The mark groupChoice moves along, so vertical navigation later returns to the
// element last chosen in this group.
void aGUI::navigateHorizontally(bool left) {
  const std::size_t count = m_elements.size();
  if (count < 2 || !validElement(m_active)) return;
  const std::uint16_t group = m_elements[m_active].group;
  std::size_t i = m_active;
  // At most count - 1 steps, so the walk ends before it reaches the starting element again; if
  // nothing else in the group is reachable, nothing changes.
  for (std::size_t steps = 0; steps + 1 < count; ++steps) {
    i = left ? (i == 0 ? count - 1 : i - 1) : (i + 1 == count ? 0 : i + 1);
    GuiElement& e = m_elements[i];
    if (e.visibility != aGuiSelectable || e.group != group) continue;
    m_elements[m_active].groupChoice = 0;
    m_active = static_cast<std::uint16_t>(i);
    e.groupChoice = 1;
    playSound(e.moveSound);
    return;
  }
}

// Runs for every control on every update, also without a result, since a drag has to follow the
// mouse. kGuiNothing and kGuiCancel differ from kGuiNoIndex, so they cannot match a button set to
// "none".
void aGUI::handleControl(std::uint16_t index, std::uint16_t result) {
  GuiControl& c = m_controls[index];
  switch (c.kind) {
    case aGuiControl_Slider:
      handleSlider(c, result);
      break;
    case aGuiControl_ScrollBar:
      handleScrollBar(c, result);
      break;
    case aGuiControl_ListBox:
      handleListBox(c, result);
      break;
    case aGuiControl_CheckBox:
      if (result == c.button1 || result == c.button2) c.state = !c.state;
      break;
  }
}

// The knob's x is the slider's value; it and the borders are relative to the window. The buttons
// move it by a step, and a result equal to the knob starts a drag that lasts while the left button
// is down.
void aGUI::handleSlider(GuiControl& c, std::uint16_t result) {
  if (!validElement(c.knob)) return;
  Rect16& knob = m_elements[c.knob].rect;
  if (result == c.button1) knob.x = static_cast<std::int16_t>(knob.x - c.step);
  if (result == c.button2) knob.x = static_cast<std::int16_t>(knob.x + c.step);
  // With activateOnPress on the knob this comes at the press, otherwise at the release. m_dragging
  // tells handleInput to leave the mouse to the control from now on.
  if (result == c.knob) {
    c.state = 1;
    m_dragging = 1;
  } else if (c.state) {
    if (key_isDown(g_input.mouseButtons[0])) {
      // Movement beyond the track's ends must not count, or the knob would run ahead of a
      // returning pointer. With the window at 100, left border 20 and a knob 10 wide, low is 125:
      // moving from 105 to 130 shifts the knob by 5, not 25.
      int dx = g_input.mouseX - g_lastMouseX;
      const int half = knob.width >> 1;
      const int low = m_rect.x + c.leftBorder + half;
      const int high = m_rect.x + c.rightBorder - half;
      if (dx > 0 && g_lastMouseX < low) dx = g_input.mouseX - low;
      if (dx < 0 && g_lastMouseX > high) dx = g_input.mouseX - high;
      knob.x = static_cast<std::int16_t>(knob.x + dx);
    } else {
      c.state = 0;
      m_dragging = 0;
    }
  }
  // Applies to button steps and drags alike, so neither can push the knob out of its track.
  if (knob.x < c.leftBorder) knob.x = c.leftBorder;
  if (knob.x + knob.width > c.rightBorder) knob.x = static_cast<std::int16_t>(c.rightBorder - knob.width);
}

// Vertical counterpart of handleSlider, with the knob held inside the bar's rectangle. A moved
// knob is converted back into a content position in pixels, which the linked list reads while the
// drag lasts.
void aGUI::handleScrollBar(GuiControl& c, std::uint16_t result) {
  if (!validElement(c.knob)) return;
  Rect16& knob = m_elements[c.knob].rect;
  const std::int16_t before = knob.y;
  if (result == c.knob) {
    c.state = 1;
    m_dragging = 1;
  } else if (c.state) {
    if (key_isDown(g_input.mouseButtons[0])) {
      int dy = g_input.mouseY - g_lastMouseY;
      const int half = knob.height >> 1;
      const int low = m_rect.y + c.rect.y + half;
      const int high = m_rect.y + c.rect.y + c.rect.height - half;
      if (dy > 0 && g_lastMouseY < low) dy = g_input.mouseY - low;
      if (dy < 0 && g_lastMouseY > high) dy = g_input.mouseY - high;
      knob.y = static_cast<std::int16_t>(knob.y + dy);
    } else {
      c.state = 0;
      m_dragging = 0;
    }
  }
  // The top is checked last, so a knob taller than its bar ends up at the top.
  if (knob.y + knob.height > c.rect.y + c.rect.height)
    knob.y = static_cast<std::int16_t>(c.rect.y + c.rect.height - knob.height);
  if (knob.y < c.rect.y) knob.y = c.rect.y;
  // Converted only when the knob really moved; otherwise rounding to whole pixels would alter the
  // position. With total 300 and a range of 100, a knob 30 below the top gives position 90.
  if (knob.y != before) {
    const float range = c.rect.height - c.lostHeight;
    c.selected = range > 0.0f ? static_cast<std::uint16_t>(c.total / range * (knob.y - c.rect.y)) : 0;
  }
}

// Turns a drag of the linked scroll bar, the two scroll buttons or a picked row into a new first
// row or selection. Rows are spaced by c.step, half of it above and half below each row.
void aGUI::handleListBox(GuiControl& c, std::uint16_t result) {
  const std::size_t n = c.rows.size();
  const int half = c.step >> 1;

  // While the bar is dragged it leads the list. The loop uses up the pixel position row by row:
  // with step 4 and rows 20 high, position 26 gives row 1 and 27 already gives row 2.
  if (c.linkedScrollBar < m_controls.size() && m_controls[c.linkedScrollBar].state) {
    int remainder = m_controls[c.linkedScrollBar].selected;
    for (std::size_t k = 0; k < n; ++k) {
      remainder -= half;
      if (remainder <= 0) {
        c.firstRow = static_cast<std::uint16_t>(k);
        break;
      }
      remainder -= rowHeight(c, k) + half;
    }
  }

  if (result == c.button1 && c.firstRow != 0) {
    --c.firstRow;
    return;
  }
  // Running sums of the rows from the first: each row's bottom plus half a step.
  if (result == c.button2) {
    // Scrolls down only if the rows from the first visible one overflow the box. With height 100,
    // step 4 and rows 20 high the sums are 24, 48, 72, 96 and 120: a fifth row allows scrolling,
    // while four fit.
    int sum = half;
    for (std::size_t k = c.firstRow; k < n; ++k) {
      if (k > c.firstRow) sum += half;
      sum += rowHeight(c, k) + half;
      if (sum > c.rect.height) {
        ++c.firstRow;
        break;
      }
    }
    return;
  }
  // Also keeps n - 1 below from wrapping around on an empty list.
  if (n == 0 || c.firstRow >= n) return;
  std::size_t lastVisible = n - 1;
  bool fullyVisible = true;
  int sum = half;
  for (std::size_t k = c.firstRow; k < n; ++k) {
    if (k > c.firstRow) sum += half;
    sum += rowHeight(c, k) + half;
    // A row that ends exactly at the bottom is the last visible one and still counts as whole.
    // With the sums above, height 96 shows the fourth row fully and height 90 only partly.
    if (sum >= c.rect.height) {
      lastVisible = k;
      fullyVisible = sum <= c.rect.height;
      break;
    }
  }
  for (std::size_t k = c.firstRow; k <= lastVisible; ++k) {
    if (result != c.rows[k]) continue;
    c.selected = static_cast<std::uint16_t>(k);
    // Picking a partly visible bottom row also scrolls by one, to bring more of it into view.
    if (k == lastVisible && !fullyVisible) ++c.firstRow;
  }
}

// Places the rows from firstRow down and hides the rest, which also takes those out of the hit
// tests and the navigation. The selection bar starts hidden and returns only if the selected row
// is placed.
void aGUI::layoutListBox(GuiControl& c) {
  GuiElement* select = validElement(c.selectElement) ? &m_elements[c.selectElement] : nullptr;
  if (select) select->visibility = aGuiHidden;
  const int half = c.step >> 1;
  int y = c.rect.y + half;
  for (std::size_t k = 0; k < c.rows.size(); ++k) {
    if (!validElement(c.rows[k])) continue;
    GuiElement& row = m_elements[c.rows[k]];
    // A row that starts inside the box stays visible even if it runs past the bottom; its clipRect
    // is meant for that part. With top 50, height 100, step 4 and rows 20 high, the rows start at
    // 52, 76, 100, 124 and 148, and a sixth is hidden.
    if (k < c.firstRow || y >= c.rect.y + c.rect.height) {
      row.visibility = aGuiHidden;
      continue;
    }
    row.rect.x = c.rect.x;
    row.rect.y = static_cast<std::int16_t>(y);
    row.visibility = aGuiSelectable;
    // The bar takes the row's x before sideAlign is added, so it spans the whole box, and reaches
    // half a step above and below the row.
    if (k == c.selected && select) {
      select->visibility = aGuiShown;
      select->rect.x = row.rect.x;
      select->rect.y = static_cast<std::int16_t>(y - half);
      select->rect.width = c.rect.width;
      select->rect.height = static_cast<std::uint16_t>(row.rect.height + c.step);
    }
    row.rect.x = static_cast<std::int16_t>(row.rect.x + c.sideAlign);
    y += c.step + row.rect.height;
  }
  if (c.selected < c.firstRow && select) select->visibility = aGuiHidden;
  // The list sets the bar only while it is not being dragged; otherwise it would overwrite the
  // position that the drag has just produced.
  if (c.linkedScrollBar < m_controls.size() && !m_controls[c.linkedScrollBar].state) updateLinkedScrollBar(c);
}

void aGUI::updateLinkedScrollBar(GuiControl& list) {
  if (list.linkedScrollBar >= m_controls.size()) return;
  // Both sums are in pixels: ten rows of 20 with step 4 give total 240, and firstRow 3 gives
  // position 72.
  int total = 0, position = 0;
  for (std::size_t k = 0; k < list.rows.size(); ++k) {
    const int h = list.step + rowHeight(list, k);
    total += h;
    if (k < list.firstRow) position += h;
  }
  setScrollBar(m_controls[list.linkedScrollBar], static_cast<std::uint16_t>(total), list.rect.height,
               static_cast<std::uint16_t>(position));
}

void aGUI::setScrollBar(GuiControl& bar, std::uint16_t total, std::uint16_t visible, std::uint16_t position) {
  bar.selected = position;
  bar.visible = visible;
  bar.total = total;
  if (!validElement(bar.knob)) return;
  Rect16& knob = m_elements[bar.knob].rect;
  // The knob starts out filling the bar and stays that way when there is no content or all of it
  // fits.
  knob.x = bar.rect.x;
  knob.width = bar.rect.width;
  knob.height = bar.rect.height;
  if (total == 0) return;
  bar.lostHeight = 0.0f;
  // Nothing visible counts as an endless ratio: the smallest knob.
  const float ratio = visible ? static_cast<float>(total) / visible : 0.0f;
  if (visible && ratio <= 1.0f) return;
  float h = visible ? bar.rect.height / ratio : 0.0f;
  // lostHeight is the bar height taken up by making the knob larger than its true share. Bar 100,
  // total 2000 and visible 100 give a share of 5; with a minimum of 12, 7 is lost and positions
  // map onto the remaining 93.
  if (h < bar.minKnobHeight) {
    bar.lostHeight = bar.minKnobHeight - h;
    h = bar.minKnobHeight;
  }
  knob.height = static_cast<std::uint16_t>(h + 0.55f);
  // Rounding the knob to whole pixels is counted too: a share of 33.33 becomes 33 and adds -0.33.
  bar.lostHeight += knob.height - h;
}

// Inverse of the conversion in handleScrollBar: position 90 of 300 over a range of 100 puts the
// knob 30 below the top.
void aGUI::placeScrollBarKnob(GuiControl& c) {
  if (!validElement(c.knob)) return;
  Rect16& knob = m_elements[c.knob].rect;
  // From the last position on, the knob sits flush with the bottom, so rounding leaves no gap. An
  // empty content goes that way too, which avoids dividing by a total of 0.
  if (static_cast<int>(c.selected) < static_cast<int>(c.total) - static_cast<int>(c.visible))
    knob.y = static_cast<std::int16_t>(c.rect.y +
                                       static_cast<int>(0.55f + (c.rect.height - c.lostHeight) / c.total * c.selected));
  else
    knob.y = static_cast<std::int16_t>(c.rect.y + c.rect.height - knob.height);
}

float aGUI::getSliderValue(std::uint16_t control) const {
  // The failure value is kGuiNoIndex as a float, far outside the normal 0 to 1.
  if (control >= m_controls.size() || m_controls[control].kind != aGuiControl_Slider) return 65533.0f;
  const GuiControl& c = m_controls[control];
  const int knobX = validElement(c.knob) ? m_elements[c.knob].rect.x : c.leftBorder;
  const int knobWidth = validElement(c.knob) ? m_elements[c.knob].rect.width : 0;
  // The knob's left edge can travel only the track less the knob's width: borders 20 and 120 with
  // a knob 10 wide give 90, so x 65 reads as 0.5.
  const auto range = static_cast<std::uint16_t>(c.rightBorder - knobWidth - c.leftBorder);
  if (range == 0) return 0.0f;  // a knob as wide as its track has one position
  return static_cast<float>(knobX - c.leftBorder) / range;
}

// False means only that the control is not a slider; one without a valid knob still returns true.
// The position is cut to a whole pixel, so over a range of 90 the value 0.333 reads back as 29/90,
// about 0.322.
bool aGUI::setSliderValue(std::uint16_t control, float value) {
  if (control >= m_controls.size() || m_controls[control].kind != aGuiControl_Slider) return false;
  GuiControl& c = m_controls[control];
  if (!validElement(c.knob)) return true;
  value = std::clamp(value, 0.0f, 1.0f);
  Rect16& knob = m_elements[c.knob].rect;
  knob.x = static_cast<std::int16_t>(value * (c.rightBorder - knob.width - c.leftBorder) + c.leftBorder);
  return true;
}

bool aGUI::isChecked(std::uint16_t control) const {
  return control < m_controls.size() && m_controls[control].kind == aGuiControl_CheckBox &&
         m_controls[control].state != 0;
}

// Changes the state only; the check mark's element follows at the next update.
bool aGUI::setChecked(std::uint16_t control, bool checked) {
  if (control >= m_controls.size() || m_controls[control].kind != aGuiControl_CheckBox) return false;
  m_controls[control].state = checked ? 1 : 0;
  return true;
}

bool aGUI::listAddRow(std::uint16_t list, const char* text, std::uint16_t font, std::uint32_t colour,
                      bool defaultMoveSound, bool defaultSelectSound, float textScale) {
  if (!isList(list)) return false;
  return listInsertRow(list, static_cast<std::uint16_t>(m_controls[list].rows.size()), text, font, colour,
                       defaultMoveSound, defaultSelectSound, textScale);
}

// The element goes to the end of m_elements, so existing element indices stay valid; only its
// place in c.rows follows the position. A position equal to the row count appends.
bool aGUI::listInsertRow(std::uint16_t list, std::uint16_t position, const char* text, std::uint16_t font,
                         std::uint32_t colour, bool defaultMoveSound, bool defaultSelectSound, float textScale) {
  if (!isList(list) || position > m_controls[list].rows.size()) return false;
  // Element indices are 16 bits wide, and the top values mean "none".
  if (m_elements.size() >= kGuiNoIndex) return false;
  GuiControl& c = m_controls[list];
  GuiElement e;
  e.kind = aGuiKind_Text;
  e.text = text ? text : "";
  e.textScale = textScale;
  e.font = font;
  e.colour = colour;
  // Hidden until the next layout gives it a place; its rectangle has no position yet.
  e.visibility = aGuiHidden;
  aFont* f = fontAt(font);
  // All rows of one font get the height of its space glyph, whatever their text.
  e.rect.height = f ? f->getGlyph(' ').height : 0;
  e.rect.width = static_cast<std::uint16_t>(c.rect.width - 2 * c.sideAlign);
  if (defaultMoveSound) e.moveSound = cloneSound(m_defaultMove);
  if (defaultSelectSound) e.selectSound = cloneSound(m_defaultSelect);
  e.clipRect = c.rect;
  e.clipRect.x = static_cast<std::int16_t>(c.rect.x + c.sideAlign);
  e.clipRect.width = static_cast<std::uint16_t>(c.rect.width - 2 * c.sideAlign);
  // Each row gets a group of its own, so Up and Down step from row to row: rows appended in turn
  // to an empty list 0 get 513, 514 and so on.
  e.group = static_cast<std::uint16_t>(c.rows.size() + 1 + (list + 1) * 512);
  e.groupChoice = 1;
  const auto index = static_cast<std::uint16_t>(m_elements.size());
  m_elements.push_back(std::move(e));
  c.rows.insert(c.rows.begin() + position, index);
  updateLinkedScrollBar(c);
  return true;
}

// Removing an element shifts all later ones down, so the rows of every list box are renumbered:
// after element 7 goes, entries 8 and 9 become 7 and 8.
bool aGUI::listRemoveRow(std::uint16_t list, std::uint16_t row) {
  if (!isList(list) || row >= m_controls[list].rows.size()) return false;
  GuiControl& c = m_controls[list];
  const std::uint16_t d = c.rows[row];
  c.rows.erase(c.rows.begin() + row);
  if (validElement(d)) {
    // The sounds are raw pointers that erasing would not release, so this has to come first.
    releaseElement(m_elements[d]);
    m_elements.erase(m_elements.begin() + d);
  }
  for (GuiControl& other : m_controls) {
    if (other.kind != aGuiControl_ListBox) continue;
    for (std::uint16_t& r : other.rows)
      if (r > d) --r;
  }
  // A selection past the end moves to the new last row, which also scrolls the list there.
  if (!c.rows.empty() && c.selected >= c.rows.size())
    listSelectRow(list, static_cast<std::uint16_t>(c.rows.size() - 1));
  updateLinkedScrollBar(c);
  return true;
}

void aGUI::listClear(std::uint16_t list) {
  if (!isList(list)) return;
  // The count is taken once, before the rows start to shrink, and row 0 is removed that many
  // times.
  for (std::size_t n = m_controls[list].rows.size(); n > 0; --n) listRemoveRow(list, 0);
}

// Returns the row position of the first exact match, not an element index. The text must not be
// null.
std::uint16_t aGUI::listFindRow(std::uint16_t list, const char* text) const {
  if (!isList(list)) return kGuiNoIndex;
  const GuiControl& c = m_controls[list];
  for (std::size_t k = 0; k < c.rows.size(); ++k)
    if (validElement(c.rows[k]) && m_elements[c.rows[k]].text == text) return static_cast<std::uint16_t>(k);
  return kGuiNoIndex;
}

// Selects the row and scrolls so that it comes last in the box with as many rows above it as fit.
bool aGUI::listSelectRow(std::uint16_t list, std::uint16_t row) {
  if (!isList(list) || row >= m_controls[list].rows.size()) return false;
  GuiControl& c = m_controls[list];
  c.selected = c.firstRow = row;
  if (row == 0) return true;
  // With height 100, step 4, rows 20 high and row 10, the budget starts at 76 and drops to 52, 28,
  // 4 and -20, so firstRow ends at 7 and rows 7 to 10 are shown.
  int budget = c.rect.height - c.step - rowHeight(c, row);
  for (;;) {
    budget -= c.step + rowHeight(c, c.firstRow);
    if (budget < 0) break;
    --c.firstRow;
    if (c.firstRow == 0) break;
  }
  return true;
}

std::uint16_t aGUI::listGetSelected(std::uint16_t list) const {
  return isList(list) ? m_controls[list].selected : kGuiNoIndex;
}

std::string aGUI::listGetRowText(std::uint16_t list, std::uint16_t row) const {
  // Failure gives an empty string, the same as a row without text.
  if (!isList(list) || row >= m_controls[list].rows.size()) return std::string();
  const std::uint16_t e = m_controls[list].rows[row];
  return validElement(e) ? m_elements[e].text : std::string();
}
