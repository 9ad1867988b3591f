// The autoplayer: answers the menus along a default path (a profile, a new game of the chosen
// difficulty, skipping ahead to a level with the level keys) and steers the hero with the arrow
// keys towards the nearest pellet or story bonus by breadth-first search, keeping away from
// hunting enemies and chasing fleeing ones while they flee. It only presses keys and clicks.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "runner/run_script.h"

class CLevel;
class aNullInputDevices;

class CAutoPlayer {
 public:
  CAutoPlayer(aNullInputDevices& devices, int difficulty, int level, const std::string& profile);

  // Before a frame. menus: the default path may click (the script is idle).
  void Prepare(const RunView& view, bool menus);
  // Lets go of every key it holds.
  void Release();

  // The arrow (Direction value) for the hero from the cell it next decides in, or -1 for none.
  static int Choose(const CLevel& level, const std::set<std::pair<int, int>>& blocked);

 private:
  void Steer(const CLevel& level);
  void Menus(const RunView& view);

  aNullInputDevices& m_devices;
  CRunInput m_input;
  int m_difficulty;
  int m_level;
  std::string m_profile;
  int m_held = -1;  // arrow key held
  float m_lastX = 0, m_lastY = 0;
  long m_sameCell = 0;  // frames holding an arrow without moving
  long m_clock = 0;     // frames steered
  int m_levelSeen = 0;
  std::set<std::pair<int, int>> m_blocked;  // (cell, direction) found not to move the hero
  std::map<std::pair<int, int>, long> m_blockedSince;
  long m_lastClickFrame = -1000;
};
