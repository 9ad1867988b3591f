// Distance maps on a 20 × 20 maze: the fill a birth point runs at every reset, and the repair
// every registered map gets when a wall breaks during play.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/level/c_distancemap.h"
#include "game/level/c_grid.h"

namespace {

// A level-like maze: corridors with loops, and a closed pocket of four cells at the bottom right
// that opens when cell kBreak, its wall to the corridor on the left, breaks.
const char* const kMaze[20] = {
    "####################",  //
    "#........##........#",  //
    "#.##.###.##.###.##.#",  //
    "#..................#",  //
    "#.##.#.######.#.##.#",  //
    "#....#...##...#....#",  //
    "####.###.##.###.####",  //
    "####.#........#.####",  //
    "####.#.##..##.#.####",  //
    "#......#....#......#",  //
    "####.#.######.#.####",  //
    "####.#........#.####",  //
    "####.#.######.#.####",  //
    "#........##........#",  //
    "#.##.###.##.###.##.#",  //
    "#..#.....BB.....#..#",  //
    "##.#.#.######.#.####",  //
    "#....#...##...#.#..#",  //
    "#.######.##.###.#..#",  //
    "####################",  //
};
constexpr int kSource = 15 * 20 + 9;  // the birth points' cell in the middle
constexpr int kBreak = 17 * 20 + 16;   // wall between the corridor at column 15 and the pocket

std::unique_ptr<CGrid> maze() {
  std::uint16_t tiles[kCellCount];
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 20; ++c) tiles[r * 20 + c] = kMaze[r][c] == '#' ? 0xFFFF : 0x7FFF;
  return std::make_unique<CGrid>(tiles, std::vector<std::string>{});
}

void BM_DistanceMapFill(benchmark::State& state) {
  auto grid = maze();
  DistanceMap map;
  for (auto _ : state) {
    DistanceMap::Fill(grid.get(), &map, kSource);
    benchmark::DoNotOptimize(map.d[0]);
  }
}

// The repair itself plus putting the map and the cell back for the next round; the baseline
// below measures the putting back alone.
void BM_DistanceMapRepair(benchmark::State& state) {
  auto grid = maze();
  DistanceMap map, saved;
  DistanceMap::Fill(grid.get(), &saved, kSource);
  for (auto _ : state) {
    std::memcpy(&map, &saved, sizeof map);
    benchmark::DoNotOptimize(&map);
    benchmark::ClobberMemory();
    grid->SetCellPassable(kBreak, true);
    DistanceMap::Repair(grid.get(), &map, kBreak);
    grid->SetCellPassable(kBreak, false);
    benchmark::DoNotOptimize(map.d[kBreak]);
  }
}

void BM_DistanceMapRepairBaseline(benchmark::State& state) {
  auto grid = maze();
  DistanceMap map, saved;
  DistanceMap::Fill(grid.get(), &saved, kSource);
  for (auto _ : state) {
    std::memcpy(&map, &saved, sizeof map);
    benchmark::DoNotOptimize(&map);
    benchmark::ClobberMemory();
    grid->SetCellPassable(kBreak, true);
    grid->SetCellPassable(kBreak, false);
    benchmark::DoNotOptimize(map.d[kBreak]);
  }
}

}  // namespace

BENCHMARK(BM_DistanceMapFill)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DistanceMapRepair)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DistanceMapRepairBaseline)->Unit(benchmark::kNanosecond);
