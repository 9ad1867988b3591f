// Where enemies wait and are born: an animation, a distance map towards its cell, the open sides
// handed out in turn, and the enemies inside.
#pragma once
#include <memory>
#include <vector>
#include "game/level/c_distancemap.h"
#include "game/level/c_gameobject.h"
#include "tessel/graphics/a_anim.h"

class aParticleSystem;
class CEnemy;

class CBirthPoint : public CGameObject {
 public:
  // Looks the name up with CConfig::GetBirth; IsValid is false when it is unknown.
  CBirthPoint(CGrid* grid, int cell, const char* name);
  ~CBirthPoint() override;
  bool IsValid() const { return m_valid; }

  void Update(float dt) override;
  void Draw() override;
  // Clears inside, starts the animation at a random frame, refills the map, reads the sides.
  void Reset();

  void Enter(CEnemy* enemy);
  void Leave(CEnemy* enemy);
  // The next open side after the last one handed out (Left, Right, Up, Down), -1 when walled in.
  int NextExit();

  int GetCell() const { return m_cell; }
  const DistanceMap* GetDistanceMap() const { return m_map; }
  // Direction of one step home from cell along the map, -1 when there is none.
  int StepTowards(int cell) const { return DistanceMap::StepTowards(m_map, cell); }
  bool IsSideOpen(int dir) const { return dir >= 0 && dir < 4 && m_open[dir]; }
  const std::vector<CEnemy*>& GetInside() const { return m_inside; }
  aParticleSystem* GetParticles() const { return m_particles.get(); }

 private:
  bool m_valid = false;
  int m_cell = 0;
  aAnim m_anim;
  float m_offsetX = 0, m_offsetY = 0;
  DistanceMap* m_map = nullptr;  // owned by the grid
  bool m_open[4] = {false, false, false, false};
  int m_exit = -1;
  std::vector<CEnemy*> m_inside;
  std::unique_ptr<aParticleSystem> m_particles;
};
