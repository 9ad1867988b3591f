// A level's 20 × 20 cells: tiles from up to ten tilesets, passability, edge overlays of broken
// walls, their drawing, the reset to the loaded state, and the distance maps handed out.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "game/level/c_distancemap.h"
#include "game/level/c_gameobject.h"
#include "tessel/graphics/a_image.h"
#include "tessel/graphics/a_rect16.h"

class aParticleSystem;
class aSound;

struct GridCell {
  std::uint16_t tile = 0x7FFF;  // the tile code without bit 15
  std::uint8_t overlay = 0;     // overlay bits 0–7 set by broken neighbours
  std::uint8_t passable = 1;    // 1 = actors may enter
};

// One break rule of a tileset: a wall tile and the tile it leaves, from which sides it breaks
// (hit mask) and against which solid neighbours it draws edge overlays (overlay mask).
struct TileRule {
  std::uint8_t hitMask = 0;
  std::uint8_t overlayMask = 0;
  std::uint16_t fromTile = 0;
  std::uint16_t toTile = 0;
};

struct TilesetSlot {
  TilesetSlot();
  ~TilesetSlot();
  aImage image;
  aSound* ruinSound = nullptr;                // not owned
  std::unique_ptr<aParticleSystem> dust;      // own copy, or none
  std::unique_ptr<aParticleSystem> fragment;  // own copy with the FragRect texture, or none
  Rect16 overlay[8];                          // source rectangles of overlay bits 0–7
  std::vector<TileRule> rules;
  int perRow = 1;  // tiles per image row, at least 1
};

constexpr std::uint16_t kNoTile = 0x7FFF;
constexpr int kTilesetSlots = 10;

class CGrid {
 public:
  // tiles: the tile layer in cell index order; tilesetNames: the level file's tileset names,
  // looked up with CConfig::GetTiles on first use of a tileset number.
  CGrid(const std::uint16_t* tiles, const std::vector<std::string>& tilesetNames);
  ~CGrid();
  CGrid(const CGrid&) = delete;
  CGrid& operator=(const CGrid&) = delete;

  void Draw() const;
  // Advances every slot's dust and fragment particles.
  void Update(float dt);
  // Resets the slots' particles and copies the loaded cells over the current ones.
  void Reset();

  // The passable byte of the cell holding pixel (px, py), divisions truncating toward zero;
  // a point outside the grid is not passable.
  bool IsPassable(int px, int py) const;
  bool IsCellPassable(int cell) const;
  // Doors open and close their cell.
  void SetCellPassable(int cell, bool passable);
  const GridCell& GetCell(int cell) const { return m_cells[clampCell(cell)]; }
  const GridCell& GetInitialCell(int cell) const { return m_initial[clampCell(cell)]; }

  // A fresh, unfilled map owned by the grid and repaired on every break.
  DistanceMap* NewDistanceMap();
  const std::vector<std::unique_ptr<DistanceMap>>& GetDistanceMaps() const { return m_maps; }

  // Breaks the solid tile of cell k hit from dir (-1: from any side) by the tileset's first rule
  // for that tile; false when there is nothing to break or the rule refuses the side.
  bool Break(int dir, int k);

  // Null when the tileset number has no slot.
  const TilesetSlot* GetSlot(int tileset) const;

 private:
  static int clampCell(int cell) { return cell < 0 || cell >= kCellCount ? 0 : cell; }
  TilesetSlot* slotFor(std::uint16_t tile) const;

  std::unique_ptr<TilesetSlot> m_slots[kTilesetSlots];
  std::vector<std::unique_ptr<DistanceMap>> m_maps;
  GridCell m_cells[kCellCount];
  GridCell m_initial[kCellCount];
};
