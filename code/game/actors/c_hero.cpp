// The hero's states, steering and drawing.
#include "game/actors/c_hero.h"

#include <cmath>
#include <cstdlib>

#include "game/actors/actor_util.h"
#include "game/actors/c_levelstatus.h"
#include "game/level/c_grid.h"
#include "tessel/graphics/a_particlesystem.h"

namespace {
constexpr float kPi = 3.14159265358979f;

// The cell two steps away in dir lies within the inner band.
bool inBand(int cell, int dir) {
  // From column 2 two steps left reach column 0, from 17 two steps right reach 19. Within these
  // limits the index from stepCell stays in its row.
  const int c = cell_column(cell), r = cell_row(cell);
  switch (dir) {
    case Direction::Left: return c >= 2;
    case Direction::Right: return c <= 17;
    case Direction::Up: return r >= 2;
    case Direction::Down: return r <= 17;
    default: return false;
  }
}

// Nothing is checked here: dir must be 0 to 3, and the caller must know that the target lies on
// the grid.
int stepCell(int cell, int dir, int steps) {
  static const int delta[4] = {-1, 1, -kGridSize, kGridSize};
  return cell + delta[dir] * steps;
}
}  // namespace

// Only the walking set is required. Without it the constructor returns before m_created is set; a
// missing death set merely leaves m_deathSet empty.
CHero::CHero(CGrid* grid, CLevelStatus* status) : m_status(status) {
  m_grid = grid;
  CConfig* c = actor_config();
  if (!c) return;
  AnimSet* walk = c->GetAnimEx("Hero");
  if (!walk) return;
  m_walkSet = *walk;
  if (AnimSet* death = c->GetAnimEx("HeroDeath")) m_deathSet = *death;
  m_walkOffset = c->GetOffset("Hero");
  m_deathOffset = c->GetOffset("HeroDeath");
  m_deathSound = actor_findSound("HeroDeath");
  m_appearSound = actor_findSound("HeroAppear");
  m_arrowImage = actor_findImage("HeroArrow");
  m_gasParticles = c->GetParticleSys("Gas");
  m_appearParticles = c->GetParticleSys("HeroAppear");
  m_current = m_walkSet.Select(-1, Direction::Down);
  m_created = true;
}

CHero::~CHero() = default;

// The bonus multipliers count as well, so the step also fits a hero sped up by a bonus. A speed of
// 100 with a multiplier of 1.5 gives 1/150.
float CHero::GetMaxStep() {
  const MainSettings::Hero& h = actor_main().hero;
  float m = h.speed;
  if (h.speed * h.bonusSpeedMul[0] > m) m = h.speed * h.bonusSpeedMul[0];
  if (h.speed * h.bonusSpeedMul[1] > m) m = h.speed * h.bonusSpeedMul[1];
  return m > 0 ? 1.0f / m : 1.0f;
}

void CHero::SetCurrent(aAnim* anim) { m_current = anim; }

void CHero::SetInput(float mouseX, float mouseY, int input) {
  m_mouseX = mouseX;
  m_mouseY = mouseY;
  m_input = input;
}

void CHero::Reset(int cell, int direction) {
  if (direction < 0 || direction > 3) direction = Direction::Left;
  PlaceAtCell(cell);
  if (m_appearParticles) {
    m_appearParticles->reset();
    m_appearParticles->startAt(m_x + 200.0f, m_y);
  }
  if (m_gasParticles) m_gasParticles->reset();
  SetCurrent(m_walkSet.Select(-1, direction));
  // Gas times are points on m_clock. As the clock restarts at 0 below, old entries would otherwise
  // count as fresh gas for a long time.
  for (float& g : m_gasTimes) g = 0;
  m_direction = direction;
  m_arrowAlpha = 0;
  m_arrowTime = 0;
  m_alpha = 0;
  m_clock = 0;
  m_scale = 1;
  m_wanted = -1;
  m_moving = false;
  m_turning = false;
  m_alive = true;
  m_input = 0;
  m_state = Appearing;
}

void CHero::Update(float dt) {
  if (m_appearParticles) m_appearParticles->update(dt);
  if (m_gasParticles) m_gasParticles->update(dt);
  // The clock is 0 only on the first update after Reset, so this test must come before dt is
  // added.
  if (m_clock == 0) actor_play(m_appearSound);
  m_clock += dt;

  float animDt = dt;
  switch (m_state) {
    case Appearing: UpdateAppearing(dt); break;
    case Walking: UpdateWalking(dt, animDt); break;
    case Transit: UpdateTransit(dt); break;
    case Leaving: {
      const float g = actor_main().hero.growTime;
      m_scale -= g > 0 ? dt / g : 1.0f;
      if (m_scale <= 0) {
        m_scale = 0;
        m_state = Completed;
      }
      break;
    }
    case Dying:
      if (!m_current || m_current->isStopped()) m_state = Dead;
      break;
    default: break;
  }
  // While appearing, the frame is set by hand from the clock, so the normal advance is left out.
  // UpdateWalking may have changed animDt to match the running speed.
  if (m_state != Appearing && m_current) m_current->update(animDt);
}

// The hero stays invisible until the appear particles have lived out their time, then fades in
// while spinning. One full turn is the animation from d to its opposite followed by the one back.
void CHero::UpdateAppearing(float dt) {
  const MainSettings::Hero& h = actor_main().hero;
  const int d = m_direction;
  aAnim* a = m_walkSet.Select(d, d ^ 1);
  aAnim* b = m_walkSet.Select(d ^ 1, d);
  const int nA = a ? a->frameCount() : 0, nB = b ? b->frameCount() : 0;
  const float life = m_appearParticles ? m_appearParticles->getParams().particleLife.hi : 0.0f;
  if (m_clock < life) return;
  const float t = m_clock - life;
  const float T = h.appearTime;
  if (nA + nB > 0 && T > 0) {
    // In double and folded with fmod: a large turn count from the data cannot overflow.
    const double n = nA + nB;
    const double G = n * h.appearTurnNum;
    // The spin starts at speed 2G/T and slows to 0 at T, having passed G frames. With n = 8, 2
    // turns and T = 2, G is 16; at t = 1 the position is 16 - 4 = 12, which folds to frame 4. If
    // nA is 4, that is frame 0 of b.
    double f = std::fmod(std::trunc(t * (t * (-2.0 * G / (double(T) * T)) * 0.5 + 2.0 * G / T)), n);
    if (!(f >= 0)) f = f < 0 ? f + n : 0;  // negative, or not a number
    const int frame = static_cast<int>(f) % (nA + nB);
    if (frame < nA) {
      a->setFrame(static_cast<std::uint16_t>(frame));
      SetCurrent(a);
    } else {
      b->setFrame(static_cast<std::uint16_t>(frame - nA));
      SetCurrent(b);
    }
  }
  m_alpha += T > 0 ? dt / T : 1.0f;
  if (m_alpha >= 1) {
    if (m_appearParticles) m_appearParticles->stop();
    m_state = Walking;
    m_alpha = 1;
    SetCurrent(m_walkSet.Select(-1, d));
    actor_rest(m_current);
  }
}

void CHero::TryBreak(int dir) {
  if (!m_grid) return;
  const int c = CellIndex();
  // The band test comes first because the cell two steps away is looked up next and could
  // otherwise lie off the grid.
  if (!inBand(c, dir)) return;
  if (!m_grid->IsCellPassable(stepCell(c, dir, 2))) return;
  m_grid->Break(dir, stepCell(c, dir, 1));
}

// Mouse steering is turned into key flags before the choice of direction, so both kinds of input
// share one path. A cleared level ends the walk before anything moves.
void CHero::UpdateWalking(float dt, float& animDt) {
  const MainSettings& m = actor_main();
  const MainSettings::Hero& h = m.hero;
  if (m_status && m_status->LevelCleared()) {
    if (m_gasParticles) m_gasParticles->stop();
    m_state = Leaving;
    return;
  }

  // Arrow.
  if (m_input & (Input_MouseButton | Input_MouseMoved)) m_arrowTime = m_clock;
  const float fade = h.arrowFadeTime > 0 ? dt / h.arrowFadeTime : 1.0f;
  // The arrow fades in while the last mouse use is recent enough and fades out afterwards. Once it
  // is invisible, m_arrowTime drops to 0 and Draw leaves it out.
  if (m_arrowTime > 0 && m_clock - m_arrowTime <= h.arrowHideDelay) {
    m_arrowAlpha += fade;
    if (m_arrowAlpha > 1) m_arrowAlpha = 1;
  } else {
    m_arrowAlpha -= fade;
    if (m_arrowAlpha <= 0) m_arrowAlpha = m_arrowTime = 0;
  }

  // Mouse steering.
  const float dx = m_mouseX - (m_x + 200.0f), dy = m_mouseY - m_y;
  const float zone = static_cast<float>(h.mouseDeathZone);
  m_arrowAngle = 0;
  // The longer axis decides: dx = 50 and dy = -20 steer right if the dead zone is at most 50.
  // Equal distances steer nowhere and leave the angle at 0.
  if (std::fabs(dx) > std::fabs(dy)) {
    m_arrowAngle = dx > 0 ? 0.0f : -kPi;
    if ((m_input & Input_MouseButton) && std::fabs(dx) >= zone) m_input |= dx > 0 ? Input_Right : Input_Left;
  } else if (std::fabs(dy) > std::fabs(dx)) {
    m_arrowAngle = dy > 0 ? -kPi / 2 : kPi / 2;
    if ((m_input & Input_MouseButton) && std::fabs(dy) >= zone) m_input |= dy > 0 ? Input_Down : Input_Up;
  }

  // Gas trail.
  const int c = CellIndex();
  if (m_status && m_status->GasTimer() > 0) {
    if (m_gasParticles) m_gasParticles->startAt(m_x + 200.0f, m_y);
    // The entry is the clock time at which the gas ends: passing at 10 with a cell time of 3
    // stores 13, and GasAt holds up to 13. Staying in the cell renews it.
    if (c >= 0 && c < kCellCount) m_gasTimes[c] = m_clock + m.bonus.gasCellTime;
  } else if (m_gasParticles) {
    m_gasParticles->stop();
  }

  const bool ruin = m_status && m_status->RuinTimer() > 0;

  // Choice of direction.
  int chosen = -1;
  // Bit d of the input stands for direction d. A key pressed before its opening is kept in
  // m_wanted: with Up pressed in a corridor leading left, the hero runs on left, and later frames
  // try Up again, even with the key released, until CanMove allows it.
  for (int d = 0; d < 4; ++d) {
    const bool pressed = (m_input & (1 << d)) != 0;
    if (!pressed && m_wanted != d) continue;
    m_wanted = d;
    // Breaking comes before the CanMove test, so a wall opened here can be entered in the same
    // frame.
    if (ruin && IsCentred()) TryBreak(d);
    if (CanMove(d, 1.0f)) {
      m_wanted = -1;
      chosen = d;
      break;
    }
    if (pressed && m_direction != -1) {
      chosen = m_direction;
      break;
    }
  }
  if (chosen >= 0) {
    // Only Reset clears this flag, so after the first choice the hero keeps running without a key
    // held.
    m_moving = true;
    if (chosen != m_direction) {
      SetCurrent(m_walkSet.Select(m_direction, chosen));
      actor_restart(m_current);
      m_direction = chosen;
      m_turning = true;
    }
  }

  if (m_turning && (!m_current || m_current->isStopped())) {
    m_turning = false;
    SetCurrent(m_walkSet.Select(m_direction, m_direction));
    actor_rest(m_current);
  }

  if (m_moving) {
    const float mul = m_status ? m_status->GetSpeedMul() : 1.0f;
    const float step = dt * h.speed * mul;
    // The running animation speeds up with the hero, while a turn keeps its normal pace.
    if (!m_turning) animDt = dt * mul;
    // This breaks a wall straight ahead as the hero runs into it, with no key needed; the step is
    // then tried in either case.
    if (ruin && !CanMove(m_direction, step)) TryBreak(m_direction);
    Move(m_direction, step, false);
  }
}

// For the first growTime seconds after EnterPortal the hero shrinks and fades at the entrance,
// then he is moved to the exit and grows back. Walking resumes once the scale passes 1, where it
// is clamped.
void CHero::UpdateTransit(float dt) {
  const float g = actor_main().hero.growTime;
  const float k = g > 0 ? dt / g : 1.0f;
  if (m_clock - m_portalTime < g) {
    m_scale -= k;
    m_alpha -= k;
  } else {
    SetPosition(m_portalX, m_portalY);
    m_scale += k;
    m_alpha += k;
    if (m_scale > 1) {
      m_state = Walking;
      m_scale = 1;
    }
  }
}

void CHero::Kill() {
  if (m_state != Walking || !m_alive) return;
  m_state = Dying;
  if (m_gasParticles) m_gasParticles->stop();
  m_turning = false;
  m_alive = false;
  actor_play(m_deathSound);
  SetCurrent(m_deathSet.Select(m_direction, m_direction));
  actor_restart(m_current);
}

void CHero::Bite() {
  // The steady animation must be at rest, so a second bite cannot cut the first one short.
  if (!m_alive || m_turning || !m_current || !m_current->isStopped()) return;
  actor_restart(m_current);
}

void CHero::EnterPortal(float x, float y) {
  m_portalX = x;
  m_portalY = y;
  m_portalTime = m_clock;
  m_state = Transit;
}

bool CHero::GasAt(int cell) const {
  if (cell < 0 || cell >= kCellCount || cell == CellIndex()) return false;
  return m_gasTimes[cell] >= m_clock;
}

void CHero::Draw() {
  if (m_gasParticles) m_gasParticles->draw();
  if (m_appearParticles) m_appearParticles->draw();
  if (m_state == Dying || m_state == Dead) {
    actor_drawInset(m_current, m_x + 200.0f - m_deathOffset.x, m_y - m_deathOffset.y);
    return;
  }
  if (m_state == Walking && m_arrowTime > 0 && !m_arrowImage.isEmpty()) {
    const float r = static_cast<float>(actor_main().hero.arrowRadius);
    const float hgt = static_cast<float>(m_arrowImage.height());
    const aVec2 pivot{0.0f, hgt / 2.0f};
    const Rect16 whole{0, 0, m_arrowImage.width(), m_arrowImage.height()};
    // The angle counts counter-clockwise on screen (pi/2 is up); sprites turn clockwise.
    m_arrowImage.draw(m_x + 200.0f + r * std::cos(m_arrowAngle), m_y - r * std::sin(m_arrowAngle) - hgt / 2.0f, whole,
                      actor_opacityColour(m_arrowAlpha), nullptr, -m_arrowAngle, &pivot);
  }
  const float s = m_scale > 0 ? m_scale : 0.0f;
  const aVec2 scale{s, s};
  // The offset shrinks with the sprite so that it stays centred on its place: at half size an
  // offset of 40 counts as 20.
  actor_drawInset(m_current, m_x + 200.0f - s * m_walkOffset.x, m_y - s * m_walkOffset.y, actor_opacityColour(m_alpha),
                  &scale);
}
