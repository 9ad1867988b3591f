// The player's character: appears spinning, runs the corridors under keys or mouse, leaves gas,
// breaks walls, travels through portals, leaves a cleared level and dies when caught.
#pragma once

#include <cstdint>

#include "game/config/c_config.h"
#include "game/level/c_gameobject.h"
#include "tessel/graphics/a_anim.h"
#include "tessel/graphics/a_image.h"

class CGrid;
class CLevelStatus;
class aParticleSystem;
class aSound;

// InputFlags handed to the hero every frame.
enum : int {
  Input_Left = 1,
  Input_Right = 2,
  Input_Up = 4,
  Input_Down = 8,
  Input_MouseButton = 0x10,
  Input_MouseMoved = 0x20,
};

class CHero : public CGameObject {
 public:
  enum State : int { Appearing = 0, Walking = 1, Transit = 2, Leaving = 3, Dying = 4, Completed = 5, Dead = 6 };

  CHero(CGrid* grid, CLevelStatus* status);
  ~CHero() override;

  // False when the walking set "Hero" is missing: such a hero is not put into a level.
  bool IsValid() const { return m_created; }

  float GetMaxStep() override;
  void Update(float dt) override;
  void Draw() override;

  void Reset(int cell, int direction);
  // Only a Walking, alive hero can be caught.
  void Kill();
  // Opens the mouth once; ignored while turning or while the last bite still plays.
  void Bite();
  void EnterPortal(float x, float y);
  // True when the cell is not the hero's own and holds gas at the current clock.
  bool GasAt(int cell) const;

  // Written by the level every frame: cursor in screen pixels and InputFlags.
  void SetInput(float mouseX, float mouseY, int input);

  int GetState() const { return m_state; }
  bool IsAlive() const { return m_alive; }
  int GetDirection() const { return m_direction; }
  int GetWantedDirection() const { return m_wanted; }
  float GetClock() const { return m_clock; }
  float GetScale() const { return m_scale; }
  float GetAlpha() const { return m_alpha; }
  float GetArrowAlpha() const { return m_arrowAlpha; }
  float GetArrowTime() const { return m_arrowTime; }
  float GetArrowAngle() const { return m_arrowAngle; }
  bool IsMoving() const { return m_moving; }
  bool IsTurning() const { return m_turning; }
  int GetInput() const { return m_input; }
  float GetGasTime(int cell) const { return cell >= 0 && cell < 400 ? m_gasTimes[cell] : 0.0f; }
  const aAnim* GetCurrentAnim() const { return m_current; }
  aParticleSystem* GetGasParticles() const { return m_gasParticles; }
  aParticleSystem* GetAppearParticles() const { return m_appearParticles; }

 private:
  void UpdateAppearing(float dt);
  void UpdateWalking(float dt, float& animDt);
  void UpdateTransit(float dt);
  // Breaks the cell next to the hero in dir when the cell beyond it lies inside the inner band
  // and is passable.
  void TryBreak(int dir);
  void SetCurrent(aAnim* anim);

  CLevelStatus* m_status;
  aAnim* m_current = nullptr;
  AnimSet m_deathSet;
  AnimSet m_walkSet;
  aVec2 m_walkOffset;
  aVec2 m_deathOffset;
  int m_direction = 0;
  int m_wanted = -1;
  float m_portalX = 0, m_portalY = 0;
  float m_portalTime = 0;
  float m_gasTimes[400] = {};
  float m_scale = 1;
  float m_alpha = 0;
  float m_clock = 0;
  bool m_turning = false;
  bool m_moving = false;
  bool m_alive = false;
  aImage m_arrowImage;
  float m_arrowAlpha = 0;
  float m_arrowTime = 0;
  float m_arrowAngle = 0;
  float m_mouseX = 0, m_mouseY = 0;
  int m_input = 0;
  aSound* m_deathSound = nullptr;
  aSound* m_appearSound = nullptr;
  aParticleSystem* m_gasParticles = nullptr;
  aParticleSystem* m_appearParticles = nullptr;
  int m_state = Appearing;
  bool m_created = false;
};
