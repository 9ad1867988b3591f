// Enemy states, choices of direction and drawing.
#include "game/actors/c_enemy.h"

#include <cmath>

#include "game/actors/actor_util.h"
#include "game/actors/c_birthpoint.h"
#include "game/actors/c_hero.h"
#include "game/actors/c_levelstatus.h"
#include "game/actors/game_random.h"
#include "tessel/graphics/a_particlesystem.h"

namespace {
bool vertical(int dir) { return dir == Direction::Up || dir == Direction::Down; }

// An unknown name leaves out as it was, while the offset is looked up in either case.
void copyAnim(CConfig* c, const char* name, aAnim& out, aVec2& offset) {
  if (aAnim* a = c->GetAnim(name)) out = *a;
  offset = c->GetOffset(name);
}
}  // namespace

// m_created is set on the last line, so an early return for a missing config, kind or required set
// leaves an enemy whose Update and Draw do nothing.
CEnemy::CEnemy(CGrid* grid, CBirthPoint* birthPoint, CHero* hero, CLevelStatus* status, const char* name,
               float normalSpeed, float fleeSpeed, float chaseSpeed, float escapeSpeed, float sightRange,
               float birthDelay)
    : m_birthPoint(birthPoint),
      m_status(status),
      m_hero(hero),
      m_normalSpeed(normalSpeed),
      m_fleeSpeed(fleeSpeed),
      m_chaseSpeed(chaseSpeed),
      m_escapeSpeed(escapeSpeed),
      m_sightRange(sightRange),
      m_birthDelay(birthDelay) {
  m_grid = grid;
  CConfig* c = actor_config();
  if (!c || !name) return;
  m_config = c->GetEnemy(name);
  if (!m_config) return;
  // The order must follow the Layer enum, because i indexes the names, m_sets, m_hasSet and
  // m_offsets alike.
  const char* setNames[LayerCount] = {m_config->body.c_str(), "GhostGray", "GhostFreeze", m_config->coat1.c_str(),
                                      m_config->coat2.c_str()};
  for (int i = 0; i < LayerCount; ++i) {
    if ((i == LayerCoat1 || i == LayerCoat2) && setNames[i][0] == 0) continue;
    AnimSet* set = c->GetAnimEx(setNames[i]);
    if (!set) {
      if (i < LayerCoat1) return;  // body, gray and freeze are required
      continue;
    }
    m_sets[i] = *set;
    m_hasSet[i] = true;
    m_offsets[i] = c->GetOffset(setNames[i]);
  }
  copyAnim(c, "GhostEyesFall", m_eyesFall, m_eyesFallOffset);
  copyAnim(c, "GhostEyesMove", m_eyesMove, m_eyesMoveOffset);
  copyAnim(c, "GhostExplosion", m_explosion, m_explosionOffset);
  copyAnim(c, "GhostDeath", m_death, m_deathOffset);
  // Each enemy copies this system because it starts and moves it at its own position; the crash
  // system below is used straight from the config.
  if (aParticleSystem* p = c->GetParticleSys("InFreeze")) m_freezeParticles = new aParticleSystem(*p);
  m_crashParticles = c->GetParticleSys("FreezeCrash");
  m_unfreezeSound = actor_findSound("EnemyUnfreeze");
  SetLayers(Direction::Down, Direction::Down);
  m_created = true;
}

CEnemy::~CEnemy() { delete m_freezeParticles; }

// The time in which the fastest of the five speeds covers one unit: with a top speed of 120 it is
// 1/120. With no positive speed it returns 1 and avoids the division.
float CEnemy::GetMaxStep() {
  float m = actor_main().enemy.eyesSpeed;
  for (float s : {m_normalSpeed, m_fleeSpeed, m_chaseSpeed, m_escapeSpeed})
    if (s > m) m = s;
  return m > 0 ? 1.0f / m : 1.0f;
}

// Clearing m_waiting makes the next UpdateWaiting enter the birth point again and count the delay
// from zero.
void CEnemy::Reset() {
  m_state = Waiting;
  m_waiting = false;
  if (m_freezeParticles) m_freezeParticles->reset();
}

// Picks the animation between two looks for every layer and restarts them together. Equal
// arguments give the steady look; a layer without a set becomes null, so users of m_layers must
// allow for that.
void CEnemy::SetLayers(int from, int to) {
  for (int i = 0; i < LayerCount; ++i) {
    m_layers[i] = m_hasSet[i] ? m_sets[i].Select(from, to) : nullptr;
    actor_restart(m_layers[i]);
  }
}

int CEnemy::ChooseSide(int a, int b) {
  if (a != -1 && b != -1) return (GameRand() & 1) ? a : b;
  return a != -1 ? a : b;
}

void CEnemy::Place(float x, float y, int state, int direction) {
  SetPosition(x, y);
  m_state = state;
  m_direction = direction;
  m_speed = m_normalSpeed;
  m_look = Direction::Down;
  m_decisionCell = -1;
  m_rememberedSide = -1;
  m_escapeTimer = 0;
  m_waiting = m_turning = m_gray = m_freezePending = m_explosionPending = false;
  SetLayers(Direction::Down, Direction::Down);
  if (m_birthPoint) m_birthPoint->Leave(this);
}

// The state's handler runs first and settles direction and speed, then one Move applies them.
// Frozen and Dying enemies stand still because their speed was set to 0, not because Move is
// skipped.
void CEnemy::Update(float dt) {
  if (!m_created) return;
  if (m_freezeParticles) m_freezeParticles->update(dt);
  switch (m_state) {
    case Waiting: UpdateWaiting(dt); break;
    case Hunting:
    case Fleeing: UpdateMoving(dt); break;
    case Frozen: UpdateFrozen(dt); break;
    case Dying: UpdateDying(dt); break;
    case EyesReturning: UpdateEyes(dt); break;
    default: break;
  }
  // A waiting enemy is inside its birth point; it is put on the field when it comes out.
  if (m_state != Waiting) Move(m_direction, dt * m_speed, m_state == EyesReturning);
}

// The delay does not begin while the hero is still appearing, and without a hero the enemy never
// comes out. The first call enters the birth point and zeroes the timer, later calls add dt; a
// delay of 0 therefore lets the enemy out on the first call.
void CEnemy::UpdateWaiting(float dt) {
  if (!m_hero || m_hero->GetState() == CHero::Appearing) return;
  if (!m_waiting) {
    m_waiting = true;
    if (m_birthPoint) m_birthPoint->Enter(this);
    m_birthTimer = 0;
  } else {
    m_birthTimer += dt;
  }
  if (m_birthTimer < m_birthDelay) return;
  SetLayers(Direction::Down, Direction::Down);
  m_direction = m_birthPoint ? m_birthPoint->NextExit() : -1;
  m_speed = m_normalSpeed;
  m_rememberedSide = -1;
  m_look = Direction::Down;
  m_decisionCell = -1;
  m_waiting = m_turning = m_gray = m_freezePending = m_explosionPending = false;
  if (m_birthPoint) {
    SetPosition(m_birthPoint->GetX(), m_birthPoint->GetY());
    m_birthPoint->Leave(this);
  }
  m_state = Hunting;
}

// One frame of Hunting or Fleeing: contact with hero or gas, choice of direction, look, speed,
// then the freeze and explosion waves. A death by contact returns at once, since the later steps
// would change the speed that Die has set to 0.
void CEnemy::UpdateMoving(float dt) {
  const MainSettings::Enemy& e = actor_main().enemy;
  const bool fleeing = m_state == Fleeing;
  int c = CellIndex();
  // J is the direction in which the hero is sighted and K the direction chosen this frame; -1
  // means none.
  int J = -1, K = -1;

  if (m_hero && m_hero->GetState() == CHero::Walking && m_hero->IsAlive()) {
    const int score = m_config ? m_config->score : 0;
    // Touching decides by state: a hunter kills the hero, a fleeing enemy is eaten. Gas, tested
    // only beyond this distance, kills in both states.
    if (std::fabs(DistanceTo(m_hero)) <= e.killDistance) {
      if (!fleeing) {
        m_hero->Kill();
      } else {
        if (m_status) m_status->EnemyDeath(1, m_x, m_y, score);
        m_hero->Bite();
        Die(false);
        return;
      }
    } else if (m_hero->GasAt(c)) {
      if (m_status) m_status->EnemyDeath(2, m_x, m_y, score);
      Die(false);
      return;
    } else {
      const float dx = m_hero->GetX() - m_x, dy = m_hero->GetY() - m_y;
      // The hero counts as in line when less than 28.5 units off the axis. With dx = 10 and dy =
      // -100 the direction is Up, and J is set only if at least 100 units are free that way and
      // the sight range is at least 100.
      if (std::fabs(dx) < 28.5f) {
        const int p = dy > 0 ? Direction::Down : Direction::Up;
        J = (FreeDistance(p) >= std::fabs(dy) && std::fabs(dy) <= m_sightRange) ? p : -1;
      }
      if (std::fabs(dy) < 28.5f) {
        const int p = dx > 0 ? Direction::Right : Direction::Left;
        J = (FreeDistance(p) >= std::fabs(dx) && std::fabs(dx) <= m_sightRange) ? p : -1;
      }
    }
  }

  const bool hasDirection = m_direction >= 0 && m_direction < 4;
  float target = m_normalSpeed;
  if (!fleeing) {
    // A sighted hero overrides the limit of one turn per cell. With c = -1 a turn stores no cell,
    // so the enemy may choose again in this same cell once it loses sight.
    if (J != -1 && CanMove(J, 1.0f)) {
      K = J;
      c = -1;
    } else if (c != m_decisionCell && hasDirection) {
      // Opposite directions differ in the lowest bit, so ^ 1 reverses: 2 (up) becomes 3 (down). R
      // stays -1 while the way ahead is open.
      const int R = CanMove(m_direction, 1.0f) ? -1 : (m_direction ^ 1);
      int A, B;
      if (vertical(m_direction)) {
        A = CanMove(Direction::Left, 1.0f) ? Direction::Left : -1;
        B = CanMove(Direction::Right, 1.0f) ? Direction::Right : -1;
      } else {
        A = CanMove(Direction::Up, 1.0f) ? Direction::Up : -1;
        B = CanMove(Direction::Down, 1.0f) ? Direction::Down : -1;
      }
      // With the way ahead open, a side is taken by chance in percent: a turnProbability of 30
      // accepts the remainders 0 to 29. At a wall a side is taken at once, and only a dead end
      // turns the enemy back.
      if (R == -1) {
        K = (GameRand() % 100 < e.turnProbability) ? ChooseSide(A, B) : -1;
      } else {
        K = (A == -1 && B == -1) ? R : ChooseSide(A, B);
      }
    }
    target = J != -1 ? m_chaseSpeed : m_normalSpeed;
    if (m_status && m_status->FleeStarted()) {
      m_escapeTimer = 0;
      m_state = Fleeing;
    }
  } else {
    if (c != m_decisionCell && hasDirection) {
      const int R = CanMove(m_direction, 1.0f) ? -1 : (m_direction ^ 1);
      // In this case turning back leads towards the hero. Remembering the blocked direction keeps
      // the reversal further down from sending the enemy straight back into the wall, which would
      // have it flip to and fro. Taking a side clears the memory.
      if (R != -1 && R == J) m_rememberedSide = m_direction;
      int A, B;
      if (vertical(m_direction)) {
        A = CanMove(Direction::Left, 1.0f) ? Direction::Left : -1;
        B = CanMove(Direction::Right, 1.0f) ? Direction::Right : -1;
      } else {
        A = CanMove(Direction::Up, 1.0f) ? Direction::Up : -1;
        B = CanMove(Direction::Down, 1.0f) ? Direction::Down : -1;
      }
      // A side leading to the sighted hero is struck out before the choice, so a fleeing enemy
      // does not turn into his path.
      if (A == J) A = -1;
      if (B == J) B = -1;
      const bool anySide = A != -1 || B != -1;
      if (R == -1) {
        if (GameRand() % 100 < e.turnProbability && anySide) {
          m_rememberedSide = -1;
          K = ChooseSide(A, B);
        }
      } else if (anySide) {
        m_rememberedSide = -1;
        K = ChooseSide(A, B);
      } else {
        K = R;
      }
    }
    // Running at the hero with no side chosen, the enemy turns round, unless the way back is the
    // dead end remembered above.
    if (J != -1 && m_direction == J && K == -1) {
      const int M = J ^ 1;
      if (M != m_rememberedSide && CanMove(M, 1.0f)) {
        K = M;
        c = -1;
      }
    }
    // Each sighting reloads the timer, so the escape speed lasts for afterEscapeTime after the
    // hero was last seen.
    if (J != -1) {
      m_escapeTimer = e.afterEscapeTime;
      target = m_escapeSpeed;
    } else if (m_escapeTimer > 0) {
      target = m_escapeSpeed;
      m_escapeTimer -= dt;
    } else {
      target = m_fleeSpeed;
    }
    const float flee = m_status ? m_status->FleeTimer() : 0.0f;
    if (flee <= 0) {
      m_gray = false;
      m_state = Hunting;
    } else if (e.avoidBlinkTime > 0) {
      // Counted in double: a long flee over a short blink time stays in range.
      const double n = std::floor(double(flee) / e.avoidBlinkTime);
      // n counts the whole blink periods left; the enemy is gray while n is at least twice the
      // blink count, then only on even n. With a period of 0.25 and a count of 3, 2.0 seconds left
      // give n = 8 and gray, 1.3 give 5 and the body colour, 1.1 give 4 and gray again.
      m_gray = n >= 2.0 * e.avoidBlinkCount || std::fmod(n, 2.0) == 0;
    } else {
      m_gray = true;
    }
  }

  // Look: towards a sighted hero, else at the viewer.
  int newLook = m_look;
  if (J == -1)
    newLook = Direction::Down;
  else if (K != -1)
    newLook = K;
  // A change of look plays the animation from the old look to the new one; m_turning stays set
  // until it ends and the steady set replaces it.
  if (newLook != m_look) {
    SetLayers(m_look, newLook);
    m_look = newLook;
    m_turning = true;
  }

  // The cell is stored only on a real change of direction. Until the enemy is in another cell, the
  // cell test above then blocks a second choice.
  if (K != -1 && K != m_direction) {
    m_decisionCell = c;
    m_direction = K;
  }

  // The body layer alone tells when the turn is over. Without a body animation the turn ends at
  // once.
  if (m_turning && (!m_layers[LayerBody] || m_layers[LayerBody]->isStopped())) {
    SetLayers(m_look, m_look);
    m_turning = false;
  }
  for (aAnim* layer : m_layers)
    if (layer) layer->update(dt);

  // The speed approaches its target by a fixed amount per second and is clamped there: at 98, with
  // a target of 100 and a change of 5, it becomes 100, not 103.
  const float change = dt * (m_config ? m_config->speedChangePerSec : 0.0f);
  if (m_speed <= target) {
    m_speed += change;
    if (m_speed > target) m_speed = target;
  } else {
    m_speed -= change;
    if (m_speed < target) m_speed = target;
  }

  if (m_status) {
    // The start of the wave is kept in a flag, because the front may reach this enemy only some
    // frames later. The same holds for the explosion.
    if (m_status->FreezeStarted()) m_freezePending = true;
    if (m_freezePending && m_status->FreezeReaches(m_x, m_y)) {
      if (m_freezeParticles) m_freezeParticles->startAt(m_x + 200.0f, m_y);
      m_speed = 0;
      m_freezePending = false;
      m_state = Frozen;
    }
  }
  CheckExplosion();
}

// The first argument of EnemyDeath tells the cause: 0 for the explosion here, 1 for the hero's
// bite and 2 for gas in UpdateMoving.
bool CEnemy::CheckExplosion() {
  if (!m_status) return false;
  if (m_status->ExplosionStarted()) m_explosionPending = true;
  if (!m_explosionPending || !m_status->ExplosionReaches(m_x, m_y)) return false;
  m_status->EnemyDeath(0, m_x, m_y, m_config ? m_config->score : 0);
  Die(true);
  return true;
}

// The place of the death animation is fixed here in screen coordinates, because m_x and m_y travel
// on with the eyes while that animation may still be playing.
void CEnemy::Die(bool explosion) {
  m_special = explosion ? &m_explosion : &m_death;
  const aVec2& off = explosion ? m_explosionOffset : m_deathOffset;
  m_specialX = m_x + 200.0f - off.x;
  m_specialY = m_y - off.y;
  m_speed = 0;
  m_freezePending = m_explosionPending = false;
  actor_restart(&m_eyesFall);
  actor_restart(m_special);
  m_state = Dying;
}

void CEnemy::UpdateFrozen(float dt) {
  (void)dt;
  const MainSettings::Enemy& e = actor_main().enemy;
  const float timer = m_status ? m_status->FreezeTimer() : 0.0f;
  if (timer <= 0) {
    if (m_freezeParticles) m_freezeParticles->stop();
    if (m_crashParticles) m_crashParticles->startAt(m_x + 200.0f, m_y);
    actor_play(m_unfreezeSound, true);
    m_gray = false;
    // The flee time may have outlasted the freeze, so it decides the next state. The speed is
    // still 0 and UpdateMoving raises it step by step.
    m_state = (m_status && m_status->FleeTimer() > 0) ? Fleeing : Hunting;
  } else {
    m_gray = timer <= e.freezeBlinkTime;
    if (m_gray) {
      // The shake grows as the thaw nears. With a blink time of 2, an amplitude of 4 and 0.5
      // seconds left, a = 1.5 / 2 * 4 = 3, and random values from 0 to 32767 give shifts from -3
      // to 3.
      const float a = e.freezeBlinkTime > 0 ? (e.freezeBlinkTime - timer) / e.freezeBlinkTime * e.freezeBlinkAmplitude
                                            : 0.0f;
      m_shake = -a + static_cast<float>(GameRand()) * 2.0f * a / 32767.0f;
      if (m_freezeParticles) m_freezeParticles->moveTo(m_x + 200.0f + m_shake, m_y);
    }
  }
  CheckExplosion();
}

// The falling eyes alone time this state. The death animation may run longer, so UpdateEyes goes
// on updating it.
void CEnemy::UpdateDying(float dt) {
  if (m_special) m_special->update(dt);
  m_eyesFall.update(dt);
  if (!m_eyesFall.isStopped()) return;
  actor_restart(&m_eyesMove);
  m_decisionCell = -1;
  m_speed = actor_main().enemy.eyesSpeed;
  m_state = EyesReturning;
}

// The eyes choose their way once per cell, when centred in it. A step of -1 ends the journey;
// m_waiting is still false from leaving the birth point, so UpdateWaiting starts a new delay.
void CEnemy::UpdateEyes(float dt) {
  if (m_special) m_special->update(dt);
  m_eyesMove.update(dt);
  const int c = CellIndex();
  if (c == m_decisionCell || !IsCentred()) return;
  m_decisionCell = c;
  const int d = m_birthPoint ? m_birthPoint->StepTowards(c) : -1;
  if (d != -1) {
    m_direction = d;
    return;
  }
  if (m_birthPoint) m_birthPoint->Enter(this);
  m_decisionCell = -1;
  m_speed = 0;
  m_state = Waiting;
}

// Field x becomes screen x by adding 200. A frozen enemy shows the freeze layer in place of body
// or gray and is shifted by m_shake only while blinking; the coats are drawn over either.
void CEnemy::Draw() {
  if (!m_created || m_state == Waiting) return;
  const float sx = m_x + 200.0f;
  switch (m_state) {
    case Dying:
      if (m_special) m_special->draw(m_specialX, m_specialY);
      m_eyesFall.draw(sx - m_eyesFallOffset.x, m_y - m_eyesFallOffset.y);
      break;
    case EyesReturning:
      if (m_special) m_special->draw(m_specialX, m_specialY);
      m_eyesMove.draw(sx - m_eyesMoveOffset.x, m_y - m_eyesMoveOffset.y);
      break;
    case Frozen: {
      const float x = sx + (m_gray ? m_shake : 0.0f);
      actor_drawInset(m_layers[LayerFreeze], x - m_offsets[LayerFreeze].x, m_y - m_offsets[LayerFreeze].y);
      for (int i : {LayerCoat1, LayerCoat2})
        actor_drawInset(m_layers[i], x - m_offsets[i].x, m_y - m_offsets[i].y);
      break;
    }
    default: {
      const int main = m_gray ? LayerGray : LayerBody;
      actor_drawInset(m_layers[main], sx - m_offsets[main].x, m_y - m_offsets[main].y);
      for (int i : {LayerCoat1, LayerCoat2})
        actor_drawInset(m_layers[i], sx - m_offsets[i].x, m_y - m_offsets[i].y);
      break;
    }
  }
  if (m_freezeParticles) m_freezeParticles->draw();
}
