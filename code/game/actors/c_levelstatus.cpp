// The level status: counting, effects, score and the events of enemies and bonuses.
#include "game/actors/c_levelstatus.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "game/actors/actor_util.h"
#include "tessel/audio/a_sound.h"
#include "tessel/files/a_localeserver.h"
#include "tessel/graphics/a_font.h"
#include "tessel/graphics/a_particlesystem.h"
#include "tessel/gui/a_gui.h"

namespace {
// Letter masks are int bit masks.
constexpr std::size_t kMaxWordLetters = 31;

// The cut to 31 letters keeps a full mask inside a positive int: (1u << 31) - 1 is 0x7FFFFFFF. The
// constructor and Collect both take the word from here, so an index means the same letter in
// m_letterAnims and in the letters mask.
std::string bonusWord() {
  std::string w = actor_main().status.bonusWord;
  if (w.size() > kMaxWordLetters) w.resize(kMaxWordLetters);
  return w;
}

aParticleSystem* particles(const char* name) {
  CConfig* c = actor_config();
  return c ? c->GetParticleSys(name) : nullptr;
}

aFont* namedFont(const std::string& name) { return name.empty() ? nullptr : aGUI::getFont(name.c_str()); }
}  // namespace

CLevelStatus::CLevelStatus(int levelNumber) : m_levelNumber(levelNumber) {
  const MainSettings& m = actor_main();
  char name[64];
  for (int i = 1; i <= m.enemy.eatSoundCount; ++i) {
    std::snprintf(name, sizeof name, "EnemyDeathEat%i", i);
    m_eatSounds.push_back(actor_findSound(name));
  }
  for (int i = 1; i <= m.enemy.gasSoundCount; ++i) {
    std::snprintf(name, sizeof name, "EnemyDeathGas%i", i);
    m_gasSounds.push_back(actor_findSound(name));
  }
  m_extraLifeSound = actor_findSound("ExtraLife");
  m_bonusFix = particles("BonusFix");
  m_freezeSys = particles("Freeze");
  m_explosionSys = particles("Explosion");

  m_panel = actor_findImage("Status");
  m_atlas = actor_findImage("StatusBonus");
  const std::string word = bonusWord();
  CConfig* c = actor_config();
  for (char ch : word) {
    const char lower[2] = {static_cast<char>(std::tolower(static_cast<unsigned char>(ch))), 0};
    aAnim* a = c ? c->GetAnim(lower) : nullptr;
    // A letter without an animation still gets an empty entry, because the index here must stay
    // equal to the letter's bit in letters.
    m_letterAnims.push_back(a ? *a : aAnim());
  }
  m_scoreFont = namedFont(m.status.scoreFont);
  m_levelFont = namedFont(m.status.levelFont);
  m_popupFont = namedFont(m.popupText.font);
  m_slots.resize(static_cast<std::size_t>(m.status.slotNumber > 0 ? m.status.slotNumber : 0));
}

CLevelStatus::~CLevelStatus() = default;

// Bonuses have to be registered before Reset, which copies the fruit total from these counts. A
// null bonus or a type out of range is not counted.
void CLevelStatus::RegisterBonus(const CBonus* bonus) {
  if (!bonus) return;
  const int t = bonus->GetType();
  if (t >= 0 && t < Bonus_TypeCount) ++m_types[t].placed;
}

// Ends effects, flights and pop-ups but keeps the score, the letters and the placed and collected
// counts. The wave radii can stay as they are, since a timer of 0 already makes ExplosionReaches
// and FreezeReaches answer false.
void CLevelStatus::Reset() {
  for (TypeRecord& r : m_types) {
    r.started = false;
    r.timer = 0;
  }
  m_fruitPlaced = m_types[Bonus_Fruit].placed;
  for (Slot& s : m_slots) s = Slot();
  m_flights.clear();
  m_popups.clear();
  m_lifeFlightTime = m_storyFlightTime = m_letterFlightTime = 0;
  livesShown = lives;
  storyCountShown = storyCount;
  m_speedMul = 1.0f;
  m_scoreMul = 1;
  m_wordShowTime = 0;
  m_eatIndex = m_gasIndex = 0;
  for (aParticleSystem* p : {m_bonusFix, m_freezeSys, m_explosionSys})
    if (p) p->reset();
}

// With >= a level that has neither pellets nor story bonuses counts as cleared from the start.
bool CLevelStatus::LevelCleared() const {
  return m_types[Bonus_Pellet].collected >= m_types[Bonus_Pellet].placed &&
         m_types[Bonus_Story].collected >= m_types[Bonus_Story].placed;
}

// Centre of letter i when the word is centred in a 600 wide field starting at x 200, with the
// first letter's size used for the whole word. For 5 letters of 40 by 40, letter 1 gets x = 20 +
// 200 + 40 + 200 = 460 and y = 20 + 15 = 35.
aVec2 CLevelStatus::LetterTarget(int i) const {
  const int n = static_cast<int>(m_letterAnims.size());
  const int w = n ? m_letterAnims[0].frameWidth() : 0;
  const int h = n ? m_letterAnims[0].frameHeight() : 0;
  return aVec2{static_cast<float>(w / 2 + (600 - n * w) / 2 + i * w + 200), static_cast<float>(h / 2 + 15)};
}

aVec2 CLevelStatus::LifePlace(int k) const {
  const MainSettings& m = actor_main();
  return aVec2{m.status.livesPos.x + static_cast<float>(k * m.status.livesStep), m.status.livesPos.y};
}

void CLevelStatus::AddFlight(float sx, float sy, float tx, float ty, const Rect16& rect) {
  Flight f;
  f.startX = sx;
  f.startY = sy;
  f.targetX = tx;
  f.targetY = ty;
  f.rect = rect;
  m_flights.push_back(f);
}

// Splits 0xAARRGGBB into floats from 0 to 1, so 0xFFFFFF00 gives 1, 1, 1 and 0 for a, r, g and b.
// The alpha lasts only until UpdatePopupsAndFlights replaces it with the fade.
void CLevelStatus::AddPopup(const char* text, float x, float y, float phase, std::uint32_t colour, int value) {
  Popup p;
  p.text = text ? text : "";
  p.phase = phase;
  p.x = x;
  p.y = y;
  p.a = static_cast<float>((colour >> 24) & 0xFF) / 255.0f;
  p.r = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
  p.g = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
  p.b = static_cast<float>(colour & 0xFF) / 255.0f;
  p.value = value;
  m_popups.push_back(p);
}

// Real counters change here at once, while the shown ones are held back until the flight has
// landed; UpdateSlotsAndShown then brings them level. A bonus without a configuration has no
// effect and is not counted.
void CLevelStatus::Collect(const CBonus* bonus) {
  if (!bonus || !bonus->GetConfig()) return;
  const BonusConfig& cfg = *bonus->GetConfig();
  const MainSettings& m = actor_main();
  const int t = bonus->GetType();
  const int a = bonus->GetArgument();
  if (t < 0 || t >= Bonus_TypeCount) return;
  const float bx = bonus->GetX(), by = bonus->GetY();
  // Flights and particles use screen x, 200 to the right of the bonus's own x. The wave centres
  // below keep the unshifted position.
  const float sx = bx + 200.0f, sy = by;

  TypeRecord& rec = m_types[t];
  // The time is overwritten, not added to, so a second pickup restarts the effect. The started
  // flag lasts until the next Update clears it.
  rec.timer = cfg.actionTime;
  rec.started = true;
  ++rec.collected;

  int extraScore = 0;
  switch (t) {
    case Bonus_Story:
      AddFlight(sx, sy, m.status.storyBonusPos.x, m.status.storyBonusPos.y, cfg.staticRect);
      m_storyFlightTime = m.status.flitTime;
      ++storyCount;
      break;
    case Bonus_Letter: {
      const std::string word = bonusWord();
      const int n = static_cast<int>(word.size());
      const int all = n ? static_cast<int>((1u << n) - 1u) : 0;
      // A completed word stays lit until the next letter bonus, which clears it here and begins a
      // new one. For 5 letters the full mask is 31.
      if (n == 0 || (letters & all) == all) {
        letters = 0;
        lettersShown = 0;
      }
      for (int i = 0; i < n; ++i) {
        const int bit = 1 << i;
        // The argument is compared as a lower-case character code. Skipping held bits lets a
        // repeated letter fill its next place: in "noon" the first n sets bit 0 and the second bit
        // 3. The break below limits a pickup to one place.
        if (std::tolower(static_cast<unsigned char>(word[i])) != a || (letters & bit)) continue;
        const aVec2 target = LetterTarget(i);
        AddFlight(sx, sy, target.x, target.y, cfg.staticRect);
        m_letterFlightTime = m.status.flitTime;
        // Copied before the new bit is set, so the letter stays dark in the panel until its flight
        // ends.
        lettersShown = letters;
        letters |= bit;
        break;
      }
      if (n > 0 && (letters & all) == all) {
        actor_play(m_extraLifeSound);
        if (m_bonusFix) {
          // Taken before lives is raised, so it is the first free place, where the new life will
          // appear.
          const aVec2 place = LifePlace(lives);
          m_bonusFix->startAt(place.x, place.y);
        }
        const std::string ok = aLocaleServer::getSingleton() ? aLocaleServer::getSingleton()->getString("STR_WORD_OK")
                                                             : std::string();
        const float fontHeight = m_popupFont ? static_cast<float>(m_popupFont->getHeight()) : 0.0f;
        // Placed one scaled font height above the score pop-up. The phase of pi makes the two sway
        // in opposite directions.
        AddPopup(ok.c_str(), sx, sy - fontHeight * m.popupText.fontSize, 3.14159265f, 0xFFFF0000u, 0);
        extraScore += static_cast<int>(m.status.wordScore);
        ++lives;
        livesShown = lives;
      }
      m_wordShowTime = m.status.wordShowTime;
      break;
    }
    case Bonus_Life:
      // At the maximum there is no flight and no life, but the pickup still counts and its score
      // is added below.
      if (lives < m.status.livesMaxNum) {
        const aVec2 place = LifePlace(lives);
        AddFlight(sx, sy, place.x, place.y, cfg.staticRect);
        livesShown = lives;
        m_lifeFlightTime = m.status.flitTime;
        ++lives;
      }
      break;
    case Bonus_Explosion:
      m_explosionX = bx;
      m_explosionY = by;
      m_explosionR = 0;
      if (m_explosionSys) {
        m_explosionSys->stop();
        m_explosionSys->startAt(sx, sy);
      }
      break;
    case Bonus_Freeze:
      m_freezeX = bx;
      m_freezeY = by;
      m_freezeR = 0;
      if (m_freezeSys) {
        m_freezeSys->stop();
        m_freezeSys->startAt(sx, sy);
      }
      break;
    case Bonus_Speed:
      // Only the two configured multipliers exist.
      if (a == 0 || a == 1) m_speedMul = m.hero.bonusSpeedMul[a];
      break;
    case Bonus_ScoreMul:
      // Set before AddScore runs, so the bonus's own score is multiplied too: 100 points with an
      // argument of 2 give 200.
      m_scoreMul = a;
      break;
    default:
      break;
  }

  const aVec2 pos{bx, by};
  AddScore(cfg.score + extraScore, t == Bonus_Pellet ? nullptr : &pos, 0xFFFFFF00u);

  if (t == Bonus_Flee || t == Bonus_Gas || t == Bonus_Freeze || t == Bonus_Ruin || t == Bonus_Speed ||
      t == Bonus_ScoreMul) {
    // A slot already showing this type is reused, so an effect does not appear twice; otherwise
    // the first empty slot is taken. With no slot free the effect still works, only without an
    // icon.
    int chosen = -1;
    for (int i = static_cast<int>(m_slots.size()) - 1; i >= 0; --i)
      if (m_slots[i].type == t) {
        chosen = i;
        break;
      }
    if (chosen < 0)
      for (std::size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].type == Bonus_EmptySlot) {
          chosen = static_cast<int>(i);
          break;
        }
    // The number of slots and the list of positions are separate settings, so a slot may have no
    // position.
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < m.status.slotPos.size()) {
      const aVec2 place = m.status.slotPos[chosen];
      AddFlight(sx, sy, place.x, place.y, cfg.staticRect);
      Slot& s = m_slots[chosen];
      s.type = t;
      s.rect = cfg.staticRect;
      s.flightTime = m.status.flitTime;
    }
  }
}

void CLevelStatus::AddScore(int points, const aVec2* pos, std::uint32_t colour) {
  // Held to the int range: scores and multipliers come from data files.
  auto clampInt = [](long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  // Multiplied as long long, so the product cannot overflow before it is clamped.
  const int gained = clampInt(static_cast<long long>(points) * m_scoreMul);
  score = clampInt(static_cast<long long>(score) + gained);
  if (points != 0 && pos) AddPopup("+%i", pos->x + 200.0f, pos->y, 0.0f, colour, gained);
}

// Plays the sounds of a kind in turn: with three sounds the index runs 0, 1, 2, 0. The checks for
// an empty list also keep the modulo from dividing by zero. Kind 0 plays nothing here.
void CLevelStatus::EnemyDeath(int kind, float x, float y, int points) {
  if (kind == 1 && !m_eatSounds.empty()) {
    actor_play(m_eatSounds[static_cast<std::size_t>(m_eatIndex)]);
    m_eatIndex = (m_eatIndex + 1) % static_cast<int>(m_eatSounds.size());
  } else if (kind == 2 && !m_gasSounds.empty()) {
    actor_play(m_gasSounds[static_cast<std::size_t>(m_gasIndex)]);
    m_gasIndex = (m_gasIndex + 1) % static_cast<int>(m_gasSounds.size());
  }
  ++m_enemiesKilled;
  const aVec2 pos{x, y};
  AddScore(points, &pos, 0xFFFFFF00u);
}

// Compares squared distances, which saves a square root; a point exactly on the edge is reached.
// The radius goes on growing after the effect, so the timer has to be tested first.
bool CLevelStatus::ExplosionReaches(float x, float y) const {
  if (m_types[Bonus_Explosion].timer <= 0) return false;
  const float dx = x - m_explosionX, dy = y - m_explosionY;
  return dy * dy + dx * dx <= m_explosionR * m_explosionR;
}

bool CLevelStatus::FreezeReaches(float x, float y) const {
  if (m_types[Bonus_Freeze].timer <= 0) return false;
  const float dx = x - m_freezeX, dy = y - m_freezeY;
  return dy * dy + dx * dx <= m_freezeR * m_freezeR;
}

void CLevelStatus::Update(float dt) {
  const MainSettings& m = actor_main();
  for (aParticleSystem* p : {m_bonusFix, m_freezeSys, m_explosionSys})
    if (p) p->update(dt);
  m_levelTime += dt;
  m_fruitCollected = m_types[Bonus_Fruit].collected;
  UpdatePopupsAndFlights(dt);

  m_allCollected = true;
  for (TypeRecord& r : m_types) {
    // Code that reacts to a started flag has to read it between Collect and this line.
    r.started = false;
    r.timer -= dt;
    // The clamp to exactly 0 is what the == 0 tests below and the slot update rely on.
    if (r.timer < 0) r.timer = 0;
    if (r.collected < r.placed) m_allCollected = false;
  }
  if (m_types[Bonus_Speed].timer == 0) m_speedMul = 1.0f;
  if (m_types[Bonus_ScoreMul].timer == 0) m_scoreMul = 1;

  // Runs after the timers have counted down, so a slot empties in the same update in which its
  // effect ends.
  UpdateSlotsAndShown(dt);

  m_explosionR += dt * m.bonus.explosionSpeed;
  m_freezeR += dt * m.bonus.freezeSpeed;
}
