// The whole game run frame by frame on a virtual clock.
#include "game/flow/c_gamedriver.h"

#include "game/_tumbler.h"
#include "game/flow/c_game.h"
#include "tessel/shell/a_entry.h"
#include "tessel/shell/a_exception.h"
#include "tessel/shell/a_messagepump.h"

// Wraps the program's start-up, frame loop and shutdown so that a caller can advance the game by
// chosen time steps. Open swaps in its own home directory and clock and remembers the old ones;
// Step moves that clock and runs one frame on it; Close saves, tears down and puts both back. The
// destructor closes a driver left open.
CGameDriver::CGameDriver(const std::string& home) : m_home(home) {
  if (!m_home.empty() && m_home.back() != '/') m_home += '/';
}

CGameDriver::~CGameDriver() {
  if (m_opened) Close();
}

bool CGameDriver::Open() {
  m_oldHome = app_homeDir();
  app_setHomeDir(m_home.c_str());
  m_oldSource = &timer_source();
  timer_setSource(&m_clock);
  app_setQuit(false);
  try {
    game_open();
  } catch (const aException& e) {
    // A failed start leaves m_opened false, so Close will do nothing and the clock and home
    // directory must be restored here.
    m_error = e.getText();
    game_abandon();
    timer_setSource(m_oldSource);
    app_setHomeDir(m_oldHome.c_str());
    return false;
  }
  m_opened = true;
  m_ended = false;
  m_game = std::make_unique<CGame>();
  m_game->Begin();
  m_timer = std::make_unique<aTimer>();
  m_timer->reset();
  return true;
}

bool CGameDriver::Step(double dt, bool draw) {
  if (!m_game || m_ended) return true;
  m_clock.advance(dt);
  m_ended = m_game->Frame(*m_timer, draw);
  return m_ended;
}

void CGameDriver::Close() {
  if (!m_opened) return;
  if (m_game) {
    // End reads the live player state and writes the files, so it comes before the game is
    // destroyed and the servers are closed.
    m_game->End();
    m_game.reset();
  }
  game_close();
  m_timer.reset();
  timer_setSource(m_oldSource);
  app_setHomeDir(m_oldHome.c_str());
  app_setQuit(false);
  m_opened = false;
}
