// A whole platform: the window system, render device, input devices, audio device and keyboard
// layout of one backend, made together and wired to each other.
//
// A backend (platform/sdl/a_sdlplatform.h, platform/null/a_nullplatform.h) owns its parts and
// hands them out as an aPlatform; the program installs one with platform_install, and the engine
// reaches the parts through platform_windowSystem() and its siblings. Which backend a program
// gets is decided in one place: platform/select/a_platformselect.h.
#pragma once

#include "tessel/platform/a_audiodevice.h"
#include "tessel/platform/a_inputdevices.h"
#include "tessel/platform/a_keyboardlayout.h"
#include "tessel/platform/a_renderdevice.h"
#include "tessel/platform/a_windowsystem.h"

struct aPlatform {
  const char* name;  // "sdl", "null"
  aWindowSystem& window;
  aRenderDevice& render;
  aInputDevices& input;
  aAudioDevice& audio;
  aKeyboardLayout& keyboard;
};

// Installs the process-wide platform (not owned; it must outlive its installation); null
// removes it. Using a part while no platform is installed is a programming error: the process
// stops with a message.
void platform_install(const aPlatform* platform);
const aPlatform* platform_installed();

// Installs a platform for a scope and puts back the one before it.
class aPlatformInstall {
 public:
  explicit aPlatformInstall(const aPlatform& platform) : m_previous(platform_installed()) {
    platform_install(&platform);
  }
  ~aPlatformInstall() { platform_install(m_previous); }
  aPlatformInstall(const aPlatformInstall&) = delete;
  aPlatformInstall& operator=(const aPlatformInstall&) = delete;

 private:
  const aPlatform* m_previous;
};
