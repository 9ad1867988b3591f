// One element of a GUI window: a text, button, picture, animated picture or box.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tessel/graphics/a_anim.h"
#include "tessel/graphics/a_image.h"
#include "tessel/gui/a_guitypes.h"

class aSound;

enum aGuiElementKind : std::uint8_t {
  aGuiKind_Empty = 0,
  aGuiKind_Text = 1,
  aGuiKind_CenteredText = 2,
  aGuiKind_FormattedText = 3,
  aGuiKind_Button = 5,
  aGuiKind_Image = 10,
  aGuiKind_AnimImage = 12,
  aGuiKind_Box = 15,
};

// Visibility values.
enum : std::uint8_t {
  aGuiHidden = 0,
  aGuiShown = 1,
  aGuiSelectable = 2,       // keyboard, mouse and hot key
  aGuiMouseSelectable = 3,  // mouse and hot key only
};

struct GuiElement {
  std::string name;
  std::uint16_t group = 0;
  std::uint8_t groupChoice = 0;
  Rect16 rect{};  // relative to the window's top-left
  std::uint8_t visibility = aGuiHidden;
  std::uint8_t hotKey = 0;  // DirectInput scan code, 0 none
  std::uint8_t kind = aGuiKind_Empty;
  std::uint32_t colour = 0xFFFFFFFF;
  std::string text;
  float textScale = 1.0f;
  std::uint16_t font = kGuiNoIndex;
  std::uint16_t boxStyle = kGuiNoIndex;
  std::uint16_t activeBoxStyle = kGuiNoIndex;
  Rect16 pictureRect{};
  Rect16 activePictureRect{};
  float highlight = 0.0f;  // 0..255
  aImage picture;
  aSound* moveSound = nullptr;  // clones owned by the window
  aSound* selectSound = nullptr;
  Rect16 clipRect{};  // relative to the window; zero size = no clipping
  std::unique_ptr<aAnim> anim;
  std::unique_ptr<aAnim> activeAnim;
  std::uint8_t activateOnPress = 0;

  bool isSelectable() const { return visibility == aGuiSelectable || visibility == aGuiMouseSelectable; }
  bool isTextKind() const { return kind < aGuiKind_Button; }
};
