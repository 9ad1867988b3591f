// Selection of the process-wide input devices.
#include "tessel/platform/a_inputdevices.h"

#include <memory>

#include "tessel/platform/sdl/a_sdlinputdevices.h"

namespace {
// Picks the process's input devices: an installed override, which is not owned here, wins;
// otherwise one SDL object is built on first use and kept.
aInputDevices* g_installed = nullptr;
std::unique_ptr<aInputDevices> g_default;
}  // namespace

aInputDevices& platform_inputDevices() {
  if (g_installed) return *g_installed;
  if (!g_default) g_default = std::make_unique<aSdlInputDevices>();
  return *g_default;
}

void platform_setInputDevices(aInputDevices* devices) { g_installed = devices; }
