// A frame style: corners, side lines, a gradient strip and a fill cut from one picture.
#pragma once

#include <cstdint>

#include "tessel/graphics/a_image.h"
#include "tessel/gui/a_guitypes.h"

// How a piece covers an area.
enum : std::uint8_t { aBoxPiece_None = 0, aBoxPiece_Stretched = 1, aBoxPiece_Tiled = 2 };

struct BoxStyle {
  std::uint8_t sideLineType = aBoxPiece_None;
  Rect16 topLine{}, bottomLine{}, leftLine{}, rightLine{};
  std::uint8_t gradientType = aBoxPiece_None;
  Rect16 gradient{};
  Rect16 corners[4]{};  // top-left, top-right, bottom-left, bottom-right
  std::uint8_t fillType = aBoxPiece_None;
  Rect16 fill{};
  std::uint32_t colour = 0xFFFFFFFF;
  aImage picture;

  // Draws the style over the screen rectangle in `colour`.
  void draw(int x, int y, int width, int height, std::uint32_t colour) const;
  void draw(int x, int y, int width, int height) const { draw(x, y, width, height, colour); }
};
