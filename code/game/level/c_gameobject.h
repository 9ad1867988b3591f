// The base of every actor on the playfield: position, cell geometry and the rail movement helpers.
#pragma once

class CGrid;

// Left 0, Right 1, Up 2, Down 3; the opposite of d is d ^ 1; bit d of a mask stands for d.
namespace Direction {
enum : int { Left = 0, Right = 1, Up = 2, Down = 3 };
}

// The playfield: 20 × 20 cells of 30 × 30 pixels, drawn 200 pixels from the left of the screen.
constexpr int kGridSize = 20;
constexpr int kCellCount = kGridSize * kGridSize;
constexpr int kCellPixels = 30;
constexpr float kPlayfieldLeft = 200.0f;
// The position of an object that is not placed yet, and the distance to a missing object.
constexpr float kFarAway = 3.4028235e38f;

inline int cell_column(int cell) { return cell % kGridSize; }
inline int cell_row(int cell) { return cell / kGridSize; }
inline float cell_centreX(int cell) { return float(kCellPixels * cell_column(cell) + kCellPixels / 2); }
inline float cell_centreY(int cell) { return float(kCellPixels * cell_row(cell) + kCellPixels / 2); }

class CGameObject {
 public:
  CGameObject() = default;
  virtual ~CGameObject();
  CGameObject(const CGameObject&) = delete;
  CGameObject& operator=(const CGameObject&) = delete;

  // The longest time step over which the object moves at most one pixel.
  virtual float GetMaxStep();
  virtual void Update(float dt) = 0;
  virtual void Draw() = 0;

  // Euclidean distance between the positions; kFarAway when other is null.
  float DistanceTo(const CGameObject* other) const;
  // column + 20 × row; -1 for an object that is not placed yet.
  int CellIndex() const;
  // Within 1.5 pixels of the own cell's centre on both axes.
  bool IsCentred() const;
  // How far the object can run in dir before the first cell that is not passable.
  float FreeDistance(int dir) const;
  // On the rail across dir, and the point half a cell plus dist ahead lies in a passable cell.
  bool CanMove(int dir, float dist) const;
  // Advances by dist (always when force is set) and snaps the other axis onto the rail.
  void Move(int dir, float dist, bool force);

  CGrid* GetGrid() const { return m_grid; }
  void SetGrid(CGrid* grid) { m_grid = grid; }
  float GetX() const { return m_x; }
  float GetY() const { return m_y; }
  void SetPosition(float x, float y) {
    m_x = x;
    m_y = y;
  }
  // Puts the object on the centre of a cell.
  void PlaceAtCell(int cell) { SetPosition(cell_centreX(cell), cell_centreY(cell)); }

 protected:
  CGrid* m_grid = nullptr;
  float m_x = kFarAway;
  float m_y = kFarAway;
};
