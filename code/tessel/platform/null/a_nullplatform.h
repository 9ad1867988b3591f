// The null platform: every part records its calls and plays what the test scripted. A test may
// hand in its own recording render device (one derived from aNullRenderDevice) in place of the
// platform's. Install it with aPlatformInstall(platform.parts()).
#pragma once

#include "tessel/platform/a_platform.h"
#include "tessel/platform/null/a_nullaudiodevice.h"
#include "tessel/platform/null/a_nullinputdevices.h"
#include "tessel/platform/null/a_nullkeyboardlayout.h"
#include "tessel/platform/null/a_nullrenderdevice.h"
#include "tessel/platform/null/a_nullwindowsystem.h"

class aNullPlatform {
 public:
  explicit aNullPlatform(aNullRenderDevice* renderDevice = nullptr)
      : render(renderDevice ? *renderDevice : m_ownRender), m_parts{"null", window, render, input, audio, keyboard} {}
  aNullPlatform(const aNullPlatform&) = delete;
  aNullPlatform& operator=(const aNullPlatform&) = delete;

  const aPlatform& parts() const { return m_parts; }

 private:
  aNullRenderDevice m_ownRender;

 public:
  aNullWindowSystem window;
  aNullRenderDevice& render;
  aNullInputDevices input;
  aNullAudioDevice audio;
  aNullKeyboardLayout keyboard;

 private:
  aPlatform m_parts;
};
