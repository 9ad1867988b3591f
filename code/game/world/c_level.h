// One level in play: its grid, actors and status; creation from the level file, the frame
// update in sub-steps, the drawing order and the full and partial reset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tessel/graphics/a_image.h"

class CBirthPoint;
class CBonus;
class CButton;
class CDoor;
class CEnemy;
class CGrid;
class CHero;
class CLevelStatus;
class CPortal;
class CSpikes;
class aParticleSystem;

// Input for one frame, gathered by the caller (normally from the input server).
struct LevelInput {
  float mouseX = 0, mouseY = 0;  // screen pixels
  int flags = 0;                 // InputFlags
};

class CLevel {
 public:
  // Level k (1-based) of difficulty d; null when k is outside the set or the file is unusable.
  static CLevel* Create(int level, int difficulty);
  ~CLevel();
  CLevel(const CLevel&) = delete;
  CLevel& operator=(const CLevel&) = delete;

  void Reset(bool full);
  // 0 running (always when not playing), 1 cleared, 2 hero lost. Input comes from the input
  // server; the second form takes it from the caller.
  int Update(float dt, bool playing);
  int Update(float dt, bool playing, const LevelInput& input);
  void Draw();

  // The InputFlags of the input server's current state.
  static LevelInput ReadInput();
  // InputFlags from the mouse motion and the key states (0 up, 1 released, 2 pressed, 3 held) of
  // the left mouse button and the Left, Right, Up and Down arrows.
  static int MakeInputFlags(bool mouseMoved, int leftButton, int left, int right, int up, int down);

  CGrid* GetGrid() const { return m_grid; }
  CHero* GetHero() const { return m_hero; }
  CLevelStatus* GetStatus() const { return m_status; }
  int GetLevelNumber() const { return m_levelNumber; }
  float GetStep() const { return m_step; }
  int GetRespawnCell() const { return m_respawnCell; }
  int GetRespawnDirection() const { return m_respawnDirection; }
  int GetExtraPlaced() const { return m_extraPlaced; }
  int GetExtraLimit() const { return m_extraLimit; }
  const std::vector<CBirthPoint*>& GetBirthPoints() const { return m_birthPoints; }
  const std::vector<CBonus*>& GetBonuses() const { return m_bonuses; }
  const std::vector<CBonus*>& GetExtraBonuses() const { return m_extraBonuses; }
  const std::vector<CEnemy*>& GetEnemies() const { return m_enemies; }
  const std::vector<CPortal*>& GetPortals() const { return m_portals; }
  const std::vector<CSpikes*>& GetSpikes() const { return m_spikes; }
  const std::vector<CDoor*>& GetDoors() const { return m_doors; }
  const std::vector<CButton*>& GetButtons() const { return m_buttons; }
  const std::vector<aParticleSystem*>& GetLowerParticles() const { return m_lowerParticles; }
  const std::vector<aParticleSystem*>& GetUpperParticles() const { return m_upperParticles; }
  CBonus* GetBonusCell(int cell) const { return cell >= 0 && cell < 400 ? m_bonusCells[cell] : nullptr; }
  // The object layer code of a cell as loaded.
  std::uint16_t GetObjectCode(int cell) const { return cell >= 0 && cell < 400 ? m_objects[cell] : 0; }
  // Passes run by the last Update, for tests.
  int GetLastPassCount() const { return m_lastPasses; }

  // The background image shared by consecutive levels and its name.
  static const std::string& LoadedBackgroundName();
  static const aImage& LoadedBackground();
  // Forgets the level file and the background kept between levels.
  static void ForgetShared();

 private:
  CLevel() = default;
  void Pass(float dt, bool playing);
  void PlaceExtraBonus();
  void AddUpper(aParticleSystem* ps);
  void AddLower(aParticleSystem* ps);
  void LowerStep(float maxStep);

  std::vector<CBirthPoint*> m_birthPoints;
  std::vector<CBonus*> m_bonuses;
  std::vector<CBonus*> m_extraBonuses;
  std::vector<CEnemy*> m_enemies;
  std::vector<CPortal*> m_portals;
  std::vector<CSpikes*> m_spikes;
  std::vector<CDoor*> m_doors;
  std::vector<CButton*> m_buttons;
  std::vector<aParticleSystem*> m_lowerParticles;
  std::vector<aParticleSystem*> m_upperParticles;
  CBonus* m_bonusCells[400] = {};
  std::uint16_t m_objects[400] = {};
  std::vector<int> m_bonusHome;  // the cell each bonus was made for
  CLevelStatus* m_status = nullptr;
  CHero* m_hero = nullptr;
  CGrid* m_grid = nullptr;
  int m_levelNumber = 0;
  int m_extraPlaced = 0;
  int m_extraLimit = 0;
  float m_step = 1.0f;
  int m_respawnCell = 0;
  int m_respawnDirection = 0;
  int m_lastPasses = 0;
};
