// The graphics server: the game window and the render device, display modes, presentation
// changes, the frame bracket with the frame rate, the cursor and the frame cap, screenshots.
#pragma once

#include <cstdint>
#include <vector>

#include "tessel/graphics/a_frameset.h"
#include "tessel/graphics/a_image.h"
#include "tessel/graphics/a_rect16.h"
#include "tessel/platform/a_renderdevice.h"
#include "tessel/shell/a_singleton.h"
#include "tessel/shell/a_timer.h"

// The frame rate endFrame paces to: the caller's maxFps when set (1 or more); else, when the
// presentation does not wait for vertical sync and time is real, the refresh rate (60 when
// unknown); 0 for no pacing.
int graph_frameCap(int maxFps, bool autoCap, bool vsync, bool realClock, int refreshRate);

class aGraphServer : public aSingleton<aGraphServer> {
 public:
  // title null means the game's window title (app_info()). The window has no icon resource on
  // this platform; iconId is kept.
  aGraphServer(std::uint16_t width, std::uint16_t height, bool fullscreen, bool use32, const char* title = nullptr,
               int iconId = 0, bool vsync = false);
  ~aGraphServer();

  void beginFrame();
  void endFrame();

  void setMode(bool fullscreen, bool use32, bool vsync);
  // Switches between window and full screen; nothing when fs is the current presentation.
  void setFullscreen(bool fs);
  // Resets the device with the current presentation, reloading every texture after a change of
  // colour depth.
  void reset();

  // "<home><prefix><nnn>.bmp" with the first free number; prefix null means "screenshot". A
  // root-prefixed prefix ("userdata:screenshot") is resolved by the file server instead.
  void screenshot(const char* prefix = nullptr);

  // The window's icon from a picture file (PNG, ...); logged and false when it cannot be used.
  bool setWindowIcon(const char* path);

  // A clip rectangle in back-buffer pixels (no new origin).
  void setViewport(const Rect16& rect);
  // 0 alpha blending, 1 additive.
  void setBlendMode(int mode);

  std::uint16_t width() const { return m_width; }
  std::uint16_t height() const { return m_height; }
  bool isFullscreen() const { return m_fullscreen; }
  bool isUse32() const { return m_use32; }
  bool isVsync() const { return m_vsync; }
  bool isSuspended() const { return m_suspended; }
  int getBlendMode() const { return m_blendMode; }
  const Rect16& getViewport() const { return m_viewport; }
  int getMode16() const { return m_mode16; }
  int getMode32() const { return m_mode32; }
  const std::vector<aDisplayMode>& getModes() const { return m_modes; }
  const aDisplayMode& getDesktopMode() const { return m_desktop; }
  float getFps() const { return m_fps; }
  float getAverageFps() const { return m_fpsSum / (m_fpsSamples ? m_fpsSamples : 1); }
  int getFpsSamples() const { return m_fpsSamples; }
  // The presentation the device gets on the next create or reset.
  aPresentParams presentParams() const;
  // The global colour as 0xAARRGGBB.
  std::uint32_t globalColourArgb() const;
  aRenderDevice& device() const { return m_device; }

  // Plain fields a caller may set between frames.
  std::uint32_t clearColour = 0xFF000000;      // 0: no clearing
  aImage background;                           // drawn at (0, 0) at every frame start when set
  int globalColour[4] = {255, 255, 255, 255};  // A, R, G, B; multiplies every sprite colour
  bool showFps = false;
  std::int16_t fpsPos[2] = {0, 0};
  std::int16_t maxFps = 0;  // 0 or less: no cap of the caller's own
  // Without a cap of the caller's and without vertical sync, frames are paced at the display's
  // refresh rate on the real clock, so that a menu does not take a whole processor core.
  bool autoFrameCap = true;

 private:
  void chooseModes();
  void logMode(const char* label, const aDisplayMode& mode);
  void switchPresentation(bool fs);
  void showLoadingNotice();
  void drawCursor();
  void animateCursor(float dt);
  aRect fullScreen() const { return aRect{0, 0, m_width, m_height}; }

  aRenderDevice& m_device;
  std::uint16_t m_width, m_height;
  bool m_fullscreen, m_use32, m_vsync;
  bool m_reloadTextures = false;
  bool m_suspended = false;
  bool m_created = false;
  aDisplayMode m_desktop;
  std::vector<aDisplayMode> m_modes;
  int m_mode16 = -1, m_mode32 = -1;
  Rect16 m_viewport;
  int m_blendMode = 0;
  aTimer m_clock;
  bool m_firstFrame = true;
  float m_prevT = 0, m_sampleT = 0, m_accumulated = 0;
  int m_frames = 0;
  float m_fps = 0, m_fpsSum = 0;
  int m_fpsSamples = 0;
  // The cursor: this server's own copy of the input server's frame set, stepped here.
  aFrameSet m_cursor;
  const aFrameSet* m_cursorSource = nullptr;
  float m_cursorTimer = 0;
};
