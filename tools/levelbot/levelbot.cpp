// levelbot: a rough autoplayer that plays every level of the three sets with several seeds and
// prints, per set, the share of seeds that clear each level: a difficulty curve for the level
// designer, not a test. It plays the levels as the game builds them (CLevel over the built
// data), with three lives per try, as a game would.
//
//   LEVELBOT_TRACE=1 in the environment prints the hero every five seconds of play.
//   levelbot --data DIR [--seeds N] [--minutes M] [--care STEPS] [--lag SECONDS] [--set easy|medium|hard] [--level K]
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "game/actors/c_bonus.h"
#include "game/actors/c_button.h"
#include "game/actors/c_door.h"
#include "game/actors/c_enemy.h"
#include "game/actors/c_hero.h"
#include "game/actors/c_levelstatus.h"
#include "game/actors/c_spikes.h"
#include "game/actors/game_random.h"
#include "game/config/c_config.h"
#include "game/flow/c_gamedriver.h"
#include "game/level/c_grid.h"
#include "game/world/c_level.h"
#include "tessel/platform/a_platform.h"
#include "tessel/platform/null/a_nullplatform.h"
#include "tessel/shell/a_random.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
const int kStep[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};  // Left, Right, Up, Down as dx, dy
const int kFlag[4] = {Input_Left, Input_Right, Input_Up, Input_Down};
// How many steps around a hunting critter the player keeps clear of (--care).
int g_reach = 1;
// How late the player sees where the critters are, in frames (--lag seconds).
int g_lagFrames = 15;

int neighbour(int cell, int dir) {
  const int x = cell % kGridSize + kStep[dir][0], y = cell / kGridSize + kStep[dir][1];
  if (x < 0 || y < 0 || x >= kGridSize || y >= kGridSize) return -1;
  return y * kGridSize + x;
}

int cellAt(float x, float y) {
  const int cx = static_cast<int>(x) / kCellPixels, cy = static_cast<int>(y) / kCellPixels;
  if (cx < 0 || cy < 0 || cx >= kGridSize || cy >= kGridSize) return -1;
  return cy * kGridSize + cx;
}

bool dangerous(const CEnemy* e) {
  const int s = e->GetState();
  return (s == CEnemy::Hunting && !e->IsGray()) || s == CEnemy::Waiting;
}

// One frame's choice: walk towards the nearest thing worth having on a path that keeps clear
// of hunting critters and of spikes that are out; when cornered, step away from the nearest.
int choose(CLevel& level, int& last, const std::vector<int>& seen) {
  CHero* hero = level.GetHero();
  const CGrid* grid = level.GetGrid();
  const int from = cellAt(hero->GetX(), hero->GetY());
  if (from < 0) return 0;
  // Between cells the walk goes on: a choice made off the centre would flip at the boundary.
  const bool centred = std::fabs(hero->GetX() - cell_centreX(from)) <= 3.5f &&
                       std::fabs(hero->GetY() - cell_centreY(from)) <= 3.5f;
  if (!centred && last != 0) return last;

  std::vector<int> danger(kCellCount, 0);
  std::vector<int> enemyCells;
  const std::vector<CEnemy*>& enemies = level.GetEnemies();
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    CEnemy* e = enemies[i];
    // Where the player saw the critter a moment ago (the reaction lag).
    const int c = i < seen.size() ? seen[i] : cellAt(e->GetX(), e->GetY());
    if (c < 0) continue;
    if (!dangerous(e)) continue;
    if (e->GetState() == CEnemy::Waiting) {
      danger[c] = 1;
      continue;
    }
    enemyCells.push_back(c);
    // Cells within g_reach steps of a hunter are out of bounds.
    std::vector<int> ring{c};
    danger[c] = 1;
    for (int d = 0; d < g_reach; ++d) {
      std::vector<int> next;
      for (int r : ring)
        for (int k = 0; k < 4; ++k) {
          const int n = neighbour(r, k);
          if (n >= 0 && grid->IsCellPassable(n) && !danger[n]) {
            danger[n] = 1;
            next.push_back(n);
          }
        }
      ring = next;
    }
  }
  for (CSpikes* s : level.GetSpikes())
    if (!s->IsHidden()) danger[s->CellIndex()] = 1;

  std::vector<int> target(kCellCount, 0);
  bool any = false;
  for (int c = 0; c < kCellCount; ++c) {
    const CBonus* b = level.GetBonusCell(c);
    if (b && b->IsPlaced()) {
      target[c] = 1;
      any = true;
    }
  }
  for (CEnemy* e : level.GetEnemies())
    if (e->GetState() == CEnemy::Fleeing) {
      const int c = cellAt(e->GetX(), e->GetY());
      if (c >= 0) target[c] = 1;
    }
  // A closed door in the way: the buttons become worth a visit too.
  for (CButton* b : level.GetButtons())
    if (!b->IsPressed()) target[b->CellIndex()] = 1;
  if (!any) return 0;

  std::vector<int> first(kCellCount, -1);
  std::queue<int> queue;
  first[from] = 4;
  queue.push(from);
  while (!queue.empty()) {
    const int c = queue.front();
    queue.pop();
    if (c != from && target[c]) return kFlag[first[c]];
    for (int k = 0; k < 4; ++k) {
      const int n = neighbour(c, k);
      if (n < 0 || first[n] != -1 || !grid->IsCellPassable(n) || danger[n]) continue;
      first[n] = c == from ? k : first[c];
      queue.push(n);
    }
  }
  // Nothing reachable safely: the open neighbour farthest from the nearest hunter.
  int best = -1;
  float bestDistance = -1;
  for (int k = 0; k < 4; ++k) {
    const int n = neighbour(from, k);
    if (n < 0 || !grid->IsCellPassable(n)) continue;
    float nearest = 1e9f;
    for (int e : enemyCells)
      nearest = std::fmin(nearest, std::hypot(float(e % kGridSize - n % kGridSize), float(e / kGridSize - n / kGridSize)));
    if (nearest > bestDistance) {
      bestDistance = nearest;
      best = k;
    }
  }
  return best < 0 ? 0 : kFlag[best];
}

// Plays one try of a level: true when it is cleared before the lives or the time run out.
bool play(int number, int difficulty, int seed, float seconds) {
  SetGameTimeSource([seed] { return static_cast<std::uint32_t>(seed * 7919 + 17); });
  a_srand(static_cast<std::uint32_t>(seed));
  std::unique_ptr<CLevel> level(CLevel::Create(number, difficulty));
  if (!level) return false;
  level->Reset(true);
  int lives = 3, last = 0;
  std::vector<std::vector<int>> history;  // the critters' cells of the recent frames
  for (float t = 0; t < seconds; t += kDt) {
    std::vector<int> now;
    for (CEnemy* e : level->GetEnemies()) now.push_back(cellAt(e->GetX(), e->GetY()));
    history.push_back(now);
    if (static_cast<int>(history.size()) > g_lagFrames + 1) history.erase(history.begin());
    LevelInput input;
    input.flags = last = choose(*level, last, history.front());
    const int result = level->Update(kDt, true, input);
    if (std::getenv("LEVELBOT_TRACE") && static_cast<int>(t / kDt) % 300 == 0)
      std::fprintf(stderr, "t=%.1f hero=%.0f,%.0f state=%d flags=%d left=%d lives=%d\n", t, level->GetHero()->GetX(),
                   level->GetHero()->GetY(), level->GetHero()->GetState(), input.flags,
                   level->GetStatus()->ClearPlaced() - level->GetStatus()->ClearCollected(), lives);
    if (result == 1) return true;
    if (result == 2) {
      if (--lives == 0) return false;
      level->Reset(false);
      last = 0;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data;
  int seeds = 20, onlyLevel = 0, onlySet = -1;
  float minutes = 4;
  const char* names[] = {"easy", "medium", "hard"};
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--data")) data = argv[i + 1];
    else if (!std::strcmp(argv[i], "--seeds")) seeds = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--minutes")) minutes = static_cast<float>(std::atof(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--level")) onlyLevel = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--care")) g_reach = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--lag")) g_lagFrames = static_cast<int>(std::atof(argv[i + 1]) * 60.0 + 0.5);
    else if (!std::strcmp(argv[i], "--set"))
      for (int s = 0; s < 3; ++s)
        if (!std::strcmp(argv[i + 1], names[s])) onlySet = s;
  }
  if (data.empty() || seeds < 1) {
    std::fprintf(stderr, "usage: levelbot --data DIR [--seeds N] [--minutes M] [--care STEPS] [--lag SECONDS] [--set NAME] [--level K]\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path home = fs::temp_directory_path() / ("levelbot-" + std::to_string(::getpid()));
  fs::create_directories(home / "userdata");
  fs::create_symlink(fs::absolute(data), home / "data");

  aNullPlatform platform;
  int status = 0;
  {
    aPlatformInstall install(platform.parts());
    CGameDriver driver(home.string() + "/");
    if (!driver.Open()) {
      std::fprintf(stderr, "levelbot: the game did not start: %s\n", driver.Error().c_str());
      status = 1;
    } else {
      for (int d = 0; d < 3; ++d) {
        if (onlySet >= 0 && d != onlySet) continue;
        CConfig::Get()->Load(d);
        int count = 0;
        for (const StoryLocation& loc : CConfig::Get()->GetStoryLocations()) count += loc.levelsNum;
        std::printf("%s (%d seeds, %g minutes a try, 3 lives, care %d, lag %.2f s)\n", names[d], seeds, minutes, g_reach, g_lagFrames / 60.0);
        for (int n = 1; n <= count; ++n) {
          if (onlyLevel && n != onlyLevel) continue;
          int cleared = 0;
          for (int s = 0; s < seeds; ++s) cleared += play(n, d, s, minutes * 60.0f) ? 1 : 0;
          std::printf("  level %2d: %3d%%  (%d of %d)\n", n, 100 * cleared / seeds, cleared, seeds);
          std::fflush(stdout);
        }
      }
    }
  }
  SetGameTimeSource({});
  std::error_code ignored;
  fs::remove_all(home, ignored);
  return status;
}
