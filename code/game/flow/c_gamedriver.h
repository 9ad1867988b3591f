// The whole game run frame by frame on a virtual clock: the start-up of a_main, CGame's loop one
// turn at a time, and the teardown. Tests and the headless runner drive it; the caller installs
// the platform and scripts its input.
#pragma once

#include <memory>
#include <string>

#include "tessel/shell/a_timer.h"

class CGame;

class CGameDriver {
 public:
  // home: a directory holding "data/" (the gamedata root) and "userdata/".
  explicit CGameDriver(const std::string& home);
  ~CGameDriver();
  CGameDriver(const CGameDriver&) = delete;
  CGameDriver& operator=(const CGameDriver&) = delete;

  // The start-up with its loading screen and CConfig, then CGame and the first loop steps;
  // false, with the exception's text in Error(), when the start-up threw.
  bool Open();
  // One turn of the loop after the clock moved on by dt seconds; true once the loop has ended.
  bool Step(double dt, bool draw = true);
  // Saves as at the end of the loop, destroys the game and tears the servers down.
  void Close();

  CGame* Game() const { return m_game.get(); }
  aVirtualClock& Clock() { return m_clock; }
  const std::string& Error() const { return m_error; }
  bool Ended() const { return m_ended; }

 private:
  std::string m_home;
  std::string m_oldHome;
  aVirtualClock m_clock;
  aTimeSource* m_oldSource = nullptr;
  std::unique_ptr<aTimer> m_timer;
  std::unique_ptr<CGame> m_game;
  std::string m_error;
  bool m_opened = false;
  bool m_ended = false;
};
