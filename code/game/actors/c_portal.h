// A one-way portal from its entrance (the even end) to its exit, with gates, an exit effect and
// particles travelling between the ends during a transit.
#pragma once
#include "game/level/c_gameobject.h"
#include "tessel/graphics/a_anim.h"

class aParticleSystem;
class aSound;
class CHero;

class CPortal : public CGameObject {
 public:
  // name is "portal%i" with the even end number; looked up with CConfig::GetPortal, IsValid is
  // false when it is unknown.
  CPortal(CGrid* grid, int entranceCell, int exitCell, CHero* hero, const char* name);
  ~CPortal() override;
  bool IsValid() const { return m_valid; }

  void Update(float dt) override;
  void Draw() override;
  void Reset();

  float GetExitX() const { return m_exitX; }
  float GetExitY() const { return m_exitY; }
  float GetTimer() const { return m_timer; }
  // Shared with the configuration; null when the portal has none.
  aParticleSystem* GetParticles() const { return m_particles; }

 private:
  bool m_valid = false;
  float m_exitX = 0, m_exitY = 0;
  aAnim m_entranceGate, m_exitGate, m_exitEffect;
  float m_gateOffsetX = 0, m_gateOffsetY = 0, m_effectOffsetX = 0, m_effectOffsetY = 0;
  float m_timer = 0;
  aParticleSystem* m_particles = nullptr;  // not owned
  aSound* m_sound = nullptr;               // not owned
  CHero* m_hero = nullptr;
};
