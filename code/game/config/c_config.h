// The game's store of tuning values and object descriptions, read from the configuration files.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tessel/graphics/a_anim.h"
#include "tessel/graphics/a_image.h"
#include "tessel/graphics/a_rect16.h"
#include "tessel/shell/a_singleton.h"

class aParticleSystem;
class aSound;
class aOptionsFile;

// One enemy kind (enemy.ini).
struct EnemyConfig {
  std::string body;   // animation set of the body
  std::string coat1;  // second animation set drawn with the body; empty for none
  std::string coat2;  // third animation set; empty for none
  float speedChangePerSec = 0;
  int score = 0;
};

// One bonus kind (bonus.ini); the letter bonuses come from its "a-z" section.
struct BonusConfig {
  std::vector<std::string> sounds;
  std::string anim;
  std::string particle;  // may be empty
  Rect16 staticRect;
  float actionTime = 0;
  int type = 0;  // letter bonus: 3 + 256 * letter code
  int score = 0;
};

// Sixteen animations drawing one moving actor in four directions with its turns (anim.ini
// [Extended]). Image blocks 0..3 hold the directions down, right, up, left.
class AnimSet {
 public:
  static constexpr int kSlots = 16;

  // The slot for a move from one direction (0 left, 1 right, 2 up, 3 down, -1 none) to another;
  // -1 when both are -1 or either is out of range.
  static int SlotIndex(int from, int to);
  // The animation of that slot; null when there is none.
  aAnim* Select(int from, int to);
  const aAnim* Select(int from, int to) const;

  aAnim& Slot(int index) { return m_slots[index]; }
  const aAnim& Slot(int index) const { return m_slots[index]; }

 private:
  aAnim m_slots[kSlots];  // copies share their frame lists, as aAnim copies do
};

struct SpikesConfig {
  std::string anim;
  float releaseTime = 0;
  float hideTime = 0;
};

struct ButtonConfig {
  std::string anim;
  int openMask = 0;
  float pushTime = 0;
};

struct BirthConfig {
  std::string anim;
  std::string particle;
};

struct DoorConfig {
  std::string animOpen;
  std::string animClose;
  int openMask = 0;
};

struct PortalConfig {
  std::string door;  // animation of the portal's door
  std::string anim;
  std::string particle;  // empty: none
  std::string sound;     // empty: none
};

struct TilesConfig {
  int horOverlay[3] = {0, 0, 0};
  int verOverlay[3] = {0, 0, 0};
  // Groups of four: N, a, b, c of every "#N = a,b,c" key in file order (b and c are the decimal
  // readings of four-digit 0/1 strings).
  std::vector<int> rules;
  aSound* ruinSound = nullptr;  // owned by the sound registry
  aImage image;                 // the tileset picture, 30 x 30 tiles row by row
  std::string particleDust;
  std::string particleFrag;
  Rect16 fragRect;
};

// One [Loc] section of story.ini.
struct StoryLocation {
  std::string name;  // already translated
  std::string bonus;
  int levelsNum = 0;
  Rect16 iconRect;
};

// One key of a [Level.N] section of story.ini.
struct StoryPage {
  int level = 0;
  std::string picture;             // image file under "gamedata:images/Story/"
  std::vector<std::string> lines;  // translated
};

// Placement of one HUD text: "%f,%f,%u,%f,%x".
struct TextParams {
  float x = 0;
  float y = 0;
  std::uint32_t align = 0;
  float scale = 0;
  std::uint32_t colour = 0;
};

// The [PopupText] section of main.ini.
struct PopupTextParams {
  float flowDistance = 0;
  float flowTime = 0;
  float fadeTime = 0;
  float sinAmplitude = 0;
  float sinPeriodTime = 0;
  float fontSize = 0;
  std::string font;
};

// Every setting of main.ini, grouped by its section; all 0 / empty before the first Load.
struct MainSettings {
  struct Hero {
    float bonusSpeedMul[2] = {0, 0};
    int appearTurnNum = 0;
    int arrowRadius = 0;
    int mouseDeathZone = 0;
    float arrowHideDelay = 0;
    float arrowFadeTime = 0;
    float appearTime = 0;
    float speed = 0;
    float growTime = 0;
  } hero;
  struct Portal {
    float enterDistance = 0;
  } portal;
  struct Spikes {
    float killDistance = 0;
  } spikes;
  struct Button {
    float pushDistance = 0;
  } button;
  struct Bonus {
    int replayProbability = 0;
    int fruitCollectScore = 0;
    unsigned levelClearScore = 0;
    float growTime = 0;
    float startEatDistance = 0;
    float pickDistance = 0;
    float freezeSpeed = 0;
    float explosionSpeed = 0;
    float gasCellTime = 0;
  } bonus;
  struct Enemy {
    int avoidBlinkCount = 0;
    int eatSoundCount = 0;
    int gasSoundCount = 0;
    int turnProbability = 0;
    int scorePerEnemy = 0;
    float afterEscapeTime = 0;
    float killDistance = 0;
    float eyesSpeed = 0;
    float freezeBlinkAmplitude = 0;
    float freezeBlinkTime = 0;
    float avoidBlinkTime = 0;
  } enemy;
  struct Status {
    aVec2 livesPos;
    aVec2 storyBonusPos;
    Rect16 livesImageRect;
    TextParams scoreParams;
    TextParams levelParams;
    int slotNumber = 0;          // as read, negative counted as 0, clamped to kMaxSlots
    std::vector<aVec2> slotPos;  // slotNumber entries, from SlotPos1 on
    int livesMaxNum = 0;
    int livesStep = 0;
    unsigned wordScore = 0;
    float flitTime = 0;
    float flitPeakZoom = 0;
    float wordShowTime = 0;
    std::string scoreString;
    std::string scoreFont;
    std::string levelString;
    std::string levelFont;
    std::string bonusWord;
  } status;
  PopupTextParams popupText;
};

class CConfig : public aSingleton<CConfig> {
 public:
  // Most status slots read from main.ini; more is logged and cut.
  static constexpr int kMaxSlots = 1000;

  // Reads the difficulty-independent files below configDir (with its trailing "/"). Needs the
  // image and sound registries and the locale strings (each may be absent: names then resolve to
  // nothing).
  explicit CConfig(const char* configDir = "gamedata:config/");
  ~CConfig();

  // Discards and re-reads the difficulty-dependent files (0 easy, 1 medium, 2 hard; others are
  // logged and clamped). Pointers from the earlier tables become invalid; offsets persist.
  void Load(int difficulty);
  int GetDifficulty() const { return m_difficulty; }
  // ".Easy", ".Medium" or ".Hard".
  static const char* DifficultySuffix(int difficulty);

  // Each logs "CConfig::GetX(name) = 0" (or its empty value) and returns null/empty on a miss.
  aAnim* GetAnim(const char* name) const;
  AnimSet* GetAnimEx(const char* name) const;
  BonusConfig* GetBonus(const char* name) const;
  EnemyConfig* GetEnemy(const char* name) const;
  TilesConfig* GetTiles(const char* name) const;
  BirthConfig* GetBirth(const char* name) const;
  PortalConfig* GetPortal(const char* name) const;
  aVec2 GetOffset(const char* name) const;
  aParticleSystem* GetParticleSys(const char* name) const;
  SpikesConfig* GetSpikes(const char* name) const;
  ButtonConfig* GetButton(const char* name) const;
  DoorConfig* GetDoor(const char* name) const;
  std::string GetBack(const char* name) const;

  const MainSettings& GetMain() const { return m_main; }
  const std::vector<StoryLocation>& GetStoryLocations() const { return m_storyLocations; }
  const std::vector<StoryPage>& GetStoryPages() const { return m_storyPages; }

  // The global instance (null when none exists).
  static CConfig* Get() { return getSingleton(); }

 private:
  template <class T>
  using Table = std::map<std::string, std::unique_ptr<T>>;

  std::string path(const char* file) const;
  void readBirthPoints();
  void readDoors();
  void readBackgrounds();
  void readPortals();
  void readTilesets();
  void readParticles();
  void readStory();
  void readMain();
  void readSpikes();
  void readButtons();
  void readEnemies();
  void readBonuses();
  void readAnims();
  std::string suffixed(const char* key) const;

  std::string m_dir;
  int m_difficulty = 0;

  Table<EnemyConfig> m_enemies;
  Table<BonusConfig> m_bonuses;
  Table<TilesConfig> m_tilesets;
  Table<BirthConfig> m_births;
  Table<PortalConfig> m_portals;
  Table<SpikesConfig> m_spikes;
  Table<ButtonConfig> m_buttons;
  Table<DoorConfig> m_doors;
  std::map<std::string, std::string> m_backgrounds;
  std::map<std::string, aVec2> m_offsets;
  Table<aParticleSystem> m_particles;
  Table<AnimSet> m_animSets;
  Table<aAnim> m_anims;

  MainSettings m_main;
  std::vector<StoryLocation> m_storyLocations;
  std::vector<StoryPage> m_storyPages;
};
