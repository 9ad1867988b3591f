/*
 * Builds a JSON snapshot of a run by appending to one string stream, from the outermost facts
 * inward: frame counters, player progress, window stack, then the level with its hero, enemies and
 * bonus counts. Enum values become text through name tables, and free text goes through quoted.
 * When the game or the level is absent, run_stateJson writes null for it, closes the braces opened
 * so far and returns early. The lines before such a point end in a comma, and a line added there
 * has to do the same or the document stops being valid JSON.
 */
#include "runner/run_state.h"

#include <cstdio>
#include <sstream>

#include "game/actors/c_bonus.h"
#include "game/actors/c_enemy.h"
#include "game/actors/c_hero.h"
#include "game/actors/c_levelstatus.h"
#include "game/flow/c_current.h"
#include "game/flow/c_game.h"
#include "game/world/c_level.h"

namespace {

// The position in these tables is the numeric value they are looked up by, so a state added or
// moved in an enum has to be added or moved here too. A hero state of 1 is written as Walking, and
// 7 is past the end and becomes "unknown".
const char* const kHeroStates[] = {"Appearing", "Walking", "Transit", "Leaving", "Dying", "Completed", "Dead"};
const char* const kEnemyStates[] = {"Waiting", "Hunting", "Fleeing", "Frozen", "Dying", "EyesReturning"};
const char* const kBonusTypes[] = {"fruit", "pellet",    "story",  "letter", "life",  "flee",
                                   "gas",   "explosion", "freeze", "ruin",   "speed", "scoremul"};
const char* const kDifficulties[] = {"easy", "medium", "hard"};

template <std::size_t N>
const char* nameOf(const char* const (&names)[N], int i) {
  return i >= 0 && i < static_cast<int>(N) ? names[i] : "unknown";
}

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

}  // namespace

std::string run_stateJson(const RunView& view, double gameTime) {
  std::ostringstream j;
  j << "{\n";
  j << "  \"frames\": " << view.frames << ",\n";
  j << "  \"time\": " << number(gameTime) << ",\n";
  j << "  \"ended\": " << (view.ended ? "true" : "false") << ",\n";
  j << "  \"game_over_seen\": " << (view.gameOver ? "true" : "false") << ",\n";
  j << "  \"completed\": " << (view.completed ? "true" : "false") << ",\n";
  const GameProgress& progress = CurrentProgress();
  j << "  \"profile\": " << quoted(CurrentName()) << ",\n";
  j << "  \"difficulty\": " << quoted(nameOf(kDifficulties, progress.difficulty)) << ",\n";
  if (!view.game) {
    j << "  \"state\": null\n}\n";
    return j.str();
  }
  const CGame& game = *view.game;
  const std::string top = run_topWindowName(game);
  j << "  \"state\": " << quoted(run_stateName(game.GetState())) << ",\n";
  j << "  \"top_window\": " << (top.empty() ? "null" : quoted(top)) << ",\n";
  j << "  \"windows\": " << game.GetWindowStack().windows().size() << ",\n";
  j << "  \"progress\": {\"level\": " << progress.level << ", \"score\": " << progress.score
    << ", \"lives\": " << progress.lives << ", \"letters\": " << progress.letterMask
    << ", \"story_bonuses\": " << progress.storyBonusCount << "},\n";
  const CLevel* level = game.GetLevel();
  if (!level) {
    j << "  \"level\": null\n}\n";
    return j.str();
  }
  const CLevelStatus* status = level->GetStatus();
  j << "  \"level\": {\n";
  j << "    \"number\": " << level->GetLevelNumber() << ",\n";
  // Without a status object these keys are left out, and the bonus counts further down fall back
  // to 0.
  if (status) {
    j << "    \"score\": " << status->score << ",\n";
    j << "    \"lives\": " << status->lives << ",\n";
    j << "    \"letters\": " << status->letters << ",\n";
    j << "    \"time\": " << number(status->GetLevelTime()) << ",\n";
    j << "    \"enemies_killed\": " << status->GetEnemiesKilled() << ",\n";
  }
  if (const CHero* hero = level->GetHero())
    j << "    \"hero\": {\"state\": " << quoted(nameOf(kHeroStates, hero->GetState()))
      << ", \"cell\": " << run_cellOf(*hero) << ", \"direction\": " << hero->GetDirection() << "},\n";
  else
    j << "    \"hero\": null,\n";
  j << "    \"enemies\": [";
  // Picks both the separator and the closing bracket: with no enemies the result is [] on one
  // line.
  bool first = true;
  for (const CEnemy* e : level->GetEnemies()) {
    j << (first ? "\n" : ",\n") << "      {\"state\": " << quoted(nameOf(kEnemyStates, e->GetState()))
      << ", \"cell\": " << run_cellOf(*e) << "}";
    first = false;
  }
  j << (first ? "],\n" : "\n    ],\n");
  j << "    \"bonuses\": {";
  // kBonusTypes is indexed here without the range check of nameOf, so it needs at least
  // Bonus_TypeCount names. The on_field count comes from the bonus objects themselves, while
  // placed and collected are the tallies held by the status.
  for (int t = 0; t < Bonus_TypeCount; ++t) {
    int onField = 0;
    for (const CBonus* b : level->GetBonuses())
      if (b->GetType() == t && b->IsPlaced()) ++onField;
    const int placed = status ? status->Type(t).placed : 0;
    const int collected = status ? status->Type(t).collected : 0;
    j << (t ? ",\n" : "\n") << "      " << quoted(kBonusTypes[t]) << ": {\"placed\": " << placed
      << ", \"collected\": " << collected << ", \"on_field\": " << onField << "}";
  }
  j << "\n    }\n  }\n}\n";
  return j.str();
}
