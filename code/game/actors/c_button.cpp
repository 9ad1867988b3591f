// A floor button holding its doors open while the hero stands on it.
#include "game/actors/c_button.h"

#include <algorithm>

#include "game/actors/c_door.h"
#include "game/actors/c_hero.h"
#include "game/actors/level_object_support.h"
#include "game/config/c_config.h"

using namespace levelobject;

// Holds linked doors open by calling Open again on each update while the hero is within the push
// distance. The release timer carries the state: -1 at rest, 0 while the hero is on the button,
// and counting up after he leaves until the push time is reached.
CButton::CButton(CGrid* grid, int cell, CHero* hero, const char* name) : m_hero(hero) {
  m_grid = grid;
  PlaceAtCell(cell);
  const CConfig* config = CConfig::Get();
  const ButtonConfig* bc = config && name ? config->GetButton(name) : nullptr;
  if (bc == nullptr || grid == nullptr || cell < 0 || cell >= kCellCount) return;
  TakeAnim(*config, bc->anim, &m_anim, &m_offsetX, &m_offsetY);
  m_pushTime = bc->pushTime;
  m_openMask = bc->openMask;
  m_valid = true;
}

CButton::~CButton() = default;

void CButton::AddDoor(CDoor* door) {
  if (door && std::find(m_doors.begin(), m_doors.end(), door) == m_doors.end()) m_doors.push_back(door);
}

void CButton::Reset() {
  m_anim.rewind();
  MarkFinished(m_anim);
  m_pressed = false;
  m_releaseTimer = -1;
}

void CButton::Update(float dt) {
  m_anim.update(dt);
  const CConfig* config = CConfig::Get();
  const float pushDistance = config ? config->GetMain().button.pushDistance : 0.0f;
  if (DistanceTo(m_hero) <= pushDistance) {
    m_releaseTimer = 0;
    for (CDoor* door : m_doors) door->Open(m_pushTime);
    // The doors are told on each update, but the animation starts once per press. A hero who
    // returns before the push time is up finds the button still pressed, and only the timer
    // restarts.
    if (!m_pressed) {
      m_pressed = true;
      // Clears the Backwards mode left by the previous release.
      m_anim.setMode(0);
      m_anim.play();
    }
  } else if (m_releaseTimer >= 0) {
    m_releaseTimer += dt;
    // With a push time of 2 and steps of 0.5, the button rises on the fourth update after the hero
    // leaves.
    if (m_releaseTimer >= m_pushTime) {
      m_anim.setMode(aAnim::Backwards);
      m_anim.play();
      m_pressed = false;
      m_releaseTimer = -1;
    }
  }
}

void CButton::Draw() { m_anim.draw(m_x + kPlayfieldLeft - m_offsetX, m_y - m_offsetY); }
