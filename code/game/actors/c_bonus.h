// A collectable thing on the playfield: pellets, fruit, story bonuses, letters, lives and the
// effect bonuses. Grows in when placed, opens the hero's mouth when near, is collected on touch.
#pragma once

#include <vector>

#include "game/config/c_config.h"
#include "game/level/c_gameobject.h"
#include "tessel/graphics/a_anim.h"

class CGrid;
class CHero;
class CLevelStatus;
class aParticleSystem;
class aSound;

// Bonus types: the low 8 bits of BonusConfig::type; bits 8 and up are an argument.
enum : int {
  Bonus_Fruit = 0,
  Bonus_Pellet = 1,
  Bonus_Story = 2,
  Bonus_Letter = 3,
  Bonus_Life = 4,
  Bonus_Flee = 5,
  Bonus_Gas = 6,
  Bonus_Explosion = 7,
  Bonus_Freeze = 8,
  Bonus_Ruin = 9,
  Bonus_Speed = 10,
  Bonus_ScoreMul = 11,
  Bonus_TypeCount = 12,
  Bonus_EmptySlot = 12,
};

class CBonus : public CGameObject {
 public:
  CBonus(CGrid* grid, CHero* hero, CLevelStatus* status, const char* name);
  ~CBonus() override;

  // False when the bonus name is not configured.
  bool IsValid() const { return m_config != nullptr; }

  void Update(float dt) override;
  void Draw() override;
  void Reset();
  void Place(int cell, float size);

  const BonusConfig* GetConfig() const { return m_config; }
  int GetType() const { return m_config ? (m_config->type & 0xFF) : 0; }
  int GetArgument() const { return m_config ? (m_config->type >> 8) : 0; }
  bool IsPlaced() const { return m_placed; }
  float GetSize() const { return m_size; }
  aParticleSystem* GetParticles() const { return m_particles; }
  const aAnim& GetAnim() const { return m_anim; }
  bool HasArrow() const { return m_hasArrow; }

 private:
  bool ArrowShown() const;

  const BonusConfig* m_config = nullptr;
  aAnim m_anim;
  aVec2 m_offset;
  bool m_hasArrow = false;
  aAnim m_arrow;
  aVec2 m_arrowOffset;
  aParticleSystem* m_particles = nullptr;  // shared
  std::vector<aSound*> m_sounds;           // clones, owned
  bool m_placed = false;
  float m_size = 0;
  CLevelStatus* m_status;
  CHero* m_hero;
};
