#include "runner/run_autoplay.h"

#include <array>
#include <cmath>
#include <deque>

#include "game/actors/c_birthpoint.h"
#include "game/actors/c_bonus.h"
#include "game/actors/c_button.h"
#include "game/actors/c_enemy.h"
#include "game/actors/c_hero.h"
#include "game/actors/c_levelstatus.h"
#include "game/actors/c_spikes.h"
#include "game/flow/c_game.h"
#include "game/level/c_grid.h"
#include "game/world/c_level.h"
#include "tessel/base/a_keys.h"
#include "tessel/gui/a_gui.h"
#include "tessel/platform/null/a_nullinputdevices.h"

namespace {

constexpr int kArrows[4] = {DIK_LEFT, DIK_RIGHT, DIK_UP, DIK_DOWN};
constexpr int kDangerRadius = 2;      // cells around a hunting enemy the hero keeps out of
constexpr int kChaseRange = 8;        // fleeing enemies this close are chased
constexpr long kStuckFrames = 20;     // held this long without moving: the way is blocked
constexpr long kBlockedFrames = 600;  // ... and tried again after this

int neighbour(int cell, int dir) {
  const int c = cell_column(cell), r = cell_row(cell);
  switch (dir) {
    case Direction::Left:
      return c > 0 ? cell - 1 : -1;
    case Direction::Right:
      return c < kGridSize - 1 ? cell + 1 : -1;
    case Direction::Up:
      return r > 0 ? cell - kGridSize : -1;
    default:
      return r < kGridSize - 1 ? cell + kGridSize : -1;
  }
}

// Breadth-first distances from the start over passable cells not marked blocked.
struct Search {
  std::array<int, kCellCount> dist;
  std::array<int, kCellCount> firstDir;
};

void search(const CGrid& grid, int start, const std::array<bool, kCellCount>& avoid,
            const std::set<std::pair<int, int>>& blockedEdges, Search& s) {
  s.dist.fill(-1);
  s.firstDir.fill(-1);
  if (start < 0 || start >= kCellCount) return;
  std::deque<int> queue{start};
  s.dist[start] = 0;
  while (!queue.empty()) {
    const int c = queue.front();
    queue.pop_front();
    for (int d = 0; d < 4; ++d) {
      const int n = neighbour(c, d);
      if (n < 0 || s.dist[n] >= 0 || !grid.IsCellPassable(n) || avoid[n]) continue;
      if (blockedEdges.count({c, d})) continue;
      s.dist[n] = s.dist[c] + 1;
      s.firstDir[n] = c == start ? d : s.firstDir[c];
      queue.push_back(n);
    }
  }
}

// The cell the hero next decides in: its own until it passes the centre, then the one ahead.
int decisionCell(const CHero& hero) {
  const int cell = run_cellOf(hero);
  if (cell < 0 || cell >= kCellCount || !hero.IsMoving() || hero.IsCentred()) return cell;
  const float dx = hero.GetX() - cell_centreX(cell), dy = hero.GetY() - cell_centreY(cell);
  bool past = false;
  switch (hero.GetDirection()) {
    case Direction::Left:
      past = dx < 0;
      break;
    case Direction::Right:
      past = dx > 0;
      break;
    case Direction::Up:
      past = dy < 0;
      break;
    case Direction::Down:
      past = dy > 0;
      break;
    default:
      break;
  }
  if (!past) return cell;
  const int ahead = neighbour(cell, hero.GetDirection());
  return ahead >= 0 && hero.GetGrid()->IsCellPassable(ahead) ? ahead : cell;
}

}  // namespace

CAutoPlayer::CAutoPlayer(aNullInputDevices& devices, int difficulty, int level, const std::string& profile)
    : m_devices(devices), m_input(devices), m_difficulty(difficulty), m_level(level), m_profile(profile) {}

void CAutoPlayer::Release() {
  if (m_held >= 0) m_devices.setKey(static_cast<unsigned char>(m_held), false);
  m_held = -1;
}

int CAutoPlayer::Choose(const CLevel& level, const std::set<std::pair<int, int>>& blocked) {
  const CHero* hero = level.GetHero();
  const CGrid* grid = level.GetGrid();
  if (!hero || !grid) return -1;
  const int start = decisionCell(*hero);
  if (start < 0 || start >= kCellCount) return -1;
  const CLevelStatus* status = level.GetStatus();

  // Danger: cells near hunting enemies, their birth points, spikes that are not hidden.
  std::array<bool, kCellCount> danger{};
  std::array<bool, kCellCount> none{};
  std::vector<int> hunters;
  std::vector<int> prey;
  for (const CEnemy* e : level.GetEnemies()) {
    const int c = run_cellOf(*e);
    if (c < 0 || c >= kCellCount) continue;
    if (e->GetState() == CEnemy::Hunting) hunters.push_back(c);
    if (e->GetState() == CEnemy::Fleeing || e->GetState() == CEnemy::Frozen) prey.push_back(c);
  }
  Search s;
  for (int h : hunters) {
    search(*grid, h, none, {}, s);
    for (int c = 0; c < kCellCount; ++c)
      if (s.dist[c] >= 0 && s.dist[c] <= kDangerRadius) danger[c] = true;
  }
  for (const CBirthPoint* b : level.GetBirthPoints())
    if (b->GetCell() >= 0 && b->GetCell() < kCellCount) danger[b->GetCell()] = true;
  for (const CSpikes* sp : level.GetSpikes()) {
    const int c = run_cellOf(*sp);
    if (c >= 0 && c < kCellCount && !sp->IsHidden()) danger[c] = true;
  }
  danger[start] = false;

  // A bonus in the cell the hero decides in (its own before the centre, else the one ahead) is
  // taken by going on.
  if (hero->IsMoving() && !hero->IsCentred()) {
    const CBonus* b = level.GetBonusCell(start);
    if (b && b->IsPlaced()) return hero->GetDirection();
  }
  search(*grid, start, danger, blocked, s);
  const auto bestOf = [&](const std::vector<int>& targets, int within) {
    int best = -1;
    for (int t : targets)
      if (s.dist[t] > 0 && s.dist[t] <= within && (best < 0 || s.dist[t] < s.dist[best])) best = t;
    return best;
  };

  // While they flee, the enemies close by are worth chasing.
  if (status && status->FleeTimer() > 0) {
    const int t = bestOf(prey, kChaseRange);
    if (t >= 0) return s.firstDir[t];
  }
  std::vector<int> needed, extras;
  for (int c = 0; c < kCellCount; ++c) {
    const CBonus* b = level.GetBonusCell(c);
    if (!b || !b->IsPlaced()) continue;
    (b->GetType() == Bonus_Pellet || b->GetType() == Bonus_Story ? needed : extras).push_back(c);
  }
  // Effects and fruit a few steps away are taken on the way.
  // Behind a closed door: a button opens it for a while.
  std::vector<int> buttons;
  for (const CButton* b : level.GetButtons()) {
    const int c = run_cellOf(*b);
    if (c >= 0) buttons.push_back(c);
  }
  int t = bestOf(extras, 3);
  if (t < 0) t = bestOf(needed, kCellCount);
  if (t < 0) t = bestOf(buttons, kCellCount);
  if (t >= 0) return s.firstDir[t];

  // No safe way: the way through danger when nobody hunts right beside it, else away from them.
  const bool threatened = [&] {
    search(*grid, start, none, {}, s);
    for (int h : hunters)
      if (s.dist[h] >= 0 && s.dist[h] <= kDangerRadius) return true;
    return false;
  }();
  if (!threatened) {
    search(*grid, start, none, blocked, s);
    t = bestOf(needed, kCellCount);
    if (t < 0) t = bestOf(buttons, kCellCount);
    if (t >= 0) return s.firstDir[t];
    return -1;
  }
  int bestDir = -1, bestGap = -1;
  for (int d = 0; d < 4; ++d) {
    const int n = neighbour(start, d);
    if (n < 0 || !grid->IsCellPassable(n)) continue;
    search(*grid, n, none, {}, s);
    int gap = kCellCount;
    for (int h : hunters)
      if (s.dist[h] >= 0 && s.dist[h] < gap) gap = s.dist[h];
    if (gap > bestGap) {
      bestGap = gap;
      bestDir = d;
    }
  }
  return bestDir;
}

void CAutoPlayer::Steer(const CLevel& level) {
  const CHero* hero = level.GetHero();
  if (level.GetLevelNumber() != m_levelSeen) {
    m_levelSeen = level.GetLevelNumber();
    m_blocked.clear();
    m_blockedSince.clear();
    m_sameCell = 0;
  }
  if (!hero || hero->GetState() != CHero::Walking) {
    Release();
    return;
  }
  // Holding an arrow while the hero stands still: that way does not lead on from here (for a while).
  const int cell = run_cellOf(*hero);
  ++m_clock;
  for (auto it = m_blockedSince.begin(); it != m_blockedSince.end();) {
    if (m_clock - it->second > kBlockedFrames) {
      m_blocked.erase(it->first);
      it = m_blockedSince.erase(it);
    } else {
      ++it;
    }
  }
  const bool still = std::fabs(hero->GetX() - m_lastX) < 0.01f && std::fabs(hero->GetY() - m_lastY) < 0.01f;
  m_lastX = hero->GetX();
  m_lastY = hero->GetY();
  if (still && m_held >= 0) {
    if (++m_sameCell > kStuckFrames)
      for (int d = 0; d < 4; ++d)
        if (kArrows[d] == m_held) {
          m_blocked.insert({cell, d});
          m_blockedSince[{cell, d}] = m_clock;
          m_sameCell = 0;
        }
  } else {
    m_sameCell = 0;
  }
  const int dir = Choose(level, m_blocked);
  const int wanted = dir >= 0 ? kArrows[dir] : -1;
  if (wanted != m_held) {
    Release();
    if (wanted >= 0) m_devices.setKey(static_cast<unsigned char>(wanted), true);
    m_held = wanted;
  }
}

void CAutoPlayer::Menus(const RunView& view) {
  const CGame& game = *view.game;
  const std::string top = run_topWindowName(game);
  // A click at most every few frames, so that each lands on the window it was meant for.
  if (view.frames - m_lastClickFrame < 4) return;
  std::vector<RunOp> ops;
  const auto click = [&](const char* element) {
    const aGUI* w = game.GetTopWindow();
    const std::uint16_t index = w ? w->findElement(element) : kGuiNoIndex;
    if (!w || index >= w->elementCount() || w->element(index).visibility == 0) return;
    run_addClick(ops, element, 0, 0, 0, 0);
  };
  static const char* const kDifficulty[] = {"Easy", "Medium", "Hard"};
  if (top == "ProfileNew") {
    std::string error;
    run_addType(ops, m_profile, 0, error);
    run_addClick(ops, "Ok", 0, 0, 0, 0);
  } else if (top == "MainNew" || top == "MainContinue") {
    click("New");
  } else if (top == "NewGame") {
    click(kDifficulty[m_difficulty]);
    run_addClick(ops, "Ok", 0, 0, 0, 0);
  } else if (top == "Question") {
    click("Yes");
  } else if (top == "StoryPlay") {
    click("Skip");
  } else if (top == "LevelStart") {
    click("Start");
  } else if (top == "Hint" || top == "Score") {
    click("Ok");
  } else if (top == "LifeLosed" || top == "GameOver" || top == "Ingame") {
    click("Continue");
  } else if (top == "LevelComplete") {
    click("ContButton");
  } else if (top.empty() && game.GetState() == Playing && game.GetLevel() &&
             game.GetLevel()->GetLevelNumber() < m_level) {
    Release();
    run_addTap(ops, {DIK_LCONTROL, DIK_Q}, 1, 0);
  }
  if (!ops.empty()) {
    m_input.Add(ops);
    m_lastClickFrame = view.frames;
  }
}

void CAutoPlayer::Prepare(const RunView& view, bool menus) {
  if (!view.game) return;
  CRunInput::Effects effects;
  std::string error;
  if (!m_input.Empty()) {
    m_input.Advance(view, effects, error);  // a vanished element ends the gesture; it is tried anew
    if (!error.empty()) m_input.Clear();
    m_lastClickFrame = view.frames;
    return;
  }
  const CGame& game = *view.game;
  const CLevel* level = game.GetLevel();
  if (game.GetState() == Playing && !game.GetTopWindow() && level && (level->GetLevelNumber() >= m_level || !menus))
    Steer(*level);
  else
    Release();
  if (menus) {
    Menus(view);
    if (!m_input.Empty()) m_input.Advance(view, effects, error);
  }
}
