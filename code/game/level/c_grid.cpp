// A level's 20 × 20 cells: tiles, passability, edge overlays, drawing, reset and distance maps.
#include "game/level/c_grid.h"

#include <cstring>

#include "game/config/c_config.h"
#include "tessel/audio/a_sound.h"
#include "tessel/graphics/a_particlesystem.h"
#include "tessel/shell/a_log.h"

namespace {

// The tile layer packs each cell into 16 bits: bit 15 solid, bits 10–14 the tileset, bits 0–9 the
// tile number in it. The constructor unpacks the codes, builds a slot for each usable tileset on
// first use and keeps a copy of the cells for Reset. Drawing and breaking find the slot again
// through the cell's tile. Break opens a wall by its tileset's rule, adjusts the edge overlays of
// the cell and its neighbours, and last repairs the distance maps handed out.
constexpr std::uint16_t kSolidBit = 0x8000;
constexpr std::uint16_t kTileNumberMask = 0x3FF;
constexpr std::uint16_t kTilesetMask = 0xFC00;

int tilesetOf(std::uint16_t tile) { return (tile >> 10) & 0x1F; }

// A four-digit 0/1 field read as a decimal number: digits Left, Right, Up, Down from the left.
std::uint8_t digitMask(int digits) {
  // Digits become bits in direction order: 1010 gives 1 + 4 = 5, Left and Up.
  std::uint8_t mask = 0;
  if (digits / 1000 % 10 != 0) mask |= 1;
  if (digits / 100 % 10 != 0) mask |= 2;
  if (digits / 10 % 10 != 0) mask |= 4;
  if (digits % 10 != 0) mask |= 8;
  return mask;
}

// Tiles are numbered row by row: number 23 with 10 per row starts at x = 90, y = 60. perRow must
// not be 0.
Rect16 tileRect(int n, int perRow, int dx, int dy, int w, int h) {
  Rect16 r;
  r.x = std::int16_t((n % perRow) * kCellPixels + dx);
  r.y = std::int16_t((n / perRow) * kCellPixels + dy);
  r.width = std::uint16_t(w);
  r.height = std::uint16_t(h);
  return r;
}

// The configuration's system is shared and const; a copy lets each slot start, advance and reset
// its particles on its own.
std::unique_ptr<aParticleSystem> copySystem(const CConfig* config, const std::string& name) {
  if (name.empty()) return nullptr;
  const aParticleSystem* shared = config->GetParticleSys(name.c_str());
  if (shared == nullptr) return nullptr;
  return std::make_unique<aParticleSystem>(*shared);
}

std::unique_ptr<TilesetSlot> buildSlot(const CConfig* config, const TilesConfig& tc) {
  auto slot = std::make_unique<TilesetSlot>();
  slot->image = tc.image;
  // An image narrower than one tile would make every tile position a division by zero.
  slot->perRow = slot->image.width() / kCellPixels;
  if (slot->perRow < 1) slot->perRow = 1;
  slot->ruinSound = tc.ruinSound;
  slot->dust = copySystem(config, tc.particleDust);
  slot->fragment = copySystem(config, tc.particleFrag);
  if (slot->fragment) slot->fragment->setTexture(&slot->image, &tc.fragRect);

  const int p = slot->perRow;
  const int* hor = tc.horOverlay;
  const int* ver = tc.verOverlay;
  // Rectangles 0–3 are whole tiles for the solid neighbour's edge, 4–7 half tiles for the broken
  // cell's own edge, each group in the order Left, Right, Up, Down. The order must match the bits
  // set in Break and the offsets in Draw.
  slot->overlay[0] = tileRect(hor[2], p, 0, 0, 30, 30);
  slot->overlay[1] = tileRect(hor[0], p, 0, 0, 30, 30);
  slot->overlay[2] = tileRect(ver[2], p, 0, 0, 30, 30);
  slot->overlay[3] = tileRect(ver[0], p, 0, 0, 30, 30);
  slot->overlay[4] = tileRect(hor[1], p, 0, 0, 15, 30);
  slot->overlay[5] = tileRect(hor[1], p, 15, 0, 15, 30);
  slot->overlay[6] = tileRect(ver[1], p, 0, 0, 30, 15);
  slot->overlay[7] = tileRect(ver[1], p, 0, 15, 30, 15);

  // Four numbers make a rule; an incomplete group at the end is dropped, so 9 numbers give 2
  // rules.
  for (std::size_t i = 0; i + 3 < tc.rules.size(); i += 4) {
    TileRule rule;
    rule.fromTile = std::uint16_t(tc.rules[i]);
    rule.toTile = std::uint16_t(tc.rules[i + 1]);
    rule.overlayMask = digitMask(tc.rules[i + 2]);
    rule.hitMask = digitMask(tc.rules[i + 3]);
    slot->rules.push_back(rule);
  }
  return slot;
}

}  // namespace

// Defined here, where the particle system's type is complete; the header only declares it, and
// unique_ptr needs the full type to delete it.
TilesetSlot::TilesetSlot() = default;
TilesetSlot::~TilesetSlot() = default;

CGrid::CGrid(const std::uint16_t* tiles, const std::vector<std::string>& tilesetNames) {
  const CConfig* config = CConfig::Get();
  bool missing[32] = {};
  for (int i = 0; i < kCellCount; ++i) {
    const std::uint16_t code = tiles ? tiles[i] : std::uint16_t(kNoTile | kSolidBit);
    GridCell& cell = m_cells[i];
    // Code 0x8405 becomes tile 0x0405, tileset 1 and number 5, and is not passable.
    cell.tile = code & 0x7FFF;
    cell.passable = (code & kSolidBit) ? 0 : 1;
    cell.overlay = 0;
    if (cell.tile == kNoTile) continue;
    const int set = tilesetOf(cell.tile);
    if (set < kTilesetSlots && m_slots[set]) continue;
    // Numbers 10–31 have no slot, a number past the names has no name: no tile.
    if (set >= kTilesetSlots || set >= int(tilesetNames.size()) || missing[set] || config == nullptr) {
      // Only the picture is dropped: passable keeps what bit 15 said, so a solid cell still
      // blocks, though Break refuses it.
      cell.tile = kNoTile;
      continue;
    }
    const TilesConfig* tc = config->GetTiles(tilesetNames[set].c_str());
    if (tc == nullptr) {
      // Logged once by the lookup; later cells of the same set draw nothing either.
      missing[set] = true;
      cell.tile = kNoTile;
      continue;
    }
    m_slots[set] = buildSlot(config, *tc);
  }
  // Taken after unusable tiles were replaced, so Reset cannot bring back a tile without a slot.
  std::memcpy(m_initial, m_cells, sizeof(m_cells));
}

CGrid::~CGrid() = default;

TilesetSlot* CGrid::slotFor(std::uint16_t tile) const {
  if (tile == kNoTile) return nullptr;
  const int set = tilesetOf(tile);
  return set < kTilesetSlots ? m_slots[set].get() : nullptr;
}

const TilesetSlot* CGrid::GetSlot(int tileset) const {
  return tileset >= 0 && tileset < kTilesetSlots ? m_slots[tileset].get() : nullptr;
}

void CGrid::Draw() const {
  for (int r = 0; r < kGridSize; ++r) {
    for (int c = 0; c < kGridSize; ++c) {
      const GridCell& cell = m_cells[r * kGridSize + c];
      const TilesetSlot* slot = slotFor(cell.tile);
      if (slot == nullptr) continue;
      const float x = float(kCellPixels * c) + kPlayfieldLeft;
      const float y = float(kCellPixels * r);
      slot->image.draw(x, y, tileRect(cell.tile & kTileNumberMask, slot->perRow, 0, 0, 30, 30));
      for (int bit = 0; bit < 8; ++bit) {
        if (!(cell.overlay & (1 << bit))) continue;
        // The right and lower half tiles start in the middle of the cell, matching the offset of
        // their source rectangles.
        const float ox = bit == 5 ? 15.0f : 0.0f;
        const float oy = bit == 7 ? 15.0f : 0.0f;
        slot->image.draw(x + ox, y + oy, slot->overlay[bit]);
      }
    }
  }
  // Particles come after all the cells, so no later cell covers them, and all fragments lie over
  // all dust.
  for (const auto& slot : m_slots) {
    if (slot && slot->dust) slot->dust->draw();
  }
  for (const auto& slot : m_slots) {
    if (slot && slot->fragment) slot->fragment->draw();
  }
}

void CGrid::Update(float dt) {
  for (const auto& slot : m_slots) {
    if (!slot) continue;
    if (slot->dust) slot->dust->update(dt);
    if (slot->fragment) slot->fragment->update(dt);
  }
}

void CGrid::Reset() {
  for (const auto& slot : m_slots) {
    if (!slot) continue;
    if (slot->dust) slot->dust->reset();
    if (slot->fragment) slot->fragment->reset();
  }
  // The distance maps are not touched: they keep the openings made by breaks until they are filled
  // again.
  std::memcpy(m_cells, m_initial, sizeof(m_cells));
}

bool CGrid::IsPassable(int px, int py) const {
  const int column = px / kCellPixels;
  const int row = py / kCellPixels;
  // Points just left of or above the field truncate to column or row 0; anything further out
  // would index outside the cells.
  if (column < 0 || column >= kGridSize || row < 0 || row >= kGridSize) return false;
  return m_cells[row * kGridSize + column].passable != 0;
}

bool CGrid::IsCellPassable(int cell) const {
  return cell >= 0 && cell < kCellCount && m_cells[cell].passable != 0;
}

// Changes the passable byte alone; tile, overlays and distance maps stay as they were.
void CGrid::SetCellPassable(int cell, bool passable) {
  if (cell >= 0 && cell < kCellCount) m_cells[cell].passable = passable ? 1 : 0;
}

DistanceMap* CGrid::NewDistanceMap() {
  // Each map has its own allocation, so the pointer handed out stays valid when the vector grows.
  m_maps.push_back(std::make_unique<DistanceMap>());
  return m_maps.back().get();
}

bool CGrid::Break(int dir, int k) {
  if (k < 0 || k >= kCellCount || dir < -1 || dir > 3) return false;
  GridCell& cell = m_cells[k];
  // An opened cell is passable, so a second hit on it stops here and starts no particles or sound.
  if (cell.tile == kNoTile || cell.passable) return false;
  TilesetSlot* slot = slotFor(cell.tile);
  if (slot == nullptr) return false;
  const TileRule* rule = nullptr;
  for (const TileRule& r : slot->rules) {
    if (r.fromTile == (cell.tile & kTileNumberMask)) {
      rule = &r;
      break;
    }
  }
  if (rule == nullptr) return false;
  // The bit of dir must be set: a hit mask of 5 accepts 0 (Left) and 2 (Up) and refuses 1 and 3.
  if (dir != -1 && !(rule->hitMask & (1 << dir))) return false;

  const int c = cell_column(k);
  const int r = cell_row(k);
  const float sx = float(kCellPixels * c + 15) + kPlayfieldLeft;
  const float sy = float(kCellPixels * r + 15);
  if (slot->dust) slot->dust->startAt(sx, sy);
  if (slot->fragment) slot->fragment->startAt(sx, sy);
  if (slot->ruinSound) slot->ruinSound->play();

  cell.passable = 1;
  cell.overlay = 0;
  // The tileset bits stay and the rule's number is OR-ed in, so toTile must lie in 0–1023; a
  // larger one would reach into the tileset bits.
  cell.tile = std::uint16_t(((cell.tile & kTilesetMask) | rule->toTile) & 0x7FFF);

  const std::uint8_t mask = rule->overlayMask;
  auto solid = [this](int n) { return m_cells[n].passable == 0; };
  if (c > 0) {
    GridCell& left = m_cells[k - 1];
    if (solid(k - 1) && (mask & 1)) {
      // Plain assignment is enough, as the overlay was just cleared; the sides below must add
      // their bits. Bit 4 is this cell's half edge at the wall on its left, and the 2 set next is
      // that wall's edge towards this cell.
      cell.overlay = 16;
      left.overlay |= 2;
    } else {
      // Clears bits 1 and 5, both kinds of edge the left cell can have towards this one. The other
      // sides do the same with their own pair: 0 and 4, 3 and 7, 2 and 6.
      left.overlay &= 0xDD;
    }
  }
  if (c < kGridSize - 1) {
    GridCell& right = m_cells[k + 1];
    if (solid(k + 1) && (mask & 2)) {
      cell.overlay |= 32;
      right.overlay |= 1;
    } else {
      right.overlay &= 0xEE;
    }
  }
  if (r > 0) {
    GridCell& up = m_cells[k - kGridSize];
    if (solid(k - kGridSize) && (mask & 4)) {
      cell.overlay |= 64;
      up.overlay |= 8;
    } else {
      // A broken cell above keeps no edge against this now open cell, as on the other sides.
      up.overlay &= 0x77;
    }
  }
  if (r < kGridSize - 1) {
    GridCell& down = m_cells[k + kGridSize];
    if (solid(k + kGridSize) && (mask & 8)) {
      cell.overlay |= 128;
      down.overlay |= 4;
    } else {
      down.overlay &= 0xBB;
    }
  }

  for (const auto& map : m_maps) DistanceMap::Repair(this, map.get(), k);
  return true;
}
