// Where enemies wait and are born.
#include "game/actors/c_birthpoint.h"

#include <algorithm>

#include "game/actors/game_random.h"
#include "game/config/c_config.h"
#include "game/level/c_grid.h"
#include "tessel/graphics/a_particlesystem.h"

// Keeps track of the enemies inside one cell and hands them its open sides in turn. Reset has to
// run before NextExit gives anything, since it fills the distance map and reads the sides from it.
// Enter and Leave only record pointers; the enemies are not owned here. The constructor turns
// valid in its last step, so an unknown name, a missing grid or a cell out of range leaves it
// invalid.
CBirthPoint::CBirthPoint(CGrid* grid, int cell, const char* name) : m_cell(cell) {
  m_grid = grid;
  PlaceAtCell(cell);
  const CConfig* config = CConfig::Get();
  const BirthConfig* bc = config && name ? config->GetBirth(name) : nullptr;
  if (bc == nullptr || grid == nullptr || cell < 0 || cell >= kCellCount) return;
  if (const aAnim* anim = config->GetAnim(bc->anim.c_str())) m_anim = *anim;
  const aVec2 offset = config->GetOffset(bc->anim.c_str());
  m_offsetX = offset.x;
  m_offsetY = offset.y;
  m_map = grid->NewDistanceMap();
  if (!bc->particle.empty()) {
    if (const aParticleSystem* ps = config->GetParticleSys(bc->particle.c_str())) {
      // A private copy, so that moving, starting and stopping it leaves the configured system
      // alone.
      m_particles = std::make_unique<aParticleSystem>(*ps);
      m_particles->moveTo(m_x + kPlayfieldLeft, m_y);
    }
  }
  m_valid = true;
}

// Defined here because the unique_ptr needs the complete aParticleSystem, which the header only
// declares.
CBirthPoint::~CBirthPoint() = default;

void CBirthPoint::Reset() {
  m_inside.clear();
  const unsigned frames = m_anim.frameCount();
  if (frames > 0) m_anim.setFrame(std::uint16_t(unsigned(GameRand()) % frames));
  m_anim.play();
  DistanceMap::Fill(m_grid, m_map, m_cell);
  const int sides = DistanceMap::OpenSides(m_map, m_cell);
  // One bit per direction: a value of 5 opens directions 0 and 2, Left and Up.
  for (int dir = 0; dir < 4; ++dir) m_open[dir] = (sides >> dir) & 1;
  m_exit = -1;
}

void CBirthPoint::Enter(CEnemy* enemy) {
  if (std::find(m_inside.begin(), m_inside.end(), enemy) == m_inside.end()) m_inside.push_back(enemy);
  if (m_particles) m_particles->start();
}

void CBirthPoint::Leave(CEnemy* enemy) {
  auto it = std::find(m_inside.begin(), m_inside.end(), enemy);
  if (it != m_inside.end()) m_inside.erase(it);
  // The particles run on until the last enemy has left.
  if (m_inside.empty() && m_particles) m_particles->stop();
}

int CBirthPoint::NextExit() {
  // The fourth try comes back to the side given last, so a single open side is handed out again
  // and again. With sides 1 and 3 open the results are 1, 3, 1, 3.
  for (int tries = 0; tries < 4; ++tries) {
    m_exit = (m_exit + 1) % 4;
    if (m_open[m_exit]) return m_exit;
  }
  return -1;
}

void CBirthPoint::Update(float dt) { m_anim.update(dt); }

void CBirthPoint::Draw() { m_anim.draw(m_x + kPlayfieldLeft - m_offsetX, m_y - m_offsetY); }
