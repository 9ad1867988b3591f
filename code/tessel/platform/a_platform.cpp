// The installed platform and the test substitutes for single parts of it.
#include "tessel/platform/a_platform.h"

#include <cstdio>
#include <cstdlib>

namespace {
// Resolves each part of the platform at the moment it is asked for: an accessor returns the test
// double if one is set, and otherwise the matching reference inside the installed aPlatform. A
// double therefore works even with no platform installed. The pointers own nothing, so whatever
// they point to must stay alive while set.
const aPlatform* g_platform = nullptr;

// Tests may stand a double in for one part of the installed platform (platform_set...).
aWindowSystem* g_window = nullptr;
aRenderDevice* g_render = nullptr;
aInputDevices* g_input = nullptr;
aAudioDevice* g_audio = nullptr;
aKeyboardLayout* g_keyboard = nullptr;

// Stops the process because the accessors return references, which have no null to report a
// missing platform with; part only fills in the message.
const aPlatform& installed(const char* part) {
  if (!g_platform) {
    std::fprintf(stderr, "tessel: the %s was used before a platform was installed\n", part);
    std::abort();
  }
  return *g_platform;
}
}  // namespace

void platform_install(const aPlatform* platform) { g_platform = platform; }
const aPlatform* platform_installed() { return g_platform; }

// Only the chosen side of the conditional runs, so installed() cannot abort while a double is set.
aWindowSystem& platform_windowSystem() { return g_window ? *g_window : installed("window system").window; }
aRenderDevice& platform_renderDevice() { return g_render ? *g_render : installed("render device").render; }
aInputDevices& platform_inputDevices() { return g_input ? *g_input : installed("input devices").input; }
aAudioDevice& platform_audioDevice() { return g_audio ? *g_audio : installed("audio device").audio; }
aKeyboardLayout& platform_keyboardLayout() { return g_keyboard ? *g_keyboard : installed("keyboard layout").keyboard; }

void platform_setWindowSystem(aWindowSystem* system) { g_window = system; }
void platform_setRenderDevice(aRenderDevice* device) { g_render = device; }
void platform_setInputDevices(aInputDevices* devices) { g_input = devices; }
void platform_setAudioDevice(aAudioDevice* device) { g_audio = device; }
void platform_setKeyboardLayout(aKeyboardLayout* layout) { g_keyboard = layout; }
