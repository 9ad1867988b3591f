// One control of a GUI window: a slider, list box, scroll bar or check box tying elements together.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tessel/gui/a_guitypes.h"

enum aGuiControlKind : std::uint8_t {
  aGuiControl_Slider = 0,
  aGuiControl_ListBox = 1,
  aGuiControl_ScrollBar = 2,
  aGuiControl_CheckBox = 3,
};

struct GuiControl {
  std::string name;
  std::uint8_t kind = aGuiControl_Slider;
  std::uint8_t state = 0;  // check box: checked; slider and scroll bar: knob dragged
  std::uint16_t button1 = kGuiNoIndex;
  std::uint16_t button2 = kGuiNoIndex;
  std::uint16_t knob = kGuiNoIndex;
  std::int16_t leftBorder = 0;
  std::int16_t rightBorder = 0;
  std::uint16_t step = 0;
  Rect16 rect{};  // relative to the window
  std::uint16_t sideAlign = 0;
  std::uint16_t selectElement = kGuiNoIndex;
  std::uint16_t firstRow = 0;
  std::uint16_t selected = 0;  // list box: selected row; scroll bar: position in list pixels
  std::uint16_t minKnobHeight = 20;
  float lostHeight = 0.0f;
  std::uint16_t total = 0;
  std::uint16_t visible = 0;
  std::uint16_t linkedScrollBar = kGuiNoIndex;
  std::vector<std::uint16_t> rows;  // element indices, top first
};
