// Frame animation: playback of a shared frame list in time, with loop, backwards and ping-pong.
#pragma once

#include "tessel/graphics/a_frameset.h"

class aAnim : public aFrameSet {
 public:
  // Mode bits.
  enum { Loop = 1, Backwards = 2, PingPong = 4 };

  // An empty list of its own, stopped, 0.025 seconds a step, mode 0.
  aAnim();
  // Becomes stopped, shares other's frames and rewinds, takes its frame time and mode.
  aAnim(const aAnim& other);
  aAnim& operator=(const aAnim& other);
  ~aAnim() override;

  // A time of 0 or less is logged as a failed check and kept; update then takes one step per
  // call so it cannot spin.
  void setFrameTime(float t);
  float frameTime() const { return m_frameTime; }
  void setMode(int mode) { m_mode = mode; }
  int mode() const { return m_mode; }
  int playFlags() const { return m_playFlags; }
  float elapsed() const { return m_elapsed; }

  // Starts from the current frame with the mode's flags.
  void play();
  void stop() { m_stopped = 1; }
  // Advances playback by dt seconds.
  void update(float dt);
  bool isStopped() const { return m_stopped != 0; }

 private:
  // One playback step; false when the animation stopped.
  bool step();

  std::uint8_t m_stopped = 1;
  float m_frameTime = 0.025f;
  float m_elapsed = 0.0f;
  int m_mode = 0;
  int m_playFlags = 0;
};
