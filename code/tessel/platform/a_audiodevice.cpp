// Selection of the process-wide audio device.
#include "tessel/platform/a_audiodevice.h"

#include <memory>

#include "tessel/platform/sdl/a_sdlaudiodevice.h"

namespace {
aAudioDevice* g_installed = nullptr;
std::unique_ptr<aAudioDevice> g_default;
}  // namespace

aAudioDevice& platform_audioDevice() {
  if (g_installed) return *g_installed;
  if (!g_default) g_default = std::make_unique<aSdlAudioDevice>();
  return *g_default;
}

void platform_setAudioDevice(aAudioDevice* device) { g_installed = device; }
