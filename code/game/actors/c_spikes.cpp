// Spikes that come out and hide on a timer.
#include "game/actors/c_spikes.h"

#include "game/actors/c_hero.h"
#include "game/actors/level_object_support.h"
#include "game/config/c_config.h"

using namespace levelobject;

// Runs a cycle of hidden, coming out, out and going back, and kills a walking hero who is close
// while the spikes are out. The state is read from the animation: at rest on the first frame means
// hidden, at rest on the last means out. The constructor leaves m_valid false for an unknown name,
// a null grid or a bad cell.
CSpikes::CSpikes(CGrid* grid, int cell, CHero* hero, const char* name) : m_hero(hero) {
  m_grid = grid;
  PlaceAtCell(cell);
  const CConfig* config = CConfig::Get();
  const SpikesConfig* sc = config && name ? config->GetSpikes(name) : nullptr;
  if (sc == nullptr || grid == nullptr || cell < 0 || cell >= kCellCount) return;
  TakeAnim(*config, sc->anim, &m_anim, &m_offsetX, &m_offsetY);
  m_releaseTime = sc->releaseTime;
  m_hideTime = sc->hideTime;
  m_releaseSound = FindSound("SpikesRelease");
  m_hideSound = FindSound("SpikesHide");
  m_valid = true;
}

CSpikes::~CSpikes() = default;

void CSpikes::Reset() {
  m_timer = 0;
  m_anim.rewind();
  MarkFinished(m_anim);
}

// An animation of a single frame is both first and last; the atFirst test makes it count as
// hidden, so it does not kill.
bool CSpikes::IsOut() const { return m_anim.isStopped() && m_anim.atLast() && !m_anim.atFirst(); }

bool CSpikes::IsHidden() const { return m_anim.isStopped() && m_anim.atFirst(); }

void CSpikes::Update(float dt) {
  m_anim.update(dt);
  if (!m_anim.isStopped()) return;
  // Counts only time at rest. With 2 s out, 3 s hidden and 0.5 s of movement each way, a cycle
  // takes about 6 s.
  m_timer += dt;
  if (IsOut()) {
    const CConfig* config = CConfig::Get();
    const float killDistance = config ? config->GetMain().spikes.killDistance : 0.0f;
    if (m_hero && m_hero->GetState() == CHero::Walking && m_hero->IsAlive() && DistanceTo(m_hero) <= killDistance)
      m_hero->Kill();
    if (m_timer >= m_releaseTime) {
      m_timer = 0;
      PlayUnlessPlaying(m_hideSound);
      m_anim.setMode(aAnim::Backwards);
      m_anim.play();
    }
  } else if (m_anim.atFirst()) {
    if (m_timer >= m_hideTime) {
      m_timer = 0;
      PlayUnlessPlaying(m_releaseSound);
      m_anim.setMode(0);
      m_anim.play();
    }
  }
}

void CSpikes::Draw() { m_anim.draw(m_x + kPlayfieldLeft - m_offsetX, m_y - m_offsetY); }
