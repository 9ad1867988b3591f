// A door closing its cell, opened by buttons of the same open mask for a while.
#pragma once
#include "game/level/c_gameobject.h"
#include "tessel/graphics/a_anim.h"

class aSound;

class CDoor : public CGameObject {
 public:
  // Looks the name up with CConfig::GetDoor; IsValid is false when it is unknown.
  CDoor(CGrid* grid, int cell, const char* name);
  ~CDoor() override;
  bool IsValid() const { return m_valid; }

  void Update(float dt) override;
  void Draw() override;
  // Closed, cell not passable, both animations at rest.
  void Reset();
  // Keeps the door open for at least t seconds.
  void Open(float t);
  void Close();

  int GetCell() const { return m_cell; }
  int GetOpenMask() const { return m_openMask; }
  float GetOpenTimer() const { return m_openTimer; }
  bool IsOpen() const { return m_openTimer > 0; }

 private:
  bool m_valid = false;
  int m_cell = 0;
  aAnim m_open, m_close;
  float m_openOffsetX = 0, m_openOffsetY = 0, m_closeOffsetX = 0, m_closeOffsetY = 0;
  int m_openMask = 0;
  float m_openTimer = 0;
  aSound* m_openSound = nullptr;   // "DoorOpen", not owned
  aSound* m_closeSound = nullptr;  // "DoorClose", not owned
};
