// A door closing its cell, opened by buttons of the same open mask for a while.
#include "game/actors/c_door.h"

#include "game/actors/level_object_support.h"
#include "game/config/c_config.h"
#include "game/level/c_grid.h"

using namespace levelobject;

// The position is set before the checks, so even a door with no config entry is placed, but
// m_valid stays false and both sounds stay null.
CDoor::CDoor(CGrid* grid, int cell, const char* name) : m_cell(cell) {
  m_grid = grid;
  PlaceAtCell(cell);
  const CConfig* config = CConfig::Get();
  const DoorConfig* dc = config && name ? config->GetDoor(name) : nullptr;
  if (dc == nullptr || grid == nullptr || cell < 0 || cell >= kCellCount) return;
  TakeAnim(*config, dc->animOpen, &m_open, &m_openOffsetX, &m_openOffsetY);
  TakeAnim(*config, dc->animClose, &m_close, &m_closeOffsetX, &m_closeOffsetY);
  m_openMask = dc->openMask;
  m_openSound = FindSound("DoorOpen");
  m_closeSound = FindSound("DoorClose");
  m_valid = true;
}

CDoor::~CDoor() = default;

void CDoor::Reset() {
  m_openTimer = 0;
  if (m_grid) m_grid->SetCellPassable(m_cell, false);
  MarkFinished(m_open);
  // Shut: the close animation rests on its last frame.
  m_close.toLastFrame();
  MarkFinished(m_close);
}

// Open only lengthens the time: with 3 seconds left, Open(2) changes nothing, while Open(5) sets
// the timer to 5 without sound or restart, since those belong to a door at exactly 0.
void CDoor::Open(float t) {
  if (!(t > m_openTimer)) return;
  if (m_openTimer == 0) {
    PlayUnlessPlaying(m_openSound);
    if (m_grid) m_grid->SetCellPassable(m_cell, true);
    MarkFinished(m_close);
    Restart(m_open);
  }
  m_openTimer = t;
}

void CDoor::Close() {
  PlayUnlessPlaying(m_closeSound);
  if (m_grid) m_grid->SetCellPassable(m_cell, false);
  m_openTimer = 0;
  MarkFinished(m_open);
  Restart(m_close);
}

void CDoor::Update(float dt) {
  if (m_openTimer > 0) {
    m_openTimer -= dt;
    // A frame can overshoot, say 0.01 - 0.03 = -0.02. Close writes back exactly 0, and without
    // that the next Open would skip its sound and leave the cell impassable.
    if (m_openTimer <= 0) Close();
  }
  m_open.update(dt);
  m_close.update(dt);
}

void CDoor::Draw() {
  if (m_openTimer > 0)
    m_open.draw(m_x + kPlayfieldLeft - m_openOffsetX, m_y - m_openOffsetY);
  else
    m_close.draw(m_x + kPlayfieldLeft - m_closeOffsetX, m_y - m_closeOffsetY);
}
