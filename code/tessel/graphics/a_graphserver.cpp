// Window, device and frame handling of the graphics server.
#include "tessel/graphics/a_graphserver.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tessel/files/a_fileserver.h"
#include "tessel/graphics/a_picturedecoder.h"
#include "tessel/graphics/a_texture.h"
#include "tessel/input/a_inputserver.h"
#include "tessel/platform/a_windowsystem.h"
#include "tessel/shell/a_entry.h"
#include "tessel/shell/a_log.h"
#include "tessel/shell/a_messagepump.h"

namespace {
// Screenshot numbers tried before giving up (the names have at least three digits).
constexpr int kMaxScreenshots = 100000;
}  // namespace

// Opens the window and the render device on it, then brackets each frame between beginFrame() and
// endFrame(). beginFrame() tests the device first and leaves m_suspended set while it is lost,
// which makes image drawing and endFrame() do nothing. endFrame() draws the overlay and cursor,
// presents, measures the rate and waits out the rest of the frame. Changes of presentation store
// the new settings and then go through reset(), which reads them back with presentParams(). Global
// colour, blend mode and viewport are kept here for the drawing code.
aGraphServer::aGraphServer(std::uint16_t width, std::uint16_t height, bool fullscreen, bool use32, const char* title,
                           int iconId, bool vsync)
    : aSingleton<aGraphServer>("aGraphServer"),
      m_device(platform_renderDevice()),
      m_width(width),
      m_height(height),
      m_fullscreen(fullscreen),
      m_use32(use32),
      m_vsync(vsync) {
  (void)iconId;
  m_viewport = Rect16{0, 0, width, height};
  m_clock.reset();

  aWindowDesc desc;
  desc.title = title ? title : app_info().windowTitle;
  desc.width = width;
  desc.height = height;
  desc.fullscreen = fullscreen;
  aWindowSystem& ws = platform_windowSystem();
  if (!ws.createWindow(desc)) writeLog("aGraphServer. Error create window");

  // The desktop mode must be known before the device is created: presentParams() takes the
  // windowed format from it, and endFrame() later takes the refresh rate.
  if (!m_device.getDesktopMode(m_desktop))
    writeLog("aGraphServer. Cannot get adapter display mode");
  else
    logMode("Detected  windowed  mode:", m_desktop);
  // Fills the mode indices that presentParams() uses for full screen, so it has to come before
  // create.
  chooseModes();

  // The capabilities are only logged here; nothing below depends on them.
  aDeviceCaps caps;
  if (!m_device.getCaps(caps)) writeLog("aGraphServer. Cannot get adapter capabilities");
  if (!caps.hardwareTransform)
    writeLog("aGraphServer: SOFTWARE_VERTEXPROCESSING");
  else if (caps.pureDevice)
    writeLog("aGraphServer: HARDWARE_VERTEXPROCESSING, PUREDEVICE");
  else
    writeLog("aGraphServer: HARDWARE_VERTEXPROCESSING");

  m_created = m_device.create(ws.nativeWindow(), presentParams());
  if (!m_created) writeLog("aGraphServer. Error create device object");
  if (m_created && !m_device.fontReady()) writeLog("aGraphServer. Error create font");

  aShellServices& services = shell_services();
  // These callbacks capture this, so the destructor has to clear them before the object goes.
  services.screenSize = [this](int& w, int& h) {
    w = m_width;
    h = m_height;
  };
  services.customCursor = [] {
    // The input server is looked up at each call, so it may be created after this server or be
    // gone already.
    const aInputServer* input = aInputServer::getSingleton();
    return input && input->getCursor() != nullptr;
  };
  services.fullscreen = [this] { return m_fullscreen; };
}

aGraphServer::~aGraphServer() {
  // The callbacks go first, so the shell cannot call into a server that is being torn down.
  aShellServices& services = shell_services();
  services.screenSize = nullptr;
  services.customCursor = nullptr;
  services.fullscreen = nullptr;
  background.release();
  // Assigning an empty set gives up the shared cursor frames now. Left to the member destructors,
  // this reference would outlive the device destroyed below.
  m_cursor = aFrameSet();
  m_device.destroy();
  platform_windowSystem().destroyWindow();
  writeLog("aGraphServer. Average fps %4.1f", getAverageFps());
  unregisterSingleton();  // last: the teardown above may still reach this server
}

void aGraphServer::logMode(const char* label, const aDisplayMode& mode) {
  writeLog("aGraphServer. %s %4ix%4i %3iHz %i", label, mode.width, mode.height, mode.refreshRate,
           static_cast<int>(mode.format));
}

// Picks, for each colour depth, the mode of exactly the back-buffer size with the highest refresh
// rate, and stores its index into m_modes, or -1 for none. With 60, 75 and 75 Hz on offer, the
// second 75 Hz entry wins.
void aGraphServer::chooseModes() {
  m_modes = m_device.enumerateModes();
  m_mode16 = m_mode32 = -1;
  int best16 = 0, best32 = 0;
  for (int i = 0; i < static_cast<int>(m_modes.size()); ++i) {
    const aDisplayMode& mode = m_modes[i];
    if (mode.width != m_width || mode.height != m_height) continue;
    logMode("Detected fullscreen mode:", mode);
    // Ties go to the later mode.
    if (mode.format == aFormat_R5G6B5 && mode.refreshRate >= best16) {
      m_mode16 = i;
      best16 = mode.refreshRate;
    }
    if (mode.format == aFormat_X8R8G8B8 && mode.refreshRate >= best32) {
      m_mode32 = i;
      best32 = mode.refreshRate;
    }
  }
  if (m_mode16 >= 0)
    logMode("Selected fullscreen 16 bit mode:", m_modes[m_mode16]);
  else
    writeLog("aGraphServer. 16 bit fullscreen mode not found");
  if (m_mode32 >= 0)
    logMode("Selected fullscreen 32 bit mode:", m_modes[m_mode32]);
  else
    writeLog("aGraphServer. 32 bit fullscreen mode not found");
}

aPresentParams aGraphServer::presentParams() const {
  aPresentParams p;
  p.fullscreen = m_fullscreen;
  if (m_fullscreen) {
    // A 32 bit request falls back to the 16 bit mode when no 32 bit one was found; a 16 bit
    // request has no fallback to 32 bit.
    const int index = m_use32 && m_mode32 >= 0 ? m_mode32 : m_mode16;
    if (index >= 0) {
      p.width = m_modes[index].width;
      p.height = m_modes[index].height;
      p.format = m_modes[index].format;
    } else {
      // No mode of the back-buffer size: zero parameters, and the device refuses them.
      p.width = p.height = 0;
      p.format = aFormat_Unknown;
    }
    p.backBuffers = 2;
    p.vsync = m_vsync;
  } else {
    p.width = m_width;
    p.height = m_height;
    p.format = m_desktop.format;
    p.backBuffers = 1;
    // A window never waits for vertical sync whatever m_vsync says, so the automatic frame cap can
    // still apply to it.
    p.vsync = false;
  }
  return p;
}

std::uint32_t aGraphServer::globalColourArgb() const {
  // The fields are plain ints that callers may set out of range, so each is clamped before
  // packing: -20 becomes 0 and 300 becomes 255. Without this a large value would spill into the
  // neighbouring channel.
  auto channel = [](int v) { return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return channel(globalColour[0]) << 24 | channel(globalColour[1]) << 16 | channel(globalColour[2]) << 8 |
         channel(globalColour[3]);
}

// --- Frames -------------------------------------------------------------------------------------

void aGraphServer::beginFrame() {
  // Suspended until the device proves usable; the early return for a lost device leaves it so for
  // the whole frame.
  m_suspended = true;
  const aCooperativeLevel level = m_device.testCooperativeLevel();
  if (level == aCooperativeLevel::Lost) return;
  if (level == aCooperativeLevel::NotReset) reset();
  m_device.setClip(fullScreen());
  m_suspended = false;
  if (clearColour != 0 && !m_device.clear(clearColour)) writeLog("aGraphServer. Clear error");
  m_device.beginScene();
  m_device.beginSprites();
  // The background is drawn under the full-screen clip, before the viewport is applied and before
  // globalColour returns to white, so a colour set between frames still tints it.
  if (!background.isEmpty()) background.drawWhole(0, 0, 0xFFFFFFFF);
  m_device.setClip({m_viewport.x, m_viewport.y, m_viewport.width, m_viewport.height});
  for (int& c : globalColour) c = 255;
  m_blendMode = 0;
  // Told to the device directly, because setBlendMode() would skip the call when the stored mode
  // is already 0.
  m_device.setBlendMode(0);
}

void aGraphServer::endFrame() {
  if (m_suspended) return;
  // The overlay and the cursor must not be cut by a viewport or tinted by a colour that the
  // frame's drawing left behind.
  m_viewport = Rect16{0, 0, m_width, m_height};
  m_device.setClip(fullScreen());
  for (int& c : globalColour) c = 255;
  if (showFps) {
    char text[32];
    std::snprintf(text, sizeof text, "fps: %4.1f", m_fps);
    m_device.drawText(text, {fpsPos[0], fpsPos[1], 120, 20}, 0xFFFFFFFF, false);
  }
  drawCursor();
  m_device.endSprites();
  m_device.endScene();
  m_device.present();

  float t = 0;
  // The clock starts at the end of the first frame, so loading time before it does not count
  // towards the frame rate.
  if (m_firstFrame) {
    m_firstFrame = false;
    m_clock.reset();
  } else {
    t = m_clock.getSeconds();
    ++m_frames;
    m_accumulated += t - m_prevT;
  }
  // The rate is renewed after more than 0.3 seconds: 20 frames with 0.25 seconds accumulated give
  // 80. Each result also goes into the sum behind getAverageFps(). The second test keeps the
  // division away from zero.
  if (t - m_sampleT > 0.3f && m_accumulated > 0) {
    m_fps = m_frames / m_accumulated;
    m_fpsSum += m_fps;
    ++m_fpsSamples;
    m_sampleT = t;
    m_frames = 0;
    m_accumulated = 0;
  }
  if (maxFps >= 1) {
    const double frame = 1.0 / maxFps, took = double(t) - double(m_prevT);
    if (took < frame) {
      // Cut to whole milliseconds: with maxFps 50 a frame lasts 20 ms, so one that took 12.5 ms
      // waits 7 ms. t is moved on by the same amount instead of reading the clock again.
      const int ms = static_cast<int>((frame - took) * 1000.0);
      m_clock.wait(ms);
      t += ms * 0.001f;
    }
  } else if (const int cap = graph_frameCap(maxFps, autoFrameCap, presentParams().vsync, timer_source().isReal(),
                                            m_desktop.refreshRate)) {
    // Paced against the end of the previous frame's wait, to the clock's resolution, so that the
    // frames arrive at the refresh rate itself.
    const double frame = 1.0 / cap, took = double(t) - double(m_prevT);
    if (took < frame) {
      m_clock.waitFor(frame - took);
      t = m_clock.getSeconds();
    }
  }
  // Must run before m_prevT is updated, so that the cursor gets the whole frame time including the
  // wait.
  animateCursor(t - m_prevT);
  m_prevT = t;
}

int graph_frameCap(int maxFps, bool autoCap, bool vsync, bool realClock, int refreshRate) {
  if (maxFps >= 1) return maxFps;
  // Vertical sync already paces the frames, and a clock that is not real must not be waited on.
  if (!autoCap || vsync || !realClock) return 0;
  return refreshRate > 0 ? refreshRate : 60;
}

void aGraphServer::drawCursor() {
  const aInputServer* input = aInputServer::getSingleton();
  const aFrameSet* source = input ? input->getCursor() : nullptr;
  // The pointer alone is not enough: the input server may keep the same set object but give it
  // another frame list. Sharing the list keeps the cursor's playback position separate from the
  // source's.
  if (source != m_cursorSource || (source && !m_cursor.sharesFramesWith(*source))) {
    m_cursorSource = source;
    // Dropping a shared list must not empty it for the input server: take an empty one instead.
    if (source)
      m_cursor.share(*source);
    else
      m_cursor = aFrameSet();
    m_cursorTimer = 0;
  }
  if (!source || !input->isMouseVisible()) return;
  int mx = 0, my = 0;
  input->getMousePos(mx, my);
  // The hotspot is the point of the picture that lies on the mouse position: mouse x 100 with
  // hotspot x 4 draws at 96.
  const auto x = static_cast<std::int16_t>(mx - input->getCursorHotspotX());
  const auto y = static_cast<std::int16_t>(my - input->getCursorHotspotY());
  m_cursor.draw(x, y, 0xFFFFFFFF);
}

void aGraphServer::animateCursor(float dt) {
  const aInputServer* input = aInputServer::getSingleton();
  if (!input || !m_cursorSource || !input->isMouseVisible()) {
    m_cursorTimer = 0;
    return;
  }
  // At most one step is taken per call and the rest is kept: with a frame time of 0.1, a dt of
  // 0.25 steps once and leaves 0.15 for the next call. nextFrame() also counts the frame's own
  // steps, so a frame with 2 steps stays for two frame times.
  m_cursorTimer += dt;
  const float frameTime = input->getCursorFrameTime();
  if (m_cursorTimer >= frameTime) {
    m_cursor.nextFrame();
    m_cursorTimer -= frameTime;
  }
}

// --- Presentation -------------------------------------------------------------------------------

void aGraphServer::setMode(bool fullscreen, bool use32, bool vsync) {
  if (fullscreen == m_fullscreen && use32 == m_use32 && vsync == m_vsync) return;
  m_vsync = vsync;
  // Compared before m_use32 is overwritten; reset() reads the flag to decide whether the textures
  // are rebuilt.
  m_reloadTextures = use32 != m_use32;
  m_use32 = use32;
  switchPresentation(fullscreen);
}

void aGraphServer::setFullscreen(bool fs) {
  if (fs == m_fullscreen) return;
  switchPresentation(fs);
}

void aGraphServer::switchPresentation(bool fs) {
  // Stored before reset(), whose presentParams() reads it.
  m_fullscreen = fs;
  // Full screen is the desktop-sized window with the back buffer letterboxed in it.
  platform_windowSystem().setFullscreen(fs);
  reset();
}

void aGraphServer::reset() {
  // After a colour depth change the textures are released before the device reset and loaded after
  // it, in the new depth. Otherwise they are left alone. The flag is cleared only at the end, so
  // both halves see the same value.
  const std::vector<aTexture*>& textures = texture_list();
  if (m_reloadTextures)
    for (aTexture* texture : textures) texture->release();
  if (!m_device.reset(presentParams())) writeLog("aGraphServer. Error reset device");
  m_device.setClip(fullScreen());
  if (!m_device.clear(0xFF000000)) writeLog("aGraphServer. Clear error");
  if (!m_device.fontReady()) writeLog("aGraphServer. Error create font");
  if (m_reloadTextures) {
    const int start = m_clock.getMilliseconds();
    bool noticeShown = false;
    // By index: a reload never adds to or removes from the list.
    for (std::size_t i = 0; i < textures.size(); ++i) {
      // Checked before each load, so the notice comes up once, and only when the reload has
      // already taken over a second with textures still to go.
      if (!noticeShown && m_clock.getMilliseconds() - start > 1000) {
        showLoadingNotice();
        noticeShown = true;
      }
      textures[i]->load();
    }
  }
  m_reloadTextures = false;
}

void aGraphServer::showLoadingNotice() {
  m_device.beginScene();
  m_device.drawText("LOADING", {0, m_height / 2, m_width - 1, 20}, 0xFFFFFFFF, true);
  m_device.endScene();
  m_device.present();
}

// --- Drawing state ------------------------------------------------------------------------------

void aGraphServer::setViewport(const Rect16& rect) {
  // Kept as well as sent to the device, so that drawing code can read the clip and put it back
  // later.
  m_viewport = rect;
  m_device.setClip({rect.x, rect.y, rect.width, rect.height});
}

void aGraphServer::setBlendMode(int mode) {
  if (mode == m_blendMode) return;
  m_blendMode = mode;
  // Any mode other than 1 reaches the device as 0, while getBlendMode() returns the value as it
  // was given.
  m_device.setBlendMode(mode == 1 ? 1 : 0);
}

bool aGraphServer::setWindowIcon(const char* path) {
  unsigned size = 0;
  unsigned char* data = file_readFullAndMalloc(path, &size);
  aPicture picture;
  const bool decoded = data && picture_decode(data, size, picture);
  // The file's bytes are not needed after decoding, since the icon is set from the picture's own
  // pixels. free accepts the null left by a failed read.
  std::free(data);
  if (!decoded || !platform_windowSystem().setIcon(picture.pixels.data(), picture.width, picture.height)) {
    writeLog("aGraphServer. Cannot set window icon: %s", path ? path : "");
    return false;
  }
  return true;
}

// --- Screenshots --------------------------------------------------------------------------------

void aGraphServer::screenshot(const char* prefix) {
  if (!prefix) prefix = "screenshot";
  const std::string name = file_firstFreeNumbered(file_resolveFromHome(prefix), ".bmp", kMaxScreenshots);
  // The back buffer is read directly, so windowed and full screen both give width x height.
  if (!name.empty() && m_device.saveScreenshot(name.c_str(), fullScreen()))
    writeLog("Screenshot saved: %s", name.c_str());
  else
    writeLog("Screenshot save failed: %s", name.c_str());
}
