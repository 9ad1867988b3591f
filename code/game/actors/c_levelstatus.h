// The level's status: bonus counts by type, effect timers and waves, score, lives, letters and
// story count of the running game, and the status panel with its flights and pop-ups.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/actors/c_bonus.h"
#include "tessel/graphics/a_anim.h"
#include "tessel/graphics/a_image.h"
#include "tessel/graphics/a_rect16.h"

class aFont;
class aParticleSystem;
class aSound;

class CLevelStatus {
 public:
  struct TypeRecord {
    bool started = false;
    float timer = 0;
    int placed = 0;
    int collected = 0;
  };
  struct Slot {
    int type = Bonus_EmptySlot;
    Rect16 rect;
    float flightTime = 0;
    float remaining = 0;
  };
  struct Flight {
    float startX = 0, startY = 0;
    float targetX = 0, targetY = 0;
    Rect16 rect;
    float time = 0;
  };
  struct Popup {
    std::string text;  // a format with one integer conversion, or plain text
    float phase = 0;
    float x = 0, y = 0;
    float r = 1, g = 1, b = 1, a = 1;
    float age = 0;
    int value = 0;
  };

  explicit CLevelStatus(int levelNumber);
  ~CLevelStatus();
  CLevelStatus(const CLevelStatus&) = delete;
  CLevelStatus& operator=(const CLevelStatus&) = delete;

  void RegisterBonus(const CBonus* bonus);
  void Reset();
  void Collect(const CBonus* bonus);
  // kind 0 explosion, 1 eaten by the hero, 2 gas.
  void EnemyDeath(int kind, float x, float y, int score);
  // pos null: no pop-up.
  void AddScore(int points, const aVec2* pos, std::uint32_t colour);
  bool ExplosionReaches(float x, float y) const;
  bool FreezeReaches(float x, float y) const;
  void Update(float dt);
  void Draw();

  // Counters and effects.
  const TypeRecord& Type(int t) const { return m_types[t]; }
  TypeRecord& Type(int t) { return m_types[t]; }
  bool FleeStarted() const { return m_types[Bonus_Flee].started; }
  float FleeTimer() const { return m_types[Bonus_Flee].timer; }
  float GasTimer() const { return m_types[Bonus_Gas].timer; }
  bool ExplosionStarted() const { return m_types[Bonus_Explosion].started; }
  bool FreezeStarted() const { return m_types[Bonus_Freeze].started; }
  float FreezeTimer() const { return m_types[Bonus_Freeze].timer; }
  float RuinTimer() const { return m_types[Bonus_Ruin].timer; }
  float GetSpeedMul() const { return m_speedMul; }
  int GetScoreMul() const { return m_scoreMul; }
  // Every pellet and story bonus collected: the hero leaves the level.
  bool LevelCleared() const;
  // Collected and placed type-1 plus type-2 bonuses.
  int ClearCollected() const { return m_types[Bonus_Pellet].collected + m_types[Bonus_Story].collected; }
  int ClearPlaced() const { return m_types[Bonus_Pellet].placed + m_types[Bonus_Story].placed; }

  // Results read by the game flow at the end of a level.
  float GetLevelTime() const { return m_levelTime; }
  bool AllCollected() const { return m_allCollected; }
  int GetEnemiesKilled() const { return m_enemiesKilled; }
  int GetFruitCollected() const { return m_fruitCollected; }
  int GetFruitPlaced() const { return m_fruitPlaced; }
  int GetLevelNumber() const { return m_levelNumber; }

  // The running game's values, written by the game flow after a full reset.
  int score = 0;
  int lives = 0, livesShown = 0;
  int letters = 0, lettersShown = 0;
  int storyCount = 0, storyCountShown = 0;
  Rect16 storyIconRect;

  float GetWordShowTime() const { return m_wordShowTime; }
  float GetLifeFlightTime() const { return m_lifeFlightTime; }
  float GetStoryFlightTime() const { return m_storyFlightTime; }
  float GetLetterFlightTime() const { return m_letterFlightTime; }
  const std::vector<Slot>& GetSlots() const { return m_slots; }
  const std::vector<Flight>& GetFlights() const { return m_flights; }
  const std::vector<Popup>& GetPopups() const { return m_popups; }
  float GetExplosionRadius() const { return m_explosionR; }
  float GetFreezeRadius() const { return m_freezeR; }
  aParticleSystem* GetBonusFixParticles() const { return m_bonusFix; }
  aParticleSystem* GetFreezeParticles() const { return m_freezeSys; }
  aParticleSystem* GetExplosionParticles() const { return m_explosionSys; }

  // Places on screen of the panel's items.
  aVec2 LetterTarget(int i) const;
  aVec2 LifePlace(int k) const;
  // The value a pop-up shows at its age (scores count up over the flow time).
  static int PopupShownValue(const Popup& p, float flowTime);
  // trunc(remaining * 5) odd and below 10: the slot icon is hidden.
  static bool SlotIconHidden(float remaining);

 private:
  void AddFlight(float sx, float sy, float tx, float ty, const Rect16& rect);
  void AddPopup(const char* text, float x, float y, float phase, std::uint32_t colour, int value);
  void UpdatePopupsAndFlights(float dt);
  void UpdateSlotsAndShown(float dt);
  void DrawAtlasCentred(const Rect16& rect, float cx, float cy) const;

  TypeRecord m_types[Bonus_TypeCount];
  int m_levelNumber;
  int m_scoreMul = 1;
  float m_speedMul = 1.0f;
  float m_wordShowTime = 0;
  float m_explosionX = 0, m_explosionY = 0, m_explosionR = 0;
  float m_freezeX = 0, m_freezeY = 0, m_freezeR = 0;
  float m_levelTime = 0;
  bool m_allCollected = false;
  int m_enemiesKilled = 0;
  int m_fruitCollected = 0, m_fruitPlaced = 0;
  std::vector<aSound*> m_eatSounds, m_gasSounds;
  int m_eatIndex = 0, m_gasIndex = 0;
  aSound* m_extraLifeSound = nullptr;
  aParticleSystem* m_bonusFix = nullptr;
  aParticleSystem* m_freezeSys = nullptr;
  aParticleSystem* m_explosionSys = nullptr;

  // Display.
  aImage m_panel;
  aImage m_atlas;
  std::vector<aAnim> m_letterAnims;  // one per letter of the bonus word
  aFont* m_scoreFont = nullptr;      // named fonts of the GUI, not owned
  aFont* m_levelFont = nullptr;
  aFont* m_popupFont = nullptr;
  std::vector<Slot> m_slots;
  std::vector<Flight> m_flights;
  std::vector<Popup> m_popups;
  float m_lifeFlightTime = 0, m_storyFlightTime = 0, m_letterFlightTime = 0;
};
