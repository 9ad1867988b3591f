// Spikes that come out and hide on a timer and kill a walking hero only when fully out.
#pragma once
#include "game/level/c_gameobject.h"
#include "tessel/graphics/a_anim.h"

class aSound;
class CHero;

class CSpikes : public CGameObject {
 public:
  // Looks the name up with CConfig::GetSpikes; IsValid is false when it is unknown.
  CSpikes(CGrid* grid, int cell, CHero* hero, const char* name);
  ~CSpikes() override;
  bool IsValid() const { return m_valid; }

  void Update(float dt) override;
  void Draw() override;
  // Hidden at the first frame, timer 0.
  void Reset();

  // At rest on the last frame.
  bool IsOut() const;
  bool IsHidden() const;
  float GetTimer() const { return m_timer; }

 private:
  bool m_valid = false;
  aAnim m_anim;
  float m_offsetX = 0, m_offsetY = 0;
  float m_releaseTime = 0, m_hideTime = 0;
  float m_timer = 0;
  aSound* m_releaseSound = nullptr;  // "SpikesRelease", not owned
  aSound* m_hideSound = nullptr;     // "SpikesHide", not owned
  CHero* m_hero = nullptr;
};
