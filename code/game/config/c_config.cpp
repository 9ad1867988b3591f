// Reads the configuration files into named tables and plain settings.
#include "game/config/c_config.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tessel/audio/a_soundmanager.h"
#include "tessel/files/a_localeserver.h"
#include "tessel/files/a_optionsfile.h"
#include "tessel/graphics/a_imagemanager.h"
#include "tessel/graphics/a_particlesystem.h"
#include "tessel/shell/a_log.h"

namespace {

// Frames one animation may take from a single count in a file; more is logged and cut, so a
// typing slip cannot ask for millions of frames.
constexpr int kMaxFrames = 1024;

// The (from, to) direction pair to its AnimSet slot.
constexpr int kSlotTable[4][4] = {
    {9, 15, 8, 10},
    {13, 3, 4, 2},
    {7, 5, 6, 14},
    {11, 1, 12, 0},
};

// Keeps a null name away from std::string, whose constructor must not be given a null pointer;
// lookups then simply miss on the empty key.
const char* orEmpty(const char* s) { return s ? s : ""; }

// atoi and atof read the leading number and ignore the rest, so "12 px" is 12; text without a
// leading number, the empty string included, gives 0.
int toInt(const std::string& s) { return std::atoi(s.c_str()); }
float toFloat(const std::string& s) { return static_cast<float>(std::atof(s.c_str())); }

// Fields the text does not supply stay 0.
Rect16 toRect(const std::string& s) {
  // x and y pass through unsigned short and are then reinterpreted as signed: "-8" is scanned as
  // 65528 and becomes -8 again. Width and height stay unsigned and can reach 65535.
  unsigned short v[4] = {0, 0, 0, 0};
  std::sscanf(s.c_str(), "%hu,%hu,%hu,%hu", &v[0], &v[1], &v[2], &v[3]);
  return Rect16{static_cast<std::int16_t>(v[0]), static_cast<std::int16_t>(v[1]), v[2], v[3]};
}

aVec2 toPair(const std::string& s) {
  aVec2 p;
  // Scanning stops at the first field that does not match, so "12" sets x alone and leaves y as
  // constructed.
  std::sscanf(s.c_str(), "%f,%f", &p.x, &p.y);
  return p;
}

TextParams toTextParams(const std::string& s) {
  TextParams t;
  // %u and %x need plain unsigned targets, hence the two locals. The colour is hexadecimal, with
  // or without a leading 0x.
  unsigned align = 0, colour = 0;
  std::sscanf(s.c_str(), "%f,%f,%u,%f,%x", &t.x, &t.y, &align, &t.scale, &colour);
  t.align = align;
  t.colour = colour;
  return t;
}

// Pieces between commas and blanks; runs of separators give no empty pieces.
std::vector<std::string> splitList(const std::string& s) {
  std::vector<std::string> out;
  std::string piece;
  for (char c : s) {
    if (c == ',' || c == ' ') {
      if (!piece.empty()) out.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  // The last piece has no separator after it, so the loop never stores it.
  if (!piece.empty()) out.push_back(piece);
  return out;
}

// Null both when there is no image registry and when the registry returns null, so callers test
// the result only once.
aImage* findImage(const char* name) {
  aImageManager* images = aImageManager::getSingleton();
  return images ? images->getImage(name) : nullptr;
}

std::string translate(const std::string& id) {
  aLocaleServer* locale = aLocaleServer::getSingleton();
  return locale ? locale->getString(id.c_str()) : std::string();
}

// A frame count from a file, kept within 0 .. kMaxFrames with a log line when it is not.
int clampFrames(int count, const char* what, const std::string& name) {
  if (count < 0) {
    writeLog("CConfig. Negative %s (%d) of \"%s\" taken as 0", what, count, name.c_str());
    return 0;
  }
  if (count > kMaxFrames) {
    writeLog("CConfig. Too many %s (%d) of \"%s\" cut to %d", what, count, name.c_str(), kMaxFrames);
    return kMaxFrames;
  }
  return count;
}

// Frame j of a grid of fw x fh cells, columns wide.
Rect16 gridRect(int j, int columns, int fw, int fh) {
  // Cells count left to right, then down: with 3 columns of 32 x 40 cells, j = 7 is column 1, row
  // 2, at (32, 80). columns must not be 0; both callers see to that before adding frames. The
  // position has to fit in 16 signed bits.
  return Rect16{static_cast<std::int16_t>(fw * (j % columns)), static_cast<std::int16_t>(fh * (j / columns)),
                static_cast<std::uint16_t>(fw), static_cast<std::uint16_t>(fh)};
}

// Shared body of the pointer getters; getter only serves the log line. The table keeps ownership,
// so the pointer lasts until its entry is replaced or the table is cleared. The record can be
// changed through it even though the getters are const.
template <class T>
T* lookup(const std::map<std::string, std::unique_ptr<T>>& table, const char* name, const char* getter) {
  auto it = table.find(orEmpty(name));
  if (it == table.end()) {
    writeLog("CConfig::%s(%s) = 0", getter, orEmpty(name));
    return nullptr;
  }
  return it->second.get();
}

}  // namespace

// --- AnimSet ---

int AnimSet::SlotIndex(int from, int to) {
  // A missing side takes the other's direction, which selects the straight walk: (-1, 2) becomes
  // (2, 2), slot 6. With both at -1 nothing changes here and the range test below rejects the
  // pair.
  if (from == -1) from = to;
  if (to == -1) to = from;
  if (from < 0 || from > 3 || to < 0 || to > 3) return -1;
  return kSlotTable[from][to];
}

// The pointer leads into this set's own array, so it is valid only as long as the set is.
aAnim* AnimSet::Select(int from, int to) {
  const int slot = SlotIndex(from, to);
  return slot < 0 ? nullptr : &m_slots[slot];
}

const aAnim* AnimSet::Select(int from, int to) const {
  const int slot = SlotIndex(from, to);
  return slot < 0 ? nullptr : &m_slots[slot];
}

// --- CConfig ---

CConfig::CConfig(const char* configDir) : aSingleton<CConfig>("CConfig"), m_dir(orEmpty(configDir)) {
  // These files are read once per object. readStory appends to its lists, so calling it again
  // would double them. The tables that depend on the difficulty stay empty until Load, and their
  // getters miss until then.
  readBirthPoints();
  readDoors();
  readBackgrounds();
  readPortals();
  readTilesets();
  readParticles();
  readStory();
}

CConfig::~CConfig() { unregisterSingleton(); }

const char* CConfig::DifficultySuffix(int difficulty) {
  // Load stores only 0..2, so the suffix this class appends to its keys is never empty; the empty
  // string is for outside callers passing another number.
  static const char* const kSuffixes[3] = {".Easy", ".Medium", ".Hard"};
  return difficulty >= 0 && difficulty < 3 ? kSuffixes[difficulty] : "";
}

void CConfig::Load(int difficulty) {
  // Clamped before it is stored, because every reader below builds its keys from m_difficulty
  // through the suffix.
  if (difficulty < 0 || difficulty > 2) {
    const int clamped = difficulty < 0 ? 0 : 2;
    writeLog("CConfig::Load. Difficulty %d out of range, %d used", difficulty, clamped);
    difficulty = clamped;
  }
  m_difficulty = difficulty;

  // The readers only add or replace entries, so without clearing, names missing from the new read
  // would survive from the old one. Resetting m_main matters for bonusSpeedMul, which is scanned
  // in place and would keep its old values if the text were absent.
  m_enemies.clear();
  m_bonuses.clear();
  m_animSets.clear();
  m_anims.clear();
  m_spikes.clear();
  m_buttons.clear();
  m_main = MainSettings{};

  // readMain to readBonuses may run in any order, but readAnims comes last: an animation or offset
  // in anim.ini with the name of a letter replaces the one that readBonuses made.
  readMain();
  readSpikes();
  readButtons();
  readEnemies();
  readBonuses();
  readAnims();
}

std::string CConfig::path(const char* file) const { return m_dir + file; }

std::string CConfig::suffixed(const char* key) const { return std::string(key) + DifficultySuffix(m_difficulty); }

// --- Getters ---

aAnim* CConfig::GetAnim(const char* name) const { return lookup(m_anims, name, "GetAnim"); }
AnimSet* CConfig::GetAnimEx(const char* name) const { return lookup(m_animSets, name, "GetAnimEx"); }
BonusConfig* CConfig::GetBonus(const char* name) const { return lookup(m_bonuses, name, "GetBonus"); }
EnemyConfig* CConfig::GetEnemy(const char* name) const { return lookup(m_enemies, name, "GetEnemy"); }
TilesConfig* CConfig::GetTiles(const char* name) const { return lookup(m_tilesets, name, "GetTiles"); }
BirthConfig* CConfig::GetBirth(const char* name) const { return lookup(m_births, name, "GetBirth"); }
PortalConfig* CConfig::GetPortal(const char* name) const { return lookup(m_portals, name, "GetPortal"); }
aParticleSystem* CConfig::GetParticleSys(const char* name) const { return lookup(m_particles, name, "GetParticleSys"); }
SpikesConfig* CConfig::GetSpikes(const char* name) const { return lookup(m_spikes, name, "GetSpikes"); }
ButtonConfig* CConfig::GetButton(const char* name) const { return lookup(m_buttons, name, "GetButton"); }
DoorConfig* CConfig::GetDoor(const char* name) const { return lookup(m_doors, name, "GetDoor"); }

// Returned by value, unlike the records, so an offset a caller holds is unaffected by a later
// Load.
aVec2 CConfig::GetOffset(const char* name) const {
  auto it = m_offsets.find(orEmpty(name));
  if (it == m_offsets.end()) {
    writeLog("CConfig::GetOffset(%s) = (0,0)", orEmpty(name));
    return aVec2{};
  }
  return it->second;
}

std::string CConfig::GetBack(const char* name) const {
  auto it = m_backgrounds.find(orEmpty(name));
  if (it == m_backgrounds.end()) {
    writeLog("CConfig::GetBack(%s) = \"\"", orEmpty(name));
    return std::string();
  }
  return it->second;
}

// --- Difficulty-independent files ---

void CConfig::readBirthPoints() {
  aOptionsFile f(path("birthpoint.ini").c_str());
  // The pattern of most readers here: one record per section, stored under the section's name. A
  // repeated name replaces the earlier record whole, without merging keys.
  for (f.firstSection(); !f.isSectionsEnd(); f.nextSection()) {
    auto r = std::make_unique<BirthConfig>();
    r->anim = f.getString("Anim");
    r->particle = f.getString("Particle");
    m_births[f.getSectionName()] = std::move(r);
  }
}

void CConfig::readDoors() {
  aOptionsFile f(path("door.ini").c_str());
  for (f.firstSection(); !f.isSectionsEnd(); f.nextSection()) {
    auto r = std::make_unique<DoorConfig>();
    r->animOpen = f.getString("AnimOpen");
    r->animClose = f.getString("AnimClose");
    r->openMask = f.getInt("OpenMask");
    m_doors[f.getSectionName()] = std::move(r);
  }
}

void CConfig::readBackgrounds() {
  aOptionsFile f(path("background.ini").c_str());
  for (f.firstSection(); !f.isSectionsEnd(); f.nextSection()) m_backgrounds[f.getSectionName()] = f.getString("Image");
}

void CConfig::readPortals() {
  aOptionsFile f(path("portal.ini").c_str());
  for (f.firstSection(); !f.isSectionsEnd(); f.nextSection()) {
    auto r = std::make_unique<PortalConfig>();
    r->anim = f.getString("Anim");
    r->door = f.getString("Door");
    r->particle = f.getString("Particle");
    r->sound = f.getString("Sound");
    m_portals[f.getSectionName()] = std::move(r);
  }
}

void CConfig::readTilesets() {
  aOptionsFile f(path("tileset.ini").c_str());
  for (f.firstSection(); !f.isSectionsEnd(); f.nextSection()) {
    auto r = std::make_unique<TilesConfig>();
    r->particleDust = f.getString("ParticleDust");
    r->particleFrag = f.getString("ParticleFrag");
    // The image is copied into the record, so the tileset holds its own aImage; when the picture
    // is not found, the default one stays.
    if (aImage* image = findImage(f.getString("Image").c_str())) r->image = *image;
    const std::string sound = f.getString("RuinSound");
    if (aSoundManager* sounds = aSoundManager::getSingleton()) r->ruinSound = sounds->find(sound.c_str());
    r->fragRect = toRect(f.getString("FragRect"));
    // Numbers the text does not supply keep the 0 from the record's initialisers.
    int* h = r->horOverlay;
    int* v = r->verOverlay;
    std::sscanf(f.getString("HorOverlay").c_str(), "%d,%d,%d", &h[0], &h[1], &h[2]);
    std::sscanf(f.getString("VerOverlay").c_str(), "%d,%d,%d", &v[0], &v[1], &v[2]);
    for (f.firstKey(); !f.isKeysEnd(); f.nextKey()) {
      const std::string key = f.getKeyName();
      // The same section holds the named settings read above and the numbered rules; only keys
      // beginning with '#' are rules.
      if (key.empty() || key[0] != '#') continue;
      int n = 0, a = 0, b = 0, c = 0;
      std::sscanf(key.c_str(), "#%d", &n);
      std::sscanf(f.getKeyValue().c_str(), "%d,%d,%d", &a, &b, &c);
      // Four numbers go in for each rule, even when some could not be read, so the list length
      // stays a multiple of four. "#5 = 1,1010,0110" appends 5, 1, 1010, 110: %d reads decimal and
      // drops the leading zero.
      r->rules.insert(r->rules.end(), {n, a, b, c});
    }
    m_tilesets[f.getSectionName()] = std::move(r);
  }
}

void CConfig::readParticles() {
  aOptionsFile f(path("particles.ini").c_str());
  if (!f.findSection("Particles")) return;
  // One picture serves all the systems; each key's value is the rectangle that its system uses
  // from it.
  aImage* texture = findImage("Particles");
  for (f.firstKey(); !f.isKeysEnd(); f.nextKey()) {
    const std::string name = f.getKeyName();
    const Rect16 rect = toRect(f.getKeyValue());
    // The key is also the file name: "smoke" gives "gamedata:particles/smoke.psys" and is the name
    // GetParticleSys expects.
    auto system = std::make_unique<aParticleSystem>(("gamedata:particles/" + name + ".psys").c_str());
    system->setTexture(texture, &rect);
    m_particles[name] = std::move(system);
  }
}

void CConfig::readStory() {
  aOptionsFile f(path("story.ini").c_str());
  for (f.firstSection(); !f.isSectionsEnd(); f.nextSection()) {
    const std::string section = f.getSectionName();
    // Locations and pages go into vectors rather than maps, so they keep file order and repeated
    // sections add entries instead of replacing them.
    if (section == "Loc") {
      StoryLocation loc;
      loc.iconRect = toRect(f.getString("IconRect"));
      loc.bonus = f.getString("Bonus");
      loc.levelsNum = f.getInt("LevelsNum");
      loc.name = translate(f.getString("Name"));
      m_storyLocations.push_back(std::move(loc));
      continue;
    }
    int level = 0;
    // %i also takes octal and hexadecimal: "Level.10" is 10 but "Level.010" is 8. Text after the
    // number is ignored.
    if (std::sscanf(section.c_str(), "Level.%i", &level) != 1) {
      writeLog("CConfig. Story section [%s] is neither Loc nor Level.N, skipped", section.c_str());
      continue;
    }
    // Walking this section's own keys: a second section of the same name keeps its own pages.
    for (f.firstKey(); !f.isKeysEnd(); f.nextKey()) {
      StoryPage page;
      page.level = level;
      page.picture = f.getKeyName();
      // Each piece of the value is a string id and becomes one translated line; an empty value
      // gives a page with a picture and no lines.
      for (const std::string& token : splitList(f.getKeyValue())) page.lines.push_back(translate(token));
      m_storyPages.push_back(std::move(page));
    }
  }
}

// --- Difficulty-dependent files ---

void CConfig::readMain() {
  aOptionsFile f(path("main.ini").c_str());
  // The three helpers fetch text and convert it here, so an empty or non-numeric value ends up as
  // 0.
  auto text = [&f](const char* section, const char* key) { return f.getString(section, key); };
  auto integer = [&](const char* section, const char* key) { return toInt(text(section, key)); };
  auto real = [&](const char* section, const char* key) { return toFloat(text(section, key)); };
  MainSettings& m = m_main;

  // One key holds both multipliers, and it is chosen by difficulty: "BonusSpeedMul.Easy" on easy.
  // The other suffixed keys of this method work the same way, while plain keys hold for all
  // difficulties.
  std::sscanf(text("Hero", suffixed("BonusSpeedMul").c_str()).c_str(), "%f,%f", &m.hero.bonusSpeedMul[0],
              &m.hero.bonusSpeedMul[1]);
  m.hero.appearTurnNum = integer("Hero", "AppearTurnNum");
  m.hero.arrowRadius = integer("Hero", "ArrowRadius");
  m.hero.mouseDeathZone = integer("Hero", "MouseDeathZone");
  m.hero.arrowHideDelay = real("Hero", "ArrowHideDelay");
  m.hero.arrowFadeTime = real("Hero", "ArrowFadeTime");
  m.hero.appearTime = real("Hero", "AppearTime");
  m.hero.speed = real("Hero", suffixed("Speed").c_str());
  m.hero.growTime = real("Hero", "GrowTime");

  m.portal.enterDistance = real("Portal", "EnterDistance");
  m.spikes.killDistance = real("Spikes", "KillDistance");
  m.button.pushDistance = real("Button", "PushDistance");

  m.bonus.replayProbability = integer("Bonus", "ReplayProbability");
  m.bonus.fruitCollectScore = integer("Bonus", "FruitCollectScore");
  m.bonus.levelClearScore = static_cast<unsigned>(integer("Bonus", "LevelClearScore"));
  m.bonus.growTime = real("Bonus", "GrowTime");
  m.bonus.startEatDistance = real("Bonus", "StartEatDistance");
  m.bonus.pickDistance = real("Bonus", "PickDistance");
  m.bonus.freezeSpeed = real("Bonus", "FreezeSpeed");
  m.bonus.explosionSpeed = real("Bonus", "ExplosionSpeed");
  m.bonus.gasCellTime = real("Bonus", suffixed("GasCellTime").c_str());

  m.enemy.avoidBlinkCount = integer("Enemy", "AvoidBlinkCount");
  m.enemy.eatSoundCount = integer("Enemy", "EatSoundCount");
  m.enemy.gasSoundCount = integer("Enemy", "GasSoundCount");
  m.enemy.turnProbability = integer("Enemy", "TurnProbability");
  m.enemy.scorePerEnemy = integer("Enemy", "ScorePerEnemy");
  m.enemy.afterEscapeTime = real("Enemy", "AfterEscapeTime");
  m.enemy.killDistance = real("Enemy", "KillDistance");
  m.enemy.eyesSpeed = real("Enemy", "EyesSpeed");
  m.enemy.freezeBlinkAmplitude = real("Enemy", "FreezeBlinkAmplitude");
  m.enemy.freezeBlinkTime = real("Enemy", "FreezeBlinkTime");
  m.enemy.avoidBlinkTime = real("Enemy", "AvoidBlinkTime");

  m.status.livesPos = toPair(text("Status", "LivesPos"));
  m.status.storyBonusPos = toPair(text("Status", "StoryBonusPos"));
  m.status.livesImageRect = toRect(text("Status", "LivesImageRect"));
  m.status.scoreParams = toTextParams(text("Status", "ScoreParams"));
  m.status.levelParams = toTextParams(text("Status", "LevelParams"));
  int slots = integer("Status", "SlotNumber");
  // The count is bounded before the resize: a negative value converted to size_t would ask for an
  // enormous vector.
  if (slots < 0) {
    writeLog("CConfig. Negative SlotNumber (%d) taken as 0", slots);
    slots = 0;
  } else if (slots > kMaxSlots) {
    writeLog("CConfig. SlotNumber %d cut to %d", slots, kMaxSlots);
    slots = kMaxSlots;
  }
  m.status.slotNumber = slots;
  m.status.slotPos.resize(static_cast<std::size_t>(slots));
  // Keys count from 1 and the vector from 0, so SlotPos1 lands in slotPos[0]. The longest key,
  // "SlotPos1000", fits the buffer easily.
  for (int i = 1; i <= slots; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "SlotPos%i", i);
    m.status.slotPos[static_cast<std::size_t>(i - 1)] = toPair(text("Status", key));
  }
  m.status.livesMaxNum = integer("Status", "LivesMaxNum");
  m.status.livesStep = integer("Status", "LivesStep");
  m.status.wordScore = static_cast<unsigned>(integer("Status", "WordScore"));
  m.status.flitTime = real("Status", "FlitTime");
  m.status.flitPeakZoom = real("Status", "FlitPeakZoom");
  m.status.wordShowTime = real("Status", "WordShowTime");
  m.status.scoreString = text("Status", "ScoreString");
  m.status.scoreFont = text("Status", "ScoreFont");
  m.status.levelString = text("Status", "LevelString");
  m.status.levelFont = text("Status", "LevelFont");
  m.status.bonusWord = text("Status", "BonusWord");

  m.popupText.fontSize = real("PopupText", "FontSize");
  m.popupText.flowDistance = real("PopupText", "FlowDistance");
  m.popupText.flowTime = real("PopupText", "FlowTime");
  m.popupText.fadeTime = real("PopupText", "FadeTime");
  m.popupText.sinAmplitude = real("PopupText", "SinAmplitude");
  m.popupText.sinPeriodTime = real("PopupText", "SinPeriodTime");
  m.popupText.font = text("PopupText", "Font");
}

void CConfig::readSpikes() {
  aOptionsFile f(path("spikes.ini").c_str());
  for (f.firstSection(); !f.isSectionsEnd(); f.nextSection()) {
    auto r = std::make_unique<SpikesConfig>();
    r->anim = f.getString("Anim");
    // The times are read per difficulty, while Anim above is common to all of them.
    r->releaseTime = toFloat(f.getString(suffixed("ReleaseTime").c_str()));
    r->hideTime = toFloat(f.getString(suffixed("HideTime").c_str()));
    m_spikes[f.getSectionName()] = std::move(r);
  }
}

void CConfig::readButtons() {
  aOptionsFile f(path("button.ini").c_str());
  for (f.firstSection(); !f.isSectionsEnd(); f.nextSection()) {
    auto r = std::make_unique<ButtonConfig>();
    r->anim = f.getString("Anim");
    r->pushTime = toFloat(f.getString(suffixed("PushTime").c_str()));
    r->openMask = f.getInt("OpenMask");
    m_buttons[f.getSectionName()] = std::move(r);
  }
}

void CConfig::readEnemies() {
  struct Default {
    std::string name;
    float speedChangePerSec;
    int score;
  };
  // Enemies look here while the file is being walked, so a "#" section has to come before the
  // enemies that name it.
  std::vector<Default> defaults;  // lives only while this file is read
  const std::string speedKey = suffixed("SpeedChangePerSec");

  aOptionsFile f(path("enemy.ini").c_str());
  for (f.firstSection(); !f.isSectionsEnd(); f.nextSection()) {
    const std::string section = f.getSectionName();
    // "[#slow]" is kept as "slow", the name an enemy writes in its Default key. Such sections
    // never become enemies themselves.
    if (!section.empty() && section[0] == '#') {
      defaults.push_back({section.substr(1), toFloat(f.getString(speedKey.c_str())), f.getInt("Score")});
      continue;
    }
    auto r = std::make_unique<EnemyConfig>();
    r->body = f.getString("Body");
    r->coat1 = f.getString("Coat1");
    r->coat2 = f.getString("Coat2");
    const std::string def = f.getString("Default");
    bool found = false;
    // The first default of that name wins if there are several.
    for (const Default& d : defaults) {
      if (d.name == def) {
        r->speedChangePerSec = d.speedChangePerSec;
        r->score = d.score;
        found = true;
        break;
      }
    }
    // Also logged when the enemy has no Default of its own to name. The enemy is still stored,
    // with 0 for whatever its own keys do not set.
    if (!found) writeLog("CConfig. Enemy default \"%s\" not found", def.c_str());
    // Own keys are applied after the default so that they override it. Testing for the key rather
    // than the value lets an explicit 0 replace a non-zero default.
    if (f.hasKey(speedKey.c_str())) r->speedChangePerSec = toFloat(f.getString(speedKey.c_str()));
    if (f.hasKey("Score")) r->score = f.getInt("Score");
    m_enemies[section] = std::move(r);
  }
}

void CConfig::readBonuses() {
  const std::string actionKey = suffixed("ActionTime");
  aOptionsFile f(path("bonus.ini").c_str());
  for (f.firstSection(); !f.isSectionsEnd(); f.nextSection()) {
    const std::string section = f.getSectionName();
    const std::vector<std::string> sounds = splitList(f.getString("Sounds"));
    const Rect16 rect = toRect(f.getString("StaticRect"));

    // Every section but "a-z" describes a single bonus. "a-z" is a template that is expanded below
    // into one bonus, one animation and one offset per letter.
    if (section != "a-z") {
      auto r = std::make_unique<BonusConfig>();
      r->sounds = sounds;
      r->staticRect = rect;
      r->actionTime = f.hasKey(actionKey.c_str()) ? toFloat(f.getString(actionKey.c_str())) : 0.0f;
      r->anim = f.getString("Anim");
      r->particle = f.getString("Particle");
      r->type = f.getInt("Type");
      r->score = f.getInt("Score");
      m_bonuses[section] = std::move(r);
      continue;
    }

    const std::string letters = f.getString("Letters");
    int framesPerLetter = clampFrames(f.getInt("FramesPerLetter"), "FramesPerLetter", section);
    int fw = 0, fh = 0;
    std::sscanf(f.getString("FrameSize").c_str(), "%d,%d", &fw, &fh);
    const aVec2 offset = toPair(f.getString("Offset"));
    const float frameTime = toFloat(f.getString("FrameTime"));
    const int mode = f.getInt("AnimMode");
    const std::string particle = f.getString("Particle");
    const int score = f.getInt("Score");
    aImage* alphabet = findImage("Alphabet");

    const int n = static_cast<int>(letters.size());
    // Leaves before the divisions by n further down.
    if (n == 0) {
      writeLog("CConfig. Bonus [a-z] has no Letters");
      continue;
    }
    // A bad frame size costs the letters only their frames; the bonuses are still made, so
    // GetBonus and GetAnim find them.
    if (fw <= 0 || fh <= 0) {
      writeLog("CConfig. Bonus [a-z] FrameSize %d,%d: letters get no frames", fw, fh);
      framesPerLetter = 0;
    }
    // Whole frames per row of the picture; 0 when the picture is missing or narrower than one
    // frame. The next test then drops the frames, which keeps gridRect from dividing by zero.
    const int cols = fw > 0 && alphabet ? alphabet->width() / fw : 0;
    if (framesPerLetter > 0 && cols == 0) {
      writeLog("CConfig. Bonus [a-z] frame width %d does not fit the Alphabet picture: letters get no frames", fw);
      framesPerLetter = 0;
    }
    // Bounds the total over all letters, where clampFrames bounded a single one. With 26 letters
    // and 200 frames each, 5200 exceeds 4096, so each gets 4096 / 26 = 157.
    if (n * framesPerLetter > 4 * kMaxFrames) {
      const int cut = 4 * kMaxFrames / n;
      writeLog("CConfig. Bonus [a-z] FramesPerLetter %d for %d letters cut to %d", framesPerLetter, n, cut);
      framesPerLetter = cut;
    }
    // Integer division: a strip 265 wide shared by 26 letters gives 10 each, and the last 5 pixels
    // belong to no letter.
    const int letterWidth = rect.width / n;

    for (int i = 0; i < n; ++i) {
      // Setting bit 0x20 turns an ASCII capital into its small letter ('A' 0x41 to 'a' 0x61) and
      // leaves small letters alone. A letter listed twice, in either case, keeps only its later
      // bonus and animation.
      const char c = static_cast<char>(letters[static_cast<std::size_t>(i)] | 0x20);
      const std::string name(1, c);
      m_offsets[name] = offset;

      auto r = std::make_unique<BonusConfig>();
      r->sounds = sounds;
      r->anim = name;
      r->particle = particle;
      r->score = score;
      r->actionTime = 0;
      // The low byte is 3 and the letter sits above it: 'a' (97) gives 3 + 24832 = 24835. The cast
      // keeps a char above 127 from turning negative.
      r->type = 3 + 256 * static_cast<unsigned char>(c);
      r->staticRect = Rect16{static_cast<std::int16_t>(rect.x + i * letterWidth), rect.y,
                             static_cast<std::uint16_t>(letterWidth), rect.height};
      m_bonuses[name] = std::move(r);

      auto anim = std::make_unique<aAnim>();
      // The letters' frames follow one another in the picture, in the order of Letters: with 5
      // frames each, the third letter (i = 2) takes cells 10 to 14.
      for (int k = i * framesPerLetter; k < (i + 1) * framesPerLetter; ++k)
        anim->addFrame(1, alphabet, gridRect(k, cols, fw, fh));
      anim->setMode(mode);
      anim->setFrameTime(frameTime);
      m_anims[name] = std::move(anim);
    }
  }
}

void CConfig::readAnims() {
  const std::string suffix = DifficultySuffix(m_difficulty);
  // On easy, "Hero.Easy" is stored as "Hero"; on the other difficulties it keeps its full name and
  // does not disturb "Hero". If the file has both "Hero" and the current variant, the later key
  // wins. The last occurrence of the suffix is the one removed.
  auto nameOf = [&suffix](std::string key) {
    const std::size_t at = key.rfind(suffix);
    if (at != std::string::npos) key.erase(at, suffix.size());
    return key;
  };

  aOptionsFile f(path("anim.ini").c_str());
  for (f.firstSection(); !f.isSectionsEnd(); f.nextSection()) {
    const std::string section = f.getSectionName();
    const bool standard = section == "Standart", extended = section == "Extended", offsets = section == "Offset";
    if (!standard && !extended && !offsets) continue;

    for (f.firstKey(); !f.isKeysEnd(); f.nextKey()) {
      const std::string key = f.getKeyName();
      const std::string value = f.getKeyValue();
      // Offsets are stored under the key as written, with any difficulty suffix left on, and need
      // no picture.
      if (offsets) {
        m_offsets[key] = toPair(value);
        continue;
      }
      const std::string name = nameOf(key);
      // The picture is looked up by the shortened name, so the variants for different difficulties
      // share one picture when each is active.
      aImage* image = findImage(name.c_str());
      const int width = image ? image->width() : 0, height = image ? image->height() : 0;

      if (standard) {
        int columns = 0, rows = 0, frames = 0, mode = 0;
        float frameTime = 0;
        std::sscanf(value.c_str(), "%d,%d,%d,%f,%d", &columns, &rows, &frames, &frameTime, &mode);
        frames = clampFrames(frames, "frames", key);
        auto anim = std::make_unique<aAnim>();
        // columns is tested first because the cell size and the frame loop divide by it. Zero rows
        // or a missing picture add no frames and no log line here.
        if (columns <= 0 || rows < 0) {
          writeLog("CConfig. Animation \"%s\" has a grid of %d x %d: no frames", key.c_str(), columns, rows);
        } else if (rows > 0 && image) {
          const int fw = width / columns, fh = height / rows;
          // The loop ends at the count or at the last row, whichever comes first: 10 frames on a 4
          // x 2 grid give 8.
          for (int j = 0; j < frames && j / columns < rows; ++j) anim->addFrame(1, image, gridRect(j, columns, fw, fh));
        }
        anim->setFrameTime(frameTime);
        anim->setMode(mode);
        // Stored even without frames, so GetAnim returns an empty animation instead of null.
        m_anims[name] = std::move(anim);
        continue;
      }

      int columns = 0, rows = 0, turns = 0, walks = 0, walkMode = 0;
      float turnTime = 0, walkTime = 0;
      std::sscanf(value.c_str(), "%d,%d,%d,%f,%d,%f,%d", &columns, &rows, &turns, &turnTime, &walks, &walkTime,
                  &walkMode);
      turns = clampFrames(turns, "turn frames", key);
      walks = clampFrames(walks, "walk frames", key);
      // The counts go to 0 so that no frame is added, and the grid becomes 1 x 1 so that the cell
      // size below can still be divided out.
      if (columns <= 0 || rows <= 0) {
        writeLog("CConfig. Animation set \"%s\" has a grid of %d x %d: no frames", key.c_str(), columns, rows);
        turns = walks = 0;
        columns = rows = 1;
      }
      if (!image) turns = walks = 0;  // the registry has logged it; the set stays without frames
      const int fw = width / columns, fh = height / rows;
      // Each direction takes a run of walk frames followed by its turn frames. With 8 walks and 4
      // turns a block is 12 cells: block 2 (up) walks on cells 24 to 31 and turns on 32 to 35.
      const int block = walks + turns;
      auto frame = [&](AnimSet& set, int slot, int j) {
        set.Slot(slot).addFrame(1, image, gridRect(j, columns, fw, fh));
      };

      auto set = std::make_unique<AnimSet>();
      // k is the image block, in the order down, right, up, left. The turn frames of block k lead
      // to the next direction in that circle, and kSlotTable relies on this numbering.
      for (int k = 0; k < 4; ++k) {
        const int walkStart = k * block, turnStart = k * block + walks;
        // The circle closes: after block 3 (left) comes block 0 (down).
        const int nextTurnStart = ((k + 1) % 4) * block + walks;
        // Slot 3k is the walk, 3k + 1 the turn to the next direction, 3k + 2 the turn back, and 12
        // + k the about-turn. The about-turn has twice the frames at half the frame time, so it
        // lasts as long as a single turn: 8 frames at 0.05 against 4 at 0.1.
        struct {
          int slot;
          float time;
          int mode;
        } const slots[4] = {{3 * k, walkTime, walkMode},
                            {3 * k + 1, turnTime, 0},
                            {3 * k + 2, turnTime, 0},
                            {12 + k, turnTime * 0.5f, 0}};
        for (const auto& s : slots) {
          set->Slot(s.slot).clear();
          set->Slot(s.slot).setFrameTime(s.time);
          set->Slot(s.slot).setMode(s.mode);
        }
        for (int j = 0; j < walks; ++j) frame(*set, 3 * k, walkStart + j);
        for (int j = 0; j < turns; ++j) frame(*set, 3 * k + 1, turnStart + j);
        // The turn back reuses the same pictures in reverse: slot 1 goes from down to right, slot
        // 2 from right to down.
        for (int j = turns - 1; j >= 0; --j) frame(*set, 3 * k + 2, turnStart + j);
        // An about-turn joins two quarter turns, so this loop must come before the next one. For k
        // = 0 it plays down to right, then right to up, which is slot 12, the table's entry for
        // (3, 2).
        for (int j = 0; j < turns; ++j) frame(*set, 12 + k, turnStart + j);
        for (int j = 0; j < turns; ++j) frame(*set, 12 + k, nextTurnStart + j);
      }
      m_animSets[name] = std::move(set);
    }
  }
}
