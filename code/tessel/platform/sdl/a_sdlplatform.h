// The SDL platform: one SDL window system with the render device, input devices, audio device
// and keyboard layout that go with it. Install it with aPlatformInstall(platform.parts()).
#pragma once

#include "tessel/platform/a_platform.h"
#include "tessel/platform/sdl/a_sdlaudiodevice.h"
#include "tessel/platform/sdl/a_sdlinputdevices.h"
#include "tessel/platform/sdl/a_sdlkeyboardlayout.h"
#include "tessel/platform/sdl/a_sdlrenderdevice.h"
#include "tessel/platform/sdl/a_sdlwindowsystem.h"

class aSdlPlatform {
 public:
  aSdlPlatform() = default;
  aSdlPlatform(const aSdlPlatform&) = delete;
  aSdlPlatform& operator=(const aSdlPlatform&) = delete;

  const aPlatform& parts() const { return m_parts; }

  // Destroyed bottom to top: the input devices leave the window system's pump, the render device
  // lets go of the window, and the window system goes last.
  aSdlWindowSystem window;
  aSdlRenderDevice render;
  aSdlInputDevices input{window};
  aSdlAudioDevice audio;
  aSdlKeyboardLayout keyboard;

 private:
  aPlatform m_parts{"sdl", window, render, input, audio, keyboard};
};
