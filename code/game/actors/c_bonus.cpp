// Bonuses on the playfield.
#include "game/actors/c_bonus.h"

#include "game/actors/actor_util.h"
#include "game/actors/c_hero.h"
#include "game/actors/c_levelstatus.h"
#include "game/actors/game_random.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/graphics/a_particlesystem.h"

// Runs a bonus from placing through growth to collection. Reset takes it off the field, so Place
// has to come after it; from then on Update grows it to full size and only then compares its
// distance with the hero's, either collecting it or making the hero bite. An unknown name leaves
// the configuration null, and Update and Draw then do nothing.
CBonus::CBonus(CGrid* grid, CHero* hero, CLevelStatus* status, const char* name) : m_status(status), m_hero(hero) {
  m_grid = grid;
  CConfig* c = actor_config();
  if (!c || !name) return;
  m_config = c->GetBonus(name);
  if (!m_config) return;
  if (aAnim* a = c->GetAnim(m_config->anim.c_str())) m_anim = *a;
  m_offset = c->GetOffset(m_config->anim.c_str());
  // Only the low byte is the type: 0x0302 is a story bonus with argument 3.
  if ((m_config->type & 0xFF) == Bonus_Story) {
    if (aAnim* a = c->GetAnim("Arrow")) {
      m_arrow = *a;
      m_hasArrow = true;
    }
    m_arrowOffset = c->GetOffset("Arrow");
  }
  if (!m_config->particle.empty()) m_particles = c->GetParticleSys(m_config->particle.c_str());
  if (aSoundManager* sm = aSoundManager::getSingleton()) {
    for (const std::string& s : m_config->sounds)
      if (aSound* found = sm->find(s.c_str()))
        if (aSound* clone = sm->clone(found)) m_sounds.push_back(clone);
  }
}

CBonus::~CBonus() {
  // The clones go back through the manager, so nothing is released once it is gone.
  if (aSoundManager* sm = aSoundManager::getSingleton())
    for (aSound* s : m_sounds) sm->releaseClone(s);
}

void CBonus::Reset() {
  if (m_anim.mode() & aAnim::Loop) {
    // A random first frame keeps bonuses with the same animation from moving in step.
    if (m_anim.frameCount()) m_anim.setFrame(static_cast<std::uint16_t>(GameRand() % m_anim.frameCount()));
    m_anim.play();
  } else {
    actor_rest(&m_anim);
  }
  if (m_hasArrow) {
    if (m_arrow.frameCount()) m_arrow.setFrame(static_cast<std::uint16_t>(GameRand() % m_arrow.frameCount()));
    m_arrow.play();
  }
  m_placed = false;
}

void CBonus::Place(int cell, float size) {
  m_placed = true;
  PlaceAtCell(cell);
  m_size = size;
}

bool CBonus::ArrowShown() const {
  if (!m_hasArrow || !m_status) return false;
  const CLevelStatus::TypeRecord& pellets = m_status->Type(Bonus_Pellet);
  // With no pellets placed, 0 >= 0 holds and the arrow shows at once.
  return pellets.collected >= pellets.placed;
}

void CBonus::Update(float dt) {
  if (!m_placed || !m_config) return;
  const MainSettings& m = actor_main();
  if (ArrowShown()) m_arrow.update(dt);
  m_anim.update(dt);
  // A chance in thousandths, drawn once per update after the animation has stopped: 5 accepts the
  // remainders 0 to 4.
  if (m_anim.isStopped() && GameRand() % 1000 < m.bonus.replayProbability) actor_restart(&m_anim);
  // With a grow time of 2, a step of 0.5 adds 0.25; a time of zero or less completes the growth in
  // one update.
  m_size += m.bonus.growTime > 0 ? dt / m.bonus.growTime : 1.0f;
  if (m_size < 1) return;
  m_size = 1;
  if (!m_hero || m_hero->GetState() != CHero::Walking || !m_hero->IsAlive()) return;
  const float d = DistanceTo(m_hero);
  // The nearer limit is tested first. With limits of 10 and 30, a distance of 10 collects and 20
  // only bites.
  if (d <= m.bonus.pickDistance) {
    if (m_status) m_status->Collect(this);
    if (!m_sounds.empty()) actor_play(m_sounds[static_cast<std::size_t>(GameRand()) % m_sounds.size()]);
    if (m_particles) m_particles->startAt(m_x + 200.0f, m_y);
    m_placed = false;
  } else if (d <= m.bonus.startEatDistance) {
    m_hero->Bite();
  }
}

void CBonus::Draw() {
  if (!m_placed || !m_config) return;
  const aVec2 scale{m_size, m_size};
  // The offset shrinks with the picture, so it grows around a fixed point: at size 0.5 an offset
  // of 20 counts as 10.
  m_anim.draw(m_x + 200.0f - m_size * m_offset.x, m_y - m_size * m_offset.y, 0xFFFFFFFFu, &scale);
  if (m_size >= 1 && ArrowShown()) m_arrow.draw(m_x + 200.0f - m_arrowOffset.x, m_y - m_arrowOffset.y);
}
