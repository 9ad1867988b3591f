// Untextured rectangles in one colour, drawn through the graphics server's device.
#pragma once

#include <cstdint>

class CRectDrawer {
 public:
  std::uint32_t colour = 0xFFFFFFFF;

  void DrawFilled(float x, float y, float width, float height) const;
  void DrawOutline(float x, float y, float width, float height) const;
};
