// The state of the active player.
#include "game/flow/c_current.h"

std::string& CurrentName() {
  static std::string name;
  return name;
}

GameProgress& CurrentProgress() {
  static GameProgress progress{};
  return progress;
}

GameSettings& CurrentSettings() {
  static GameSettings settings{};
  return settings;
}
