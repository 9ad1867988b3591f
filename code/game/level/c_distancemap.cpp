// Step counts from every cell of the grid to one source cell.
#include "game/level/c_distancemap.h"

#include <algorithm>

#include "game/level/c_grid.h"

namespace {

bool inGrid(int cell) { return cell >= 0 && cell < kCellCount; }

// The neighbour of cell in dir, or -1 across the edge of the grid (no wrap between rows).
int neighbour(int cell, int dir) {
  const int column = cell_column(cell);
  const int row = cell_row(cell);
  switch (dir) {
    case Direction::Left: return column > 0 ? cell - 1 : -1;
    case Direction::Right: return column < kGridSize - 1 ? cell + 1 : -1;
    case Direction::Up: return row > 0 ? cell - kGridSize : -1;
    default: return row < kGridSize - 1 ? cell + kGridSize : -1;
  }
}

}  // namespace

void DistanceMap::Fill(const CGrid* grid, DistanceMap* map, int source) {
  if (map == nullptr || grid == nullptr || !inGrid(source)) return;
  std::int32_t* d = map->d;
  for (int i = 0; i < kCellCount; ++i) d[i] = grid->GetCell(i).passable ? kUnreached : kSolid;
  d[source] = 0;
  for (std::int32_t level = 0;; ++level) {
    bool set = false;
    for (int b = 0; b < kCellCount; ++b) {
      if (d[b] != level) continue;
      for (int dir = 0; dir < 4; ++dir) {
        const int n = neighbour(b, dir);
        if (n >= 0 && d[n] == kUnreached) {
          d[n] = level + 1;
          set = true;
        }
      }
    }
    if (!set) break;
  }
}

int DistanceMap::StepTowards(const DistanceMap* map, int cell) {
  if (map == nullptr || !inGrid(cell)) return -1;
  std::int32_t best = map->d[cell];
  int answer = -1;
  for (int dir = 0; dir < 4; ++dir) {
    const int n = neighbour(cell, dir);
    if (n >= 0 && map->d[n] < best) {
      best = map->d[n];
      answer = dir;
    }
  }
  return answer;
}

void DistanceMap::Repair(const CGrid* grid, DistanceMap* map, int k) {
  (void)grid;  // the map itself tells solid from passable; the grid is for symmetry with Fill
  if (map == nullptr || !inGrid(k)) return;
  std::int32_t* d = map->d;
  std::int32_t smallest = kUnreached - 1;
  for (int dir = 0; dir < 4; ++dir) {
    const int n = neighbour(k, dir);
    if (n >= 0) smallest = std::min(smallest, std::min(d[n], kUnreached - 1));
  }
  d[k] = smallest + 1;
  // Without a reached neighbour there is nothing to flood from: d + 1 would turn passable cells
  // into solid ones.
  if (d[k] >= kUnreached) return;

  // Every cell enters the queue at most once (its value leaves kUnreached), so 400 entries do.
  int queue[kCellCount];
  int head = 0, tail = 0;
  queue[tail++] = k;
  while (head < tail) {
    const int c = queue[head++];
    const std::int32_t next = d[c] + 1;
    for (int dir = 0; dir < 4; ++dir) {
      const int n = neighbour(c, dir);
      if (n >= 0 && d[n] == kUnreached) {
        d[n] = next;
        queue[tail++] = n;
      }
    }
  }
}

int DistanceMap::OpenSides(const DistanceMap* map, int s) {
  if (map == nullptr || !inGrid(s)) return 0;
  int mask = 0;
  for (int dir = 0; dir < 4; ++dir) {
    const int n = neighbour(s, dir);
    if (n >= 0 && map->d[n] != kSolid) mask |= 1 << dir;
  }
  return mask;
}
