// Selection of the process-wide window system.
#include "tessel/platform/a_windowsystem.h"

#include <memory>

#include "tessel/platform/sdl/a_sdlwindowsystem.h"

namespace {
// Returns the system given to platform_setWindowSystem, or else an aSdlWindowSystem built on first
// need and then kept; setting null brings that default back.
aWindowSystem* g_installed = nullptr;
std::unique_ptr<aWindowSystem> g_default;
}  // namespace

aWindowSystem& platform_windowSystem() {
  if (g_installed) return *g_installed;
  if (!g_default) g_default = std::make_unique<aSdlWindowSystem>();
  return *g_default;
}

void platform_setWindowSystem(aWindowSystem* system) { g_installed = system; }
