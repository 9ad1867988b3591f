// Drawing a frame style: the fill, the side lines with their gradient strips, the corners.
#include "tessel/gui/a_boxstyle.h"

namespace {

// Paints a resizable frame from pieces of one picture: the fill first, then the side lines with
// gradient strips over the vertical ones, then the corners. BoxStyle::draw works out each area
// from the piece sizes and cover fills it by stretching or tiling, while corners keep their own
// size. Later pieces lie on top, so the order matters.
Rect16 area(int x, int y, int width, int height) {
  Rect16 r;
  r.x = static_cast<std::int16_t>(x);
  r.y = static_cast<std::int16_t>(y);
  r.width = static_cast<std::uint16_t>(width);
  r.height = static_cast<std::uint16_t>(height);
  return r;
}

// Covers the area with the piece: type 1 stretches it, type 2 tiles it.
void cover(const aImage& picture, std::uint8_t type, const Rect16& piece, int x, int y, int width, int height,
           std::uint32_t colour) {
  // An empty piece would divide by zero below, and a negative size would wrap when area narrows it
  // to unsigned.
  if (width <= 0 || height <= 0 || piece.width == 0 || piece.height == 0) return;
  if (type == aBoxPiece_Stretched) {
    const aVec2 scale{static_cast<float>(width) / piece.width, static_cast<float>(height) / piece.height};
    picture.draw(static_cast<float>(x), static_cast<float>(y), piece, colour, &scale);
  } else if (type == aBoxPiece_Tiled) {
    image_drawTiled(&picture, piece, area(x, y, width, height), colour);
  }
}

}  // namespace

void BoxStyle::draw(int x, int y, int w, int h, std::uint32_t c) const {
  const Rect16* corner = corners;
  // The fill sits inside the side lines.
  cover(picture, fillType, fill, x + leftLine.width, y + topLine.height, w - rightLine.width - leftLine.width,
        h - bottomLine.height - topLine.height, c);

  if (sideLineType != aBoxPiece_None) {
    // A line spans what its two corners leave free: width 100 with corners of 10 and 12 gives 78.
    int length = w - corner[0].width - corner[1].width;
    if (length > 0) cover(picture, sideLineType, topLine, x + corner[0].width, y, length, topLine.height, c);
    length = w - corner[2].width - corner[3].width;
    if (length > 0)
      cover(picture, sideLineType, bottomLine, x + corner[2].width, y + h - bottomLine.height, length,
            bottomLine.height, c);
    length = h - corner[0].height - corner[2].height;
    if (length > 0) {
      cover(picture, sideLineType, leftLine, x, y + corner[0].height, leftLine.width, length, c);
      cover(picture, gradientType, gradient, x, y + corner[0].height, leftLine.width, length, c);
    }
    length = h - corner[1].height - corner[3].height;
    if (length > 0) {
      const int rx = x + w - rightLine.width;
      cover(picture, sideLineType, rightLine, rx, y + corner[1].height, rightLine.width, length, c);
      cover(picture, gradientType, gradient, rx, y + corner[1].height, rightLine.width, length, c);
    }
  }

  // Corner order is top left, top right, bottom left, bottom right. Drawn last, and even without
  // side lines, they cover any fill that reaches under them.
  const int cx[4] = {x, x + w - corner[1].width, x, x + w - corner[3].width};
  const int cy[4] = {y, y, y + h - corner[2].height, y + h - corner[3].height};
  for (int i = 0; i < 4; ++i) {
    if (corner[i].width == 0 || corner[i].height == 0) continue;
    picture.draw(static_cast<float>(cx[i]), static_cast<float>(cy[i]), corner[i], c);
  }
}
