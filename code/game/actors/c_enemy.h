// An enemy: waits in its birth point, hunts by sight and chance, flees, freezes, dies in waves,
// gas or the hero's mouth, and returns home as eyes along the birth point's distance map.
#pragma once

#include "game/config/c_config.h"
#include "game/level/c_gameobject.h"
#include "tessel/graphics/a_anim.h"

class CBirthPoint;
class CGrid;
class CHero;
class CLevelStatus;
class aParticleSystem;
class aSound;

class CEnemy : public CGameObject {
 public:
  enum State : int { Waiting = 0, Hunting = 1, Fleeing = 2, Frozen = 3, Dying = 4, EyesReturning = 5 };
  enum Layer : int { LayerBody = 0, LayerGray = 1, LayerFreeze = 2, LayerCoat1 = 3, LayerCoat2 = 4, LayerCount = 5 };

  CEnemy(CGrid* grid, CBirthPoint* birthPoint, CHero* hero, CLevelStatus* status, const char* name, float normalSpeed,
         float fleeSpeed, float chaseSpeed, float escapeSpeed, float sightRange, float birthDelay);
  ~CEnemy() override;

  // False when the enemy kind, its Body set, "GhostGray" or "GhostFreeze" is missing.
  bool IsValid() const { return m_created; }

  float GetMaxStep() override;
  void Update(float dt) override;
  void Draw() override;
  void Reset();

  int GetState() const { return m_state; }
  int GetDirection() const { return m_direction; }
  int GetLook() const { return m_look; }
  float GetSpeed() const { return m_speed; }
  int GetDecisionCell() const { return m_decisionCell; }
  int GetRememberedSide() const { return m_rememberedSide; }
  float GetEscapeTimer() const { return m_escapeTimer; }
  bool IsGray() const { return m_gray; }
  bool IsTurning() const { return m_turning; }
  float GetShake() const { return m_shake; }
  CBirthPoint* GetBirthPoint() const { return m_birthPoint; }
  const aAnim* GetLayer(int layer) const { return m_layers[layer]; }
  bool HasLayer(int layer) const { return m_layers[layer] != nullptr; }
  // The shared freeze-crash system; the level draws it among the upper particles.
  aParticleSystem* GetCrashParticles() const { return m_crashParticles; }
  const aParticleSystem* GetFreezeParticles() const { return m_freezeParticles; }

  // For tests and tools: put the enemy out of its birth point at a place and state.
  void Place(float x, float y, int state, int direction);

 private:
  void UpdateWaiting(float dt);
  void UpdateMoving(float dt);  // Hunting and Fleeing
  void UpdateFrozen(float dt);
  void UpdateDying(float dt);
  void UpdateEyes(float dt);
  // The explosion part of the wave step; true when the enemy died.
  bool CheckExplosion();
  void Die(bool explosion);
  void SetLayers(int from, int to);
  // Side choice: the open one, or a coin flip between two.
  static int ChooseSide(int a, int b);

  const EnemyConfig* m_config = nullptr;
  CBirthPoint* m_birthPoint;
  CLevelStatus* m_status;
  CHero* m_hero;
  float m_normalSpeed, m_fleeSpeed, m_chaseSpeed, m_escapeSpeed;
  float m_sightRange, m_birthDelay;
  int m_state = Waiting;
  int m_direction = 3;
  int m_look = 3;
  float m_speed = 0;
  int m_decisionCell = -1;
  int m_rememberedSide = -1;
  float m_escapeTimer = 0;
  float m_birthTimer = 0;
  bool m_waiting = false;
  bool m_turning = false;
  bool m_gray = false;
  float m_shake = 0;
  bool m_freezePending = false;
  bool m_explosionPending = false;
  AnimSet m_sets[LayerCount];
  bool m_hasSet[LayerCount] = {};
  aAnim* m_layers[LayerCount] = {};
  aAnim m_eyesFall, m_eyesMove, m_explosion, m_death;
  aAnim* m_special = nullptr;
  float m_specialX = 0, m_specialY = 0;
  aVec2 m_offsets[LayerCount];
  aVec2 m_eyesFallOffset, m_eyesMoveOffset, m_explosionOffset, m_deathOffset;
  aParticleSystem* m_freezeParticles = nullptr;  // owned copy
  aParticleSystem* m_crashParticles = nullptr;   // shared
  aSound* m_unfreezeSound = nullptr;
  bool m_created = false;
};
