// Untextured rectangles: the dimming behind windows while a level is shown.
#include "game/flow/c_rectdrawer.h"

#include "tessel/graphics/a_graphserver.h"
#include "tessel/platform/a_renderdevice.h"

namespace {

aVertex corner(float x, float y, std::uint32_t colour) { return aVertex{x, y, 0.0f, 1.0f, colour, 0.0f, 0.0f}; }

}  // namespace

void CRectDrawer::DrawFilled(float x, float y, float width, float height) const {
  aGraphServer* gs = aGraphServer::getSingleton();
  if (!gs) return;
  const aVertex v[4] = {corner(x, y, colour), corner(x + width, y, colour), corner(x, y + height, colour),
                        corner(x + width, y + height, colour)};
  static const std::uint16_t strip[6] = {0, 1, 2, 2, 1, 3};
  gs->device().drawIndexedTriangles(0, v, 4, strip, 6);
}

void CRectDrawer::DrawOutline(float x, float y, float width, float height) const {
  // The device draws triangles only: each edge is a one-pixel-wide quad along the closed line.
  DrawFilled(x, y, width, 1);
  DrawFilled(x + width - 1, y, 1, height);
  DrawFilled(x, y + height - 1, width, 1);
  DrawFilled(x, y, 1, height);
}
