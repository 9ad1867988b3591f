// A floor button: while the hero stands on it the linked doors stay open; it rises again after
// its push time.
#pragma once
#include <vector>
#include "game/level/c_gameobject.h"
#include "tessel/graphics/a_anim.h"

class CDoor;
class CHero;

class CButton : public CGameObject {
 public:
  // Looks the name up with CConfig::GetButton; IsValid is false when it is unknown.
  CButton(CGrid* grid, int cell, CHero* hero, const char* name);
  ~CButton() override;
  bool IsValid() const { return m_valid; }

  void Update(float dt) override;
  void Draw() override;
  void Reset();

  // Links a door (each at most once).
  void AddDoor(CDoor* door);
  const std::vector<CDoor*>& GetDoors() const { return m_doors; }
  int GetOpenMask() const { return m_openMask; }
  float GetPushTime() const { return m_pushTime; }
  bool IsPressed() const { return m_pressed; }
  float GetReleaseTimer() const { return m_releaseTimer; }

 private:
  bool m_valid = false;
  aAnim m_anim;
  float m_offsetX = 0, m_offsetY = 0;
  float m_pushTime = 0;
  int m_openMask = 0;
  float m_releaseTimer = -1;
  bool m_pressed = false;
  std::vector<CDoor*> m_doors;
  CHero* m_hero = nullptr;
};
