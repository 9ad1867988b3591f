// Start-up and teardown of the game.
#include "game/_tumbler.h"

#include <chrono>
#include <thread>

#include "tessel/tessel.h"

const aAppInfo& game_appInfo() {
  static const aAppInfo info{"Korvane", "Build: 1338", "Korvane"};
  return info;
}

void a_main() {
  // Until the graphics server exists, the shell only opens the game window and pumps it.
  aWindowSystem& ws = platform_windowSystem();
  aWindowDesc desc;
  desc.title = "Korvane";
  desc.width = 800;
  desc.height = 600;
  if (!ws.createWindow(desc))
    throw aException("Cannot create the game window", "a_main", sourceLocation(__FILE__, __LINE__));
  while (!app_isQuit()) {
    pumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
