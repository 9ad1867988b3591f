// Window procedure and pump over the platform window system.
#include "tessel/shell/a_messagepump.h"

#include <sched.h>

#include "tessel/shell/a_log.h"

namespace {
bool g_active = true;
bool g_quit = false;
aShellServices g_services;

// SCHED_BATCH stands in for the idle priority class: an unprivileged process can switch back
// to SCHED_OTHER, which is not true of SCHED_IDLE or a raised nice value.
void setPriority(bool idle) {
  sched_param param{};
  param.sched_priority = 0;
  if (sched_setscheduler(0, idle ? SCHED_BATCH : SCHED_OTHER, &param) != 0)
    writeLog("%s priority set error", idle ? "Idle" : "Normal");
}

bool audioReady() { return g_services.audioInitialised && g_services.audioInitialised(); }

void onSetCursor() {
  aWindowSystem& ws = platform_windowSystem();
  if (!g_services.mouseVisible) return;  // no input server: default processing
  if (!g_services.mouseVisible()) {
    ws.showSystemCursor(false);
    return;
  }
  int x = 0, y = 0, w = 0, h = 0;
  if (!ws.getCursorPos(x, y)) return;
  if (g_services.screenSize) g_services.screenSize(w, h);
  if (x >= 0 && x < w && y >= 0 && y < h) {
    const bool custom = g_services.customCursor && g_services.customCursor();
    ws.showSystemCursor(!custom);
  }
}
}  // namespace

bool app_isActive() { return g_active; }
bool app_isQuit() { return g_quit; }
void app_setQuit(bool quit) { g_quit = quit; }
void app_resetFlags() {
  g_active = true;
  g_quit = false;
}

aShellServices& shell_services() { return g_services; }

int windowProc(const aWindowEvent& event) {
  switch (event.type) {
    case aWindowEventType::Close:
      g_quit = true;
      return 0;
    case aWindowEventType::Deactivate:
    case aWindowEventType::Minimize:
      if (g_active && audioReady() && g_services.pauseAudio) g_services.pauseAudio();
      setPriority(true);
      g_active = false;
      return 0;
    case aWindowEventType::Activate:
      if (platform_windowSystem().isMinimized()) return windowProc({aWindowEventType::Minimize});
      if (!g_active && audioReady() && g_services.resumeAudio) g_services.resumeAudio();
      setPriority(false);
      g_active = true;
      return 0;
    case aWindowEventType::SetCursor:
      onSetCursor();
      return 1;
    default:
      return 0;
  }
}

void pumpMessages() {
  aWindowSystem& ws = platform_windowSystem();
  if (g_services.onPump) g_services.onPump();
  aWindowEvent event;
  if (g_active) {
    if (ws.pollEvent(event)) windowProc(event);
    return;
  }
  // The game stands still here; a close request still ends the wait so it is not ignored.
  while (!g_active && !g_quit) {
    if (ws.waitEvent(event, 100)) windowProc(event);
    if (g_services.onPump) g_services.onPump();
  }
}
