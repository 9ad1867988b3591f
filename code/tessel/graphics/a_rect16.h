// Small value types shared by the drawing code: the 16-bit rectangle and a float pair.
#pragma once

#include <cstdint>

// A rectangle of four 16-bit values. x and y are used as signed values, width and height as
// unsigned ones.
struct Rect16 {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
};

inline bool operator==(const Rect16& a, const Rect16& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// A scale or a rotation centre; drawing calls take it by pointer, null for "none".
struct aVec2 {
  float x = 0;
  float y = 0;
};
