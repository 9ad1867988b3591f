// Frame animation playback.
#include "tessel/graphics/a_anim.h"

#include "tessel/shell/a_log.h"

aAnim::aAnim() = default;
aAnim::~aAnim() = default;

aAnim::aAnim(const aAnim& other) : aFrameSet(other), m_frameTime(other.m_frameTime), m_mode(other.m_mode) {}

aAnim& aAnim::operator=(const aAnim& other) {
  if (this == &other) return *this;
  m_stopped = 1;
  share(other);
  m_frameTime = other.m_frameTime;
  m_mode = other.m_mode;
  return *this;
}

void aAnim::play() {
  m_playFlags = m_mode;
  m_stopped = 0;
  m_elapsed = 0.0f;
}

void aAnim::setFrameTime(float t) {
  A_CHECK_TEXT(t > 0, "aAnim::setFrameTime", "t>0");
  m_frameTime = t;
}

bool aAnim::step() {
  if (m_playFlags & Backwards) {
    if (atFirst() && stepsLeft() == 1) {
      if (m_playFlags & PingPong) {
        m_playFlags &= ~Backwards;
        if (!(m_playFlags & Loop)) m_playFlags &= ~PingPong;
        return true;
      }
      if (!(m_playFlags & Loop)) {
        m_stopped = 1;
        return false;
      }
    }
    prevFrame();
  } else {
    if (atLast() && stepsLeft() == 1) {
      if (m_playFlags & PingPong) {
        m_playFlags |= Backwards;
        if (!(m_playFlags & Loop)) m_playFlags &= ~PingPong;
        return true;
      }
      if (!(m_playFlags & Loop)) {
        m_stopped = 1;
        return false;
      }
    }
    nextFrame();
  }
  return true;
}

void aAnim::update(float dt) {
  if (m_stopped) return;
  if (!(m_frameTime > 0.0f)) {
    // No time per step: the loop below would never end, so take one step per update.
    m_elapsed = 0.0f;
    step();
    return;
  }
  m_elapsed += dt;
  // A huge dt against a tiny frame time (or one the subtraction cannot reduce) would spin; past
  // the bound the rest of the time is dropped.
  constexpr int kMaxStepsPerUpdate = 1000;
  for (int steps = 0; m_elapsed >= m_frameTime; ++steps) {
    if (steps == kMaxStepsPerUpdate) {
      m_elapsed = 0.0f;
      return;
    }
    m_elapsed -= m_frameTime;
    if (!step()) return;
  }
}
