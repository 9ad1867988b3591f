// The graphics server over the recording render device and window system: mode choice and its
// log, presentation changes, the frame bracket, timing, the cursor, screenshots.
#include "tessel/graphics/a_graphserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "support/render_fixture.h"
#include "support/test_support.h"
#include "tessel/base/a_picturedecoder.h"
#include "tessel/graphics/a_texture.h"
#include "tessel/input/a_inputserver.h"
#include "tessel/platform/null/a_nullinputdevices.h"
#include "tessel/platform/null/a_nullrenderdevice.h"
#include "tessel/platform/null/a_nullwindowsystem.h"
#include "tessel/shell/a_entry.h"
#include "tessel/shell/a_messagepump.h"

namespace {

// Texture creation that takes time, to see the reload notice.
class SlowDevice : public aNullRenderDevice {
 public:
  // While this is null, creating a texture takes no time. A test can therefore load its pictures
  // first and attach the clock just before the reload it wants to measure.
  aVirtualClock* clock = nullptr;
  double secondsPerTexture = 0;
  aTextureId createTexture(const void* data, std::size_t size, std::uint32_t format, aTextureInfo& info) override {
    // The time passes inside the call, so code that looks at the clock between two textures sees
    // the cost of those already made.
    if (clock) clock->advance(secondsPerTexture);
    return aNullRenderDevice::createTexture(data, size, format, info);
  }
};

class GraphServerTest : public ::testing::Test {
 protected:
  // The server takes the window system, the render device and the clock from these global
  // settings, so they must be in place before make() is called.
  void SetUp() override {
    app_setInfo({"Korvane", "", "Korvane"});
    platform_setWindowSystem(&ws);
    platform_setRenderDevice(&device);
    timer_setSource(&clock);
    app_setHomeDir(home.path().c_str());
    // Index 0 is the 16-bit mode and index 1 the 32-bit one, both of the size that make() asks
    // for. Tests that need another list replace it before make().
    device.modes = {{800, 600, 60, aFormat_R5G6B5}, {800, 600, 75, aFormat_X8R8G8B8}};
  }
  void TearDown() override {
    // The server goes first: its destructor closes the window and logs the average fps, and so
    // still needs the parts that the following lines uninstall.
    server.reset();
    timer_setSource(nullptr);
    platform_setRenderDevice(nullptr);
    platform_setWindowSystem(nullptr);
    app_setInfo({});
  }
  aGraphServer& make(bool fullscreen = false, bool use32 = true, bool vsync = false) {
    // The new server is built before the assignment destroys the old one. A test that makes a
    // second server therefore calls server.reset() first, so that two never exist together.
    server = std::make_unique<aGraphServer>(800, 600, fullscreen, use32, nullptr, 100, vsync);
    return *server;
  }
  void frame(double seconds) {
    server->beginFrame();
    // The clock moves between the two calls, so the time counts as the frame's own work and
    // endFrame can add a wait on top of it.
    clock.advance(seconds);
    server->endFrame();
  }
  std::string picture(const char* name) {
    const std::string path = home.file(name);
    test::writeFile(path, test::pngBytes(std::vector<std::uint32_t>(4 * 2, 0xFFFFFFFF), 4, 2));
    return path;
  }
  // Position of the first matching call since the record was last cleared, or -1 if there is none.
  // Tests compare two positions to check the order of calls.
  int index(const std::string& call) const {
    auto it = std::find(device.calls.begin(), device.calls.end(), call);
    return it == device.calls.end() ? -1 : static_cast<int>(it - device.calls.begin());
  }

  test::TempDir home;
  test::LogCapture log;
  aVirtualClock clock;
  aNullWindowSystem ws;
  SlowDevice device;
  std::unique_ptr<aGraphServer> server;
};

struct ModeCase {
  const char* name;
  std::vector<aDisplayMode> modes;
  // Expected positions in `modes`, with -1 where no mode has both the wanted size and the format.
  int mode16, mode32;
  std::vector<std::string> lines;  // the mode lines in order, after the windowed one
};

TEST_F(GraphServerTest, ChoosesAndLogsFullScreenModes) {
  const ModeCase cases[] = {
      {"best rates, ties to the later mode",
       {{800, 600, 60, aFormat_R5G6B5},
        {800, 600, 75, aFormat_R5G6B5},
        {1024, 768, 85, aFormat_X8R8G8B8},
        {800, 600, 75, aFormat_X8R8G8B8},
        {800, 600, 75, aFormat_X8R8G8B8}},
       1,
       4,
       {"aGraphServer. Detected fullscreen mode:  800x 600  60Hz 23",
        "aGraphServer. Detected fullscreen mode:  800x 600  75Hz 23",
        "aGraphServer. Detected fullscreen mode:  800x 600  75Hz 22",
        "aGraphServer. Detected fullscreen mode:  800x 600  75Hz 22",
        "aGraphServer. Selected fullscreen 16 bit mode:  800x 600  75Hz 23",
        "aGraphServer. Selected fullscreen 32 bit mode:  800x 600  75Hz 22"}},
      {"no mode of the size",
       {{640, 480, 60, aFormat_R5G6B5}, {1024, 768, 60, aFormat_X8R8G8B8}},
       -1,
       -1,
       {"aGraphServer. 16 bit fullscreen mode not found", "aGraphServer. 32 bit fullscreen mode not found"}},
      {"only 32 bits, other formats ignored",
       {{800, 600, 60, aFormat_A8R8G8B8}, {800, 600, 100, aFormat_X8R8G8B8}},
       -1,
       1,
       {"aGraphServer. Detected fullscreen mode:  800x 600  60Hz 21",
        "aGraphServer. Detected fullscreen mode:  800x 600 100Hz 22", "aGraphServer. 16 bit fullscreen mode not found",
        "aGraphServer. Selected fullscreen 32 bit mode:  800x 600 100Hz 22"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    device.modes = c.modes;
    aGraphServer& gs = make();
    // In the first case, modes 3 and 4 are both 800 by 600 at 75 Hz in 32 bits, and the later one
    // wins. The 85 Hz mode is faster but has another size, so it is neither logged nor chosen.
    EXPECT_EQ(gs.getMode16(), c.mode16);
    EXPECT_EQ(gs.getMode32(), c.mode32);
    const auto lines = log.lines();
    // Stops the test here if lines are missing, since the range taken from `lines` below would
    // otherwise run past its end.
    ASSERT_GE(lines.size(), c.lines.size() + 1);
    EXPECT_EQ(lines[0], "aGraphServer. Detected  windowed  mode: 1024x 768  60Hz 22");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 1 + c.lines.size()), c.lines);
    server.reset();
  }
}

TEST_F(GraphServerTest, LogsAdapterFailuresAndTheVertexProcessing) {
  struct Case {
    bool hw, pure, failCaps;
    const char* line;
  };
  // PUREDEVICE counts only together with hardware processing, as the first case shows. In the last
  // case the capabilities cannot be read, and the server falls back to software although the
  // device has both.
  const Case cases[] = {
      {false, true, false, "aGraphServer: SOFTWARE_VERTEXPROCESSING"},
      {true, true, false, "aGraphServer: HARDWARE_VERTEXPROCESSING, PUREDEVICE"},
      {true, false, false, "aGraphServer: HARDWARE_VERTEXPROCESSING"},
      {true, true, true, "aGraphServer: SOFTWARE_VERTEXPROCESSING"},
  };
  for (const auto& c : cases) {
    log.clear();
    device.caps = {c.hw, c.pure};
    device.failCaps = c.failCaps;
    make();
    EXPECT_TRUE(log.contains(c.line)) << c.line;
    EXPECT_EQ(log.contains("aGraphServer. Cannot get adapter capabilities"), c.failCaps);
    server.reset();
  }
  log.clear();
  device.failCaps = false;
  device.failDesktopMode = true;
  device.failCreate = true;
  // The constructor still finishes when the device cannot be created. The server is then usable
  // but suspended, and the frame below passes without a present.
  make();
  EXPECT_TRUE(log.contains("aGraphServer. Cannot get adapter display mode"));
  EXPECT_FALSE(log.contains("windowed  mode:"));
  EXPECT_TRUE(log.contains("aGraphServer. Error create device object"));
  // Without a device every frame is skipped.
  server->beginFrame();
  EXPECT_TRUE(server->isSuspended());
  server->endFrame();
  EXPECT_EQ(device.presents, 0);
}

TEST_F(GraphServerTest, OpensTheWindowAndFillsTheShellServices) {
  aGraphServer& gs = make();
  EXPECT_EQ(ws.desc.title, "Korvane");
  EXPECT_EQ(ws.desc.width, 800);
  EXPECT_FALSE(ws.desc.fullscreen);
  EXPECT_EQ(gs.width(), 800);
  EXPECT_EQ(gs.height(), 600);
  // A reference to the shared services, not a copy, so the checks after server.reset() see that
  // the server took its three functions out again.
  aShellServices& services = shell_services();
  ASSERT_TRUE(services.screenSize && services.customCursor && services.fullscreen);
  int w = 0, h = 0;
  services.screenSize(w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_FALSE(services.customCursor());
  EXPECT_FALSE(services.fullscreen());
  // Windowed: the desktop's format, the window's size.
  EXPECT_EQ(device.params.format, std::uint32_t(aFormat_X8R8G8B8));
  EXPECT_EQ(device.params.width, 800);
  EXPECT_FALSE(device.params.fullscreen);
  server.reset();
  EXPECT_FALSE(services.screenSize || services.customCursor || services.fullscreen);
  EXPECT_FALSE(ws.hasWindow());
}

TEST_F(GraphServerTest, FullScreenPresentationTakesTheChosenMode) {
  // The arguments are full screen, 32 bits and vsync. With the fixture's modes this selects index
  // 1, the X8R8G8B8 one.
  aGraphServer& gs = make(true, true, true);
  EXPECT_TRUE(ws.desc.fullscreen);
  EXPECT_TRUE(device.params.fullscreen);
  EXPECT_EQ(device.params.format, std::uint32_t(aFormat_X8R8G8B8));
  EXPECT_EQ(device.params.backBuffers, 2);
  EXPECT_TRUE(device.params.vsync);
  gs.setMode(true, false, true);  // 16 bits: the R5G6B5 mode
  EXPECT_EQ(device.params.format, std::uint32_t(aFormat_R5G6B5));
  server.reset();

  // 32 bits wanted but only a 16-bit mode: the 16-bit one.
  device.modes = {{800, 600, 60, aFormat_R5G6B5}};
  // The wish for 32 bits gives way to the mode that exists, so full screen still opens.
  make(true, true, false);
  EXPECT_EQ(device.params.format, std::uint32_t(aFormat_R5G6B5));
  EXPECT_FALSE(device.params.vsync);
  server.reset();

  // No mode at all: zero parameters, which the device refuses.
  log.clear();
  device.modes.clear();
  make(true, true, false);
  EXPECT_TRUE(log.contains("aGraphServer. Error create device object"));
}

TEST_F(GraphServerTest, SetModeWithUnchangedValuesDoesNothing) {
  aGraphServer& gs = make(false, true, false);
  aImage image(picture("a.png").c_str(), aFormat_A4R4G4B4, aFormat_A8R8G8B8);
  // Forgets the calls made by the constructor and by loading the picture, so that an empty list
  // below speaks for setMode alone.
  device.clearRecord();
  ws.calls.clear();
  gs.setMode(false, true, false);
  EXPECT_TRUE(device.calls.empty());
  EXPECT_TRUE(ws.calls.empty());

  // Only vsync: the window is switched and the device reset, no texture reloaded.
  gs.setMode(false, true, true);
  EXPECT_TRUE(gs.isVsync());
  EXPECT_EQ(device.count("reset"), 1);
  EXPECT_FALSE(ws.calls.empty());
  // clearRecord does not touch this counter: the 1 is the picture's first load, before the record
  // was cleared. For the same reason the colour depth change below ends at 2 and not at 1.
  EXPECT_EQ(device.texturesCreated, 1);

  // The colour depth: every texture comes back in its 16-bit format behind the same handle.
  device.clearRecord();
  gs.setMode(false, false, true);
  EXPECT_EQ(device.count("reset"), 1);
  EXPECT_EQ(device.texturesCreated, 2);
  EXPECT_EQ(device.texturesReleased, 1);
  ASSERT_NE(image.texture(), nullptr);
  // The image object is the same, but the device texture behind it is new: number 1 was released
  // and number 2 created, in the first of the two formats given to the image.
  EXPECT_EQ(device.textures.at(image.texture()->texture()).info.format, std::uint32_t(aFormat_A4R4G4B4));
  // Textures are released before the device reset and created again after it; this line and the
  // next check both halves of that order.
  EXPECT_LT(index("releaseTexture 1"), index("reset"));
  EXPECT_LT(index("reset"), index("createTexture 2"));
  EXPECT_EQ(image.width(), 4);

  // setFullscreen with the current presentation does nothing.
  device.clearRecord();
  gs.setFullscreen(false);
  EXPECT_TRUE(device.calls.empty());
  gs.setFullscreen(true);
  EXPECT_TRUE(ws.fullscreen);
  EXPECT_EQ(device.count("reset"), 1);
}

TEST_F(GraphServerTest, SlowReloadShowsTheLoadingNoticeOnce) {
  aGraphServer& gs = make();
  std::vector<std::unique_ptr<aImage>> images;
  const std::string file = picture("p.png");
  // Each image gets a texture of its own although the file is the same. They are numbers 1 to 4,
  // so the reload creates 5 to 8.
  for (int i = 0; i < 4; ++i) images.push_back(std::make_unique<aImage>(file.c_str(), 0, 0));
  device.clock = &clock;
  device.secondsPerTexture = 0.6;
  device.clearRecord();
  gs.setMode(false, false, false);
  // A single notice, although the fourth texture of the reload starts later still, at 1800 ms.
  ASSERT_EQ(device.texts.size(), 1u);
  EXPECT_EQ(device.texts[0].text, "LOADING");
  EXPECT_TRUE(device.texts[0].centred);
  EXPECT_EQ(device.texts[0].rect.y, 300);
  EXPECT_EQ(device.texts[0].rect.width, 799);
  EXPECT_EQ(device.texts[0].colour, 0xFFFFFFFFu);
  // 0 ms, 600 ms, 1200 ms: shown before the third texture.
  const int notice = index("text LOADING");
  EXPECT_GT(notice, index("createTexture 6"));
  EXPECT_LT(notice, index("createTexture 7"));
  // The notice is ended and presented at once; otherwise it would not be on the screen while the
  // remaining textures load.
  EXPECT_EQ(device.calls[notice + 1], "endScene");
  EXPECT_EQ(device.calls[notice + 2], "present");

  device.clearRecord();
  // Four textures now take 0.4 seconds in all, too little for the notice to appear.
  device.secondsPerTexture = 0.1;
  gs.setMode(false, true, false);
  EXPECT_TRUE(device.texts.empty());
}

TEST_F(GraphServerTest, FrameBracket) {
  aGraphServer& gs = make();
  gs.background.create(picture("bg.png").c_str(), 0, 0);
  // The viewport, colour and blend mode are set to unusual values before the frame so that the
  // checks can tell what beginFrame resets and what it keeps: the viewport stays, the other two go
  // back to their defaults.
  gs.setViewport({10, 20, 30, 40});
  // Element 0 is the alpha byte: 10 is 0x0A, the top byte of the colour 0x0AFFFFFF expected for
  // the background sprite.
  gs.globalColour[0] = 10;
  gs.setBlendMode(1);
  gs.showFps = true;
  gs.fpsPos[0] = 7;
  gs.fpsPos[1] = 9;
  device.clearRecord();
  gs.beginFrame();
  EXPECT_FALSE(gs.isSuspended());
  EXPECT_EQ(gs.getBlendMode(), 0);
  EXPECT_EQ(gs.globalColourArgb(), 0xFFFFFFFFu);
  const std::vector<std::string> begin = {"clip 0,0,800,600", "clear FF000000",   "beginScene", "beginSprites",
                                          "sprite 1",         "clip 10,20,30,40", "blend 0"};
  // The background is drawn under the full-screen clip, and the caller's viewport is applied only
  // after it. A small viewport therefore does not cut the background.
  EXPECT_EQ(device.calls, begin);
  // The background: whole, white, at the origin, in the full-screen clip; it is drawn before the
  // global colour goes back to white, so a colour left from between frames still applies.
  ASSERT_EQ(device.sprites.size(), 1u);
  EXPECT_EQ(device.sprites[0].colour, 0x0AFFFFFFu);
  EXPECT_EQ(device.sprites[0].srcW, 4);
  EXPECT_EQ(device.clips[0].width, 800);

  device.clearRecord();
  gs.endFrame();
  // endFrame opens the viewport to the full screen before it writes the fps text; under the 30 by
  // 40 viewport the text at (7, 9) would have been clipped.
  EXPECT_EQ(gs.getViewport().width, 800);
  ASSERT_EQ(device.texts.size(), 1u);
  EXPECT_EQ(device.texts[0].text, "fps:  0.0");
  EXPECT_EQ(device.texts[0].rect.x, 7);
  EXPECT_EQ(device.texts[0].rect.y, 9);
  EXPECT_EQ(device.texts[0].rect.width, 120);
  EXPECT_EQ(device.texts[0].rect.height, 20);
  EXPECT_FALSE(device.texts[0].centred);
  const std::vector<std::string> end = {"clip 0,0,800,600", "text fps:  0.0", "endSprites", "endScene", "present"};
  EXPECT_EQ(device.calls, end);

  // Clearing is off with colour 0; a failed clear is logged.
  gs.clearColour = 0;
  device.clearRecord();
  gs.beginFrame();
  EXPECT_EQ(device.count("clear FF000000"), 0);
  gs.endFrame();
  gs.clearColour = 0xFF102030;
  device.failClear = true;
  gs.beginFrame();
  gs.endFrame();
  EXPECT_TRUE(log.contains("aGraphServer. Clear error"));
}

TEST_F(GraphServerTest, BlendModeIsSetOnlyWhenItChanges) {
  aGraphServer& gs = make();
  gs.beginFrame();
  device.clearRecord();
  // beginFrame has already set mode 0, so asking for it again sends nothing to the device.
  gs.setBlendMode(0);
  EXPECT_TRUE(device.calls.empty());
  gs.setBlendMode(1);
  gs.setBlendMode(1);
  gs.setBlendMode(0);
  EXPECT_EQ(device.calls, (std::vector<std::string>{"blend 1", "blend 0"}));
  gs.endFrame();
}

TEST_F(GraphServerTest, LostDeviceSkipsFramesAndResettableOneIsReset) {
  aGraphServer& gs = make();
  // A lost device cannot be reset yet, so the frame is skipped whole: neither beginFrame nor
  // endFrame leaves a call in the record.
  device.level = aCooperativeLevel::Lost;
  device.clearRecord();
  gs.beginFrame();
  EXPECT_TRUE(gs.isSuspended());
  gs.endFrame();
  EXPECT_TRUE(device.calls.empty());

  device.level = aCooperativeLevel::NotReset;
  // The reset happens inside beginFrame and the same frame goes on to be drawn, so no frame is
  // given up for it.
  gs.beginFrame();
  EXPECT_FALSE(gs.isSuspended());
  EXPECT_EQ(device.count("reset"), 1);
  EXPECT_LT(index("reset"), index("beginScene"));
  gs.endFrame();
  EXPECT_EQ(device.presents, 1);

  device.failReset = true;
  gs.reset();
  EXPECT_TRUE(log.contains("aGraphServer. Error reset device"));
}

TEST_F(GraphServerTest, FpsAverageWithoutSamplesDividesByOne) {
  make();
  server->beginFrame();
  server->endFrame();
  EXPECT_EQ(server->getFpsSamples(), 0);
  server.reset();
  // The average is logged by the destructor, which is why the server is destroyed before the
  // check. With no samples the sum of 0 is divided by 1, giving 0.0.
  EXPECT_TRUE(log.contains("aGraphServer. Average fps  0.0")) << log.text();
}

TEST_F(GraphServerTest, FpsIsSampledEveryThirdOfASecond) {
  aGraphServer& gs = make();
  for (int i = 0; i < 51; ++i) frame(0.02);  // the first frame only starts the clock
  EXPECT_NEAR(gs.getFps(), 50.0f, 0.1f);
  // The 50 timed frames of 0.02 seconds cover one second. At the same spacing a fourth sample
  // would fall at 1.28 seconds, after the loop has ended.
  EXPECT_EQ(gs.getFpsSamples(), 3);  // at 0.32, 0.64 and 0.96 seconds
  server.reset();
  EXPECT_TRUE(log.contains("aGraphServer. Average fps 50.0")) << log.text();
}

TEST_F(GraphServerTest, FrameCapWaitsTheRestOfTheFrame) {
  aGraphServer& gs = make();
  gs.maxFps = 50;
  // The first frame only starts the timing, so `before` is read after it and the next frame is
  // measured alone.
  frame(0);
  const double before = clock.now();
  frame(0.005);
  // (0.02 - 0.005) * 1000 milliseconds after the frame's own 5.
  EXPECT_NEAR(clock.now() - before, 0.020, 1e-6);
  const double slow = clock.now();
  frame(0.03);  // over the budget: no wait
  EXPECT_NEAR(clock.now() - slow, 0.030, 1e-6);
  // With no cap of the caller's, the server would pace only on a real clock. This one is virtual,
  // so the frame takes just its own millisecond.
  gs.maxFps = 0;
  const double free = clock.now();
  frame(0.001);
  EXPECT_NEAR(clock.now() - free, 0.001, 1e-6);
}

TEST_F(GraphServerTest, DrawsAndAnimatesTheInputServersCursor) {
  aNullInputDevices devices;
  platform_setInputDevices(&devices);
  aGraphServer& gs = make();
  {
    // The input server lives in an inner block so that it is gone before its devices are
    // uninstalled. The last frame, after the block, runs with no input server at all.
    aInputServer input;
    aImage image(picture("cursor.png").c_str(), 0, 0);
    aFrameSet frames;
    frames.addFrame(1, &image, {0, 0, 2, 2});
    frames.addFrame(1, &image, {2, 0, 2, 2});
    devices.setPointer(100, 50);
    input.update();
    // The last two numbers are the hot spot. They are subtracted from the pointer at (100, 50), so
    // the sprite is expected at (95, 47). The 0.1 is the time each frame of the animation is
    // shown.
    input.setCursor(&frames, 0.1f, 5, 3);
    EXPECT_TRUE(shell_services().customCursor());

    device.clearRecord();
    frame(0);  // starts the clock
    frame(0.06);
    // One cursor sprite for each of the two frames so far, the second still showing the first
    // picture because only 0.06 of its 0.1 seconds are used.
    ASSERT_EQ(device.sprites.size(), 2u);
    EXPECT_EQ(device.sprites[0].x, 95);
    EXPECT_EQ(device.sprites[0].y, 47);
    EXPECT_EQ(device.sprites[1].srcX, 0);
    frame(0.06);  // the timer passes 0.1 after this frame's drawing
    EXPECT_EQ(device.sprites.back().srcX, 0);
    frame(0.06);
    EXPECT_EQ(device.sprites.back().srcX, 2);
    EXPECT_EQ(frames.currentFrame(), 0);  // the input server's own copy is not stepped

    // Exclusive mouse: no cursor drawn.
    input.resetMouse(false);
    device.clearRecord();
    frame(0.06);
    EXPECT_TRUE(device.sprites.empty());
    // `frames` and `image` are declared after `input` and so are destroyed before it. The cursor
    // is removed while both still exist.
    input.setCursor(nullptr, 0, 0, 0);
  }
  frame(0.06);
  platform_setInputDevices(nullptr);
  (void)gs;
}

TEST_F(GraphServerTest, ScreenshotTakesTheFirstFreeNumber) {
  aGraphServer& gs = make();
  // The test makes the directory itself, because the two files that occupy numbers 000 and 001
  // have to be written into it.
  std::filesystem::create_directories(home.path() + "userdata");
  test::writeFile(home.file("userdata/screenshot000.bmp"), "x");
  test::writeFile(home.file("userdata/screenshot001.bmp"), "x");
  gs.screenshot("userdata/screenshot");
  const std::string expected = home.path() + "userdata/screenshot002.bmp";
  EXPECT_TRUE(log.contains("Screenshot saved: " + expected)) << log.text();
  EXPECT_TRUE(std::filesystem::exists(expected));
  // Without a name the prefix is "screenshot" in the home directory, with a numbering of its own
  // that starts at 000.
  gs.screenshot(nullptr);
  EXPECT_TRUE(log.contains("Screenshot saved: " + home.path() + "screenshot000.bmp"));
  // Number 002 was written above, so the failed attempt is reported under 003.
  device.failScreenshot = true;
  gs.screenshot("userdata/screenshot");
  EXPECT_TRUE(log.contains("Screenshot save failed: " + home.path() + "userdata/screenshot003.bmp"));
}

// The real device under the server: a frame with its background and fps text, a screenshot.
TEST(GraphServerSdl, RendersAFrameAndSavesAScreenshot) {
  aSdlPlatform platform;
  aPlatformInstall install(platform.parts());
  test::TempDir home;
  app_setHomeDir(home.path().c_str());
  test::LogCapture log;
  {
    // The inner block ends the server before the last check, which looks for the average fps line
    // its destructor writes.
    aGraphServer gs(800, 600, false, true);
    const std::string bg = home.file("bg.png");
    std::vector<std::uint32_t> px(800 * 600, 0xFF336699);
    test::writeFile(bg, test::pngBytes(px, 800, 600));
    gs.background.create(bg.c_str(), 0, 0);
    gs.showFps = true;
    gs.beginFrame();
    gs.endFrame();
    std::vector<std::uint32_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(gs.device().readPixels(frame, w, h));
    // Pixels lie row by row, so this is column 400 of row 300, the middle of the screen and far
    // from the fps text.
    EXPECT_EQ(frame[300 * 800 + 400], 0xFF336699u);
    EXPECT_NE(frame[12 * 800 + 10], 0xFF336699u);  // the fps text in the corner
    gs.screenshot("shot");
    EXPECT_TRUE(log.contains("Screenshot saved: " + home.path() + "shot000.bmp")) << log.text();
    const std::string file = test::readFile(home.file("shot000.bmp"));
    aPicture shot;
    ASSERT_TRUE(picture_decode(file.data(), file.size(), shot));
    // The saved file must hold exactly the pixels read back before it, so the BMP is neither
    // flipped nor changed in its colours.
    EXPECT_EQ(shot.pixels, frame);
  }
  EXPECT_TRUE(log.contains("aGraphServer. Average fps"));
}

TEST(GraphServerSdl, ResetEventAndFullScreenKeepTexturesAndTheBackBuffer) {
  aSdlPlatform platform;
  aPlatformInstall install(platform.parts());
  test::TempDir home;
  test::LogCapture log;
  // Declared after the platform and its installation, so it is destroyed before them.
  aGraphServer gs(800, 600, false, true);
  const std::string file = home.file("red.png");
  test::writeFile(file, test::pngBytes(std::vector<std::uint32_t>(30 * 30, 0xFFFF0000), 30, 30));
  aImage image(file.c_str(), aFormat_R5G6B5, aFormat_A8R8G8B8);
  // Draws the picture through the same handle every time and returns the pixel at (110, 110),
  // inside the 30 by 30 square that starts at (100, 100). If the frame has the wrong size it
  // returns 0 instead of indexing past the end, and the caller's comparison fails.
  auto drawn = [&]() {
    gs.beginFrame();
    image.drawWhole(100, 100);
    gs.endFrame();
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(gs.device().readPixels(px, w, h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    return px.size() == 800u * 600 ? px[110 * 800 + 110] : 0u;
  };
  EXPECT_EQ(drawn(), 0xFFFF0000u);

  // SDL says the device was lost: the next frame takes the reset path and the same handle draws.
  SDL_Event e{};
  e.type = SDL_RENDER_DEVICE_RESET;
  SDL_PushEvent(&e);
  EXPECT_EQ(drawn(), 0xFFFF0000u);
  EXPECT_EQ(gs.device().testCooperativeLevel(), aCooperativeLevel::Ok);
  // Empties the SDL queue so that no leftover event reaches the frames that follow.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  // Full screen on the desktop-sized window: the letterbox modes exist, the back buffer stays.
  EXPECT_GE(gs.getMode32(), 0);
  gs.setMode(true, true, false);
  EXPECT_TRUE(gs.isFullscreen());
  EXPECT_EQ(drawn(), 0xFFFF0000u);
  // 16-bit colour reloads the picture in its 16-bit format (pure red survives 5-6-5).
  gs.setMode(true, false, false);
  EXPECT_EQ(drawn(), 0xFFFF0000u);
  EXPECT_EQ(image.width(), 30);
  // Back to a window and 32 bits in one call, so the reload must also work in the other direction.
  gs.setMode(false, true, false);
  EXPECT_EQ(drawn(), 0xFFFF0000u);
  EXPECT_FALSE(log.contains("Error reset device")) << log.text();
}

}  // namespace
