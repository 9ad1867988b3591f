// The base of every actor on the playfield: position, cell geometry and the rail movement helpers.
#include "game/level/c_gameobject.h"

#include <cmath>

#include "game/level/c_grid.h"

namespace {

// Pixel positions are mapped to grid cells here, and movement is held to the centre lines of rows
// and columns, with kRail as the tolerated offset. Move asks CanMove first unless forced; an
// accepted step advances and then snaps the cross axis, a refused one snaps the axis of travel
// instead. FreeDistance and CanMove read passability from the grid at the moment of the call and
// give 0 or false while no grid is set.
constexpr float kRail = 1.5f;
constexpr float kInvCell = 1.0f / 30.0f;

// Truncated toward zero; a position far off the field (an object not placed yet stands at the
// largest float) is held where the conversion to int is defined.
int cellOf(float v) {
  const float cells = v * kInvCell;
  // Both tests are negated so that a NaN, which fails every comparison, is caught here as well and
  // never reaches the conversion.
  if (!(cells > -1.0e6f)) return -1000000;
  if (!(cells < 1.0e6f)) return 1000000;
  return int(cells);
}
int columnOf(float x) { return cellOf(x); }
int rowOf(float y) { return cellOf(y); }
float centreOf(int n) { return float(kCellPixels * n + kCellPixels / 2); }

}  // namespace

CGameObject::~CGameObject() = default;

float CGameObject::GetMaxStep() { return 1.0f; }

float CGameObject::DistanceTo(const CGameObject* other) const {
  if (other == nullptr) return kFarAway;
  const float dx = other->m_x - m_x;
  const float dy = other->m_y - m_y;
  return std::sqrt(dx * dx + dy * dy);
}

int CGameObject::CellIndex() const {
  if (!(m_x < kFarAway) || !(m_y < kFarAway)) return -1;  // not placed
  return columnOf(m_x) + kGridSize * rowOf(m_y);
}

bool CGameObject::IsCentred() const {
  return std::fabs(m_x - centreOf(columnOf(m_x))) <= kRail && std::fabs(m_y - centreOf(rowOf(m_y))) <= kRail;
}

// Walks cell by cell from the object's own cell to the first blocked one or the field's edge. The
// distance counts from the position, not from the object's side: at x = 75 with column 0 solid,
// Left stops at e = 0 and gives 75 - 30 = 45. In a solid cell of its own the result is zero or
// negative.
float CGameObject::FreeDistance(int dir) const {
  if (m_grid == nullptr) return 0.0f;
  const int px = int(m_x);
  const int py = int(m_y);
  switch (dir) {
    case Direction::Left: {
      int e = kCellPixels * columnOf(m_x);
      while (e >= 0 && m_grid->IsPassable(e, py)) e -= kCellPixels;
      return m_x - float(e + kCellPixels);
    }
    case Direction::Right: {
      int e = kCellPixels * columnOf(m_x);
      while (e < kGridSize * kCellPixels && m_grid->IsPassable(e, py)) e += kCellPixels;
      return float(e) - m_x;
    }
    case Direction::Up: {
      int e = kCellPixels * rowOf(m_y);
      while (e >= 0 && m_grid->IsPassable(px, e)) e -= kCellPixels;
      return m_y - float(e + kCellPixels);
    }
    case Direction::Down: {
      int e = kCellPixels * rowOf(m_y);
      while (e < kGridSize * kCellPixels && m_grid->IsPassable(px, e)) e += kCellPixels;
      return float(e) - m_y;
    }
    default:
      return 0.0f;
  }
}

bool CGameObject::CanMove(int dir, float dist) const {
  if (m_grid == nullptr) return false;
  const int column = columnOf(m_x);
  const int row = rowOf(m_y);
  const float half = float(kCellPixels / 2);
  switch (dir) {
    case Direction::Left:
    case Direction::Right: {
      if (std::fabs(m_y - centreOf(row)) > kRail) return false;
      // The leading side after the step, for an object one cell wide: from x = 75 a step of 1 to
      // the left tests pixel 59, in column 1.
      const float px = dir == Direction::Left ? m_x - half - dist : m_x + dist + half;
      return m_grid->IsPassable(int(px), kCellPixels * row);
    }
    case Direction::Up:
    case Direction::Down: {
      if (std::fabs(m_x - centreOf(column)) > kRail) return false;
      const float py = dir == Direction::Up ? m_y - half - dist : m_y + dist + half;
      return m_grid->IsPassable(kCellPixels * column, int(py));
    }
    default:
      return false;
  }
}

void CGameObject::Move(int dir, float dist, bool force) {
  const bool horizontal = dir == Direction::Left || dir == Direction::Right;
  const bool vertical = dir == Direction::Up || dir == Direction::Down;
  if (!horizontal && !vertical) {
    m_x = centreOf(columnOf(m_x));
    return;
  }
  // A refused step puts the object on its cell's centre along the direction of travel, so it rests
  // exactly in front of a wall: at x = 74.5, a step of 1 to the right tests pixel 90, and if
  // column 3 is solid x becomes 75.
  if (!force && !CanMove(dir, dist)) {
    if (horizontal)
      m_x = centreOf(columnOf(m_x));
    else
      m_y = centreOf(rowOf(m_y));
    return;
  }
  switch (dir) {
    case Direction::Left: m_x -= dist; break;
    case Direction::Right: m_x += dist; break;
    case Direction::Up: m_y -= dist; break;
    default: m_y += dist; break;
  }
  if (horizontal)
    m_y = centreOf(rowOf(m_y));
  else
    m_x = centreOf(columnOf(m_x));
}
