// The status panel of the level status: slots, lives, story count, the bonus word, the flights
// of collected items and the rising pop-up texts.
#include <cmath>

#include "game/actors/actor_util.h"
#include "game/actors/c_levelstatus.h"
#include "tessel/graphics/a_font.h"
#include "tessel/graphics/a_particlesystem.h"

namespace {
// Ages the moving parts of the status panel and draws it. CLevelStatus::Update calls
// UpdatePopupsAndFlights before the effect timers count down and UpdateSlotsAndShown after it.
// Draw then reads the results and leaves the counters alone. It shows livesShown, lettersShown and
// storyCountShown instead of the real values, so an item appears in its place only when its flight
// is over.
constexpr float kPi = 3.14159265358979f;

std::uint8_t channel(float v) { return actor_opacityByte(v); }
}  // namespace

// Counts up in proportion to age: a value of 200 with a flow time of 1 shows 50 at age 0.25 and
// stays at 200 from age 1. The product is a double because a float cannot hold every int exactly.
int CLevelStatus::PopupShownValue(const Popup& p, float flowTime) {
  if (flowTime <= 0) return p.value;
  const double counted = std::trunc(double(p.value) * p.age / flowTime);
  return counted < p.value ? static_cast<int>(counted) : p.value;
}

// Makes the icon blink during the last 2 seconds, changing every 0.2 s: 1.9 gives 9 and hides it,
// 1.7 gives 8 and shows it. Testing the range first keeps large values away from the cast to int.
bool CLevelStatus::SlotIconHidden(float remaining) {
  const float r = remaining * 5.0f;
  if (!(r < 10.0f)) return false;
  const int n = static_cast<int>(r);
  return (n % 2) == 1;
}

void CLevelStatus::UpdatePopupsAndFlights(float dt) {
  const MainSettings& m = actor_main();
  const PopupTextParams& pt = m.popupText;
  for (std::size_t i = 0; i < m_popups.size();) {
    Popup& p = m_popups[i];
    p.age += dt;
    // Without a fade time a pop-up ends with its flow.
    const float a = pt.fadeTime > 0 ? (pt.flowTime + pt.fadeTime - p.age) / pt.fadeTime
                                    : (p.age < pt.flowTime ? 1.0f : 0.0f);
    if (a <= 0) {
      // The next element moves into index i, so i must not advance after an erase.
      m_popups.erase(m_popups.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    p.a = a < 1 ? a : 1;
    // The climb covers flowDistance in one flow time and goes on at the same speed during the
    // fade.
    if (pt.flowTime > 0) p.y -= dt * pt.flowDistance / pt.flowTime;
    ++i;
  }
  for (std::size_t i = 0; i < m_flights.size();) {
    Flight& f = m_flights[i];
    f.time += dt;
    if (f.time > m.status.flitTime) {
      if (m_bonusFix) m_bonusFix->startAt(f.targetX, f.targetY);
      m_flights.erase(m_flights.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
}

// A slot's remaining time is separate from the effect timer until its flight lands, then it takes
// over the timer's value. When the timer reaches 0 the slot is emptied, even in mid-flight.
void CLevelStatus::UpdateSlotsAndShown(float dt) {
  for (Slot& s : m_slots) {
    if (s.type == Bonus_EmptySlot) continue;
    const float timer = m_types[s.type].timer;
    if (timer != 0) {
      // Counted down before the landing is handled, since the timer copied there has already lost
      // this dt in Update.
      s.remaining -= dt;
      if (s.remaining < 0) s.remaining = 0;
      if (s.flightTime > 0) {
        s.flightTime -= dt;
        if (s.flightTime <= 0) {
          s.remaining = timer;
          s.flightTime = 0;
        }
      }
    } else {
      s = Slot();
    }
  }
  // The flight times may run below 0, as only their sign matters. With no flight under way,
  // changes to lives, letters or storyCount made elsewhere show after the next update.
  m_lifeFlightTime -= dt;
  if (m_lifeFlightTime <= 0) livesShown = lives;
  m_storyFlightTime -= dt;
  if (m_storyFlightTime <= 0) storyCountShown = storyCount;
  m_letterFlightTime -= dt;
  if (m_letterFlightTime <= 0) lettersShown = letters;
  m_wordShowTime -= dt;
  if (m_wordShowTime < 0) m_wordShowTime = 0;
}

// Whole coordinates keep the image on pixel bounds: a width of 33 centred on 100 starts at 83.
void CLevelStatus::DrawAtlasCentred(const Rect16& rect, float cx, float cy) const {
  const float x = std::trunc(cx - static_cast<float>(rect.width) / 2.0f);
  const float y = std::trunc(cy - static_cast<float>(rect.height) / 2.0f);
  m_atlas.draw(x, y, rect);
}

// The order sets what covers what: wave particles and the bonus word lie under the panel, flights
// pass over the icons and pop-ups come last.
void CLevelStatus::Draw() {
  const MainSettings& m = actor_main();
  const MainSettings::Status& st = m.status;

  if (m_explosionSys) m_explosionSys->draw();
  if (m_freezeSys) m_freezeSys->draw();

  if (m_wordShowTime > 0 && !m_letterAnims.empty()) {
    const int n = static_cast<int>(m_letterAnims.size());
    const int w = m_letterAnims[0].frameWidth();
    float x = static_cast<float>((600 - w * n) / 2 + 200);
    for (int i = 0; i < n; ++i) {
      const std::uint32_t colour = (lettersShown & (1 << i)) ? 0xFFFFFFFFu : 0xFF000000u;
      m_letterAnims[static_cast<std::size_t>(i)].draw(x, 15.0f, colour);
      x += static_cast<float>(m_letterAnims[static_cast<std::size_t>(i)].frameWidth());
    }
  }

  m_panel.drawWhole(0, 0);

  if (m_scoreFont) {
    m_scoreFont->setScale(st.scoreParams.scale);
    m_scoreFont->setColour(st.scoreParams.colour);
    m_scoreFont->print(st.scoreParams.x, st.scoreParams.y, actor_formatInt(st.scoreString, score).c_str(),
                       static_cast<int>(st.scoreParams.align));
  }
  if (m_levelFont) {
    m_levelFont->setScale(st.levelParams.scale);
    m_levelFont->setColour(st.levelParams.colour);
    m_levelFont->print(st.levelParams.x, st.levelParams.y, actor_formatInt(st.levelString, m_levelNumber).c_str(),
                       static_cast<int>(st.levelParams.align));
  }

  for (int k = 0; k < livesShown; ++k) {
    const aVec2 place = LifePlace(k);
    DrawAtlasCentred(st.livesImageRect, place.x, place.y);
  }

  DrawAtlasCentred(storyIconRect, st.storyBonusPos.x, st.storyBonusPos.y);
  if (m_levelFont) {
    m_levelFont->setScale(0.5f);
    m_levelFont->setColour(0xFFFFFFFFu);
    m_levelFont->print(st.storyBonusPos.x + 14.0f, st.storyBonusPos.y + 14.0f,
                       actor_formatInt("%i", storyCountShown).c_str(), 0);
  }

  for (std::size_t i = 0; i < m_slots.size() && i < st.slotPos.size(); ++i) {
    const Slot& s = m_slots[i];
    // A remaining time of 0 also means that a new icon is still flying, so it is not drawn in its
    // slot yet.
    if (s.type == Bonus_EmptySlot || s.remaining <= 0 || SlotIconHidden(s.remaining)) continue;
    DrawAtlasCentred(s.rect, st.slotPos[i].x, st.slotPos[i].y);
  }

  for (const Flight& f : m_flights) {
    const float p = st.flitTime > 0 ? f.time / st.flitTime : 1.0f;
    // The zoom is 1 at both ends and greatest halfway: a peak of 2 gives 2 at p = 0.5.
    const float z = (st.flitPeakZoom - 1.0f) * std::sin(p * kPi) + 1.0f;
    const float cx = f.startX + (f.targetX - f.startX) * p;
    const float cy = f.startY + (f.targetY - f.startY) * p;
    const aVec2 scale{z, z};
    const aVec2 centre{static_cast<float>(f.rect.width) / 2.0f, static_cast<float>(f.rect.height) / 2.0f};
    // Taking off the scaled half size keeps the item's centre on the path while it grows. It makes
    // one full turn on the way.
    m_atlas.draw(cx - z * centre.x, cy - z * centre.y, f.rect, 0xFFFFFFFFu, &scale, p * 2.0f * kPi, &centre);
  }

  if (m_bonusFix) m_bonusFix->draw();

  if (m_popupFont) {
    const PopupTextParams& pt = m.popupText;
    for (const Popup& p : m_popups) {
      const std::uint32_t colour = (std::uint32_t(channel(p.a)) << 24) | (std::uint32_t(channel(p.r)) << 16) |
                                   (std::uint32_t(channel(p.g)) << 8) | std::uint32_t(channel(p.b));
      m_popupFont->setScale(pt.fontSize);
      m_popupFont->setColour(colour);
      // With a period of 2 and phase 0, age 0.5 gives the full amplitude to the right; a phase of
      // pi gives it to the left.
      const float x =
          p.x + pt.sinAmplitude * std::sin((pt.sinPeriodTime > 0 ? p.age / pt.sinPeriodTime : 0.0f) * 2.0f * kPi +
                                           p.phase);
      m_popupFont->print(x, p.y, actor_formatInt(p.text, PopupShownValue(p, pt.flowTime)).c_str(),
                         aFont_Center | aFont_Middle);
    }
  }
}
