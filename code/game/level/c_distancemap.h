// Step counts from every cell of the grid to one source cell, with the fill, the descent and the
// repair after a wall is broken.
#pragma once
#include <cstdint>
#include "game/level/c_gameobject.h"

class CGrid;

struct DistanceMap {
  static constexpr std::int32_t kUnreached = 0x7FFFFFFE;  // passable, not reached from the source
  static constexpr std::int32_t kSolid = 0x7FFFFFFF;      // passable byte 0

  std::int32_t d[kCellCount];

  // Breadth-first distances on the grid's current cells, by level sweeps in index order.
  // A null map is ignored; so is a source outside the grid.
  static void Fill(const CGrid* grid, DistanceMap* map, int source);
  // The direction of the first strictly smaller neighbour (Left, Right, Up, Down), -1 when none
  // is smaller, on the source, for a missing map or a cell outside the grid.
  static int StepTowards(const DistanceMap* map, int cell);
  // After cell k became passable: k gets 1 + its smallest neighbour, then a first-in-first-out
  // flood gives the cells that were unreached consecutive distances. Reached values are never
  // lowered.
  static void Repair(const CGrid* grid, DistanceMap* map, int k);
  // Bits Left, Right, Up, Down of the sides of s whose neighbour is not solid in the map; a side
  // across the edge of the grid is closed.
  static int OpenSides(const DistanceMap* map, int s);
};
