// A one-way portal from its entrance to its exit.
#include "game/actors/c_portal.h"

#include <algorithm>

#include "game/actors/c_hero.h"
#include "game/actors/level_object_support.h"
#include "game/config/c_config.h"
#include "tessel/audio/a_sound.h"
#include "tessel/graphics/a_particlesystem.h"

using namespace levelobject;

// Moves a walking hero who comes near the entrance to the exit and shows the transit with
// particles. The constructor leaves m_valid false when the configuration, the grid or a cell is
// unusable. After that m_timer holds the state: at 0 Update watches the entrance, above 0 it
// counts a transit down from the hero's grow time. Only the entrance is tested, which makes the
// portal one-way.
CPortal::CPortal(CGrid* grid, int entranceCell, int exitCell, CHero* hero, const char* name) : m_hero(hero) {
  m_grid = grid;
  PlaceAtCell(entranceCell);
  m_exitX = cell_centreX(exitCell);
  m_exitY = cell_centreY(exitCell);
  const CConfig* config = CConfig::Get();
  const PortalConfig* pc = config && name ? config->GetPortal(name) : nullptr;
  if (pc == nullptr || grid == nullptr || entranceCell < 0 || entranceCell >= kCellCount || exitCell < 0 ||
      exitCell >= kCellCount)
    return;
  TakeAnim(*config, pc->door, &m_entranceGate, &m_gateOffsetX, &m_gateOffsetY);
  // Both gates share one animation and its offsets; the exit copy loops backwards.
  m_exitGate = m_entranceGate;
  m_exitGate.setMode(aAnim::Loop | aAnim::Backwards);
  TakeAnim(*config, pc->anim, &m_exitEffect, &m_effectOffsetX, &m_effectOffsetY);
  if (!pc->particle.empty()) m_particles = config->GetParticleSys(pc->particle.c_str());
  if (!pc->sound.empty()) m_sound = FindSound(pc->sound.c_str());
  m_valid = true;
}

CPortal::~CPortal() = default;

// Particles still emitting are not stopped here; the next Update does that, because the timer is
// 0.
void CPortal::Reset() {
  m_entranceGate.play();
  m_exitGate.play();
  m_exitEffect.rewind();
  MarkFinished(m_exitEffect);
  m_timer = 0;
}

void CPortal::Update(float dt) {
  const CConfig* config = CConfig::Get();
  const float growTime = config ? config->GetMain().hero.growTime : 0.0f;
  if (m_timer > 0) {
    m_timer = std::max(0.0f, m_timer - dt);
    if (m_particles) {
      // From the entrance (timer = grow time) to the exit (timer 0).
      const float f = growTime > 0 ? m_timer / growTime : 0.0f;
      // With x 100 at the entrance, 500 at the exit, a grow time of 2 and 1.5 left, f is 0.75 and
      // x is 500 - 400 * 0.75 = 200, before the playfield shift.
      m_particles->moveTo(m_exitX + kPlayfieldLeft + (m_x - m_exitX) * f, m_exitY + (m_y - m_exitY) * f);
    }
  } else {
    // Reached one update after the timer runs out, so the particles are first moved exactly onto
    // the exit.
    if (m_particles && m_particles->isEmitting()) m_particles->stop();
    const float enterDistance = config ? config->GetMain().portal.enterDistance : 0.0f;
    if (m_hero && m_hero->GetState() == CHero::Walking && m_hero->IsAlive() &&
        DistanceTo(m_hero) <= enterDistance) {
      m_hero->EnterPortal(m_exitX, m_exitY);
      m_timer = growTime;
      Restart(m_exitEffect);
      if (m_particles) m_particles->startAt(m_x + kPlayfieldLeft, m_y);
      if (m_sound) m_sound->play();
    }
  }
  m_entranceGate.update(dt);
  m_exitGate.update(dt);
  m_exitEffect.update(dt);
}

void CPortal::Draw() {
  m_entranceGate.draw(m_x + kPlayfieldLeft - m_gateOffsetX, m_y - m_gateOffsetY);
  m_exitGate.draw(m_exitX + kPlayfieldLeft - m_gateOffsetX, m_exitY - m_gateOffsetY);
  m_exitEffect.draw(m_exitX + kPlayfieldLeft - m_effectOffsetX, m_exitY - m_effectOffsetY);
}
