// Selection of the process-wide render device.
#include "tessel/platform/a_renderdevice.h"

#include <memory>

#include "tessel/platform/sdl/a_sdlrenderdevice.h"

namespace {
// Returns the device given to platform_setRenderDevice, or else an aSdlRenderDevice built on first
// need and then kept; setting null brings that default back.
aRenderDevice* g_installed = nullptr;
std::unique_ptr<aRenderDevice> g_default;
}  // namespace

aRenderDevice& platform_renderDevice() {
  if (g_installed) return *g_installed;
  if (!g_default) g_default = std::make_unique<aSdlRenderDevice>();
  return *g_default;
}

void platform_setRenderDevice(aRenderDevice* device) { g_installed = device; }
