// The graphics server's own frame pacing, the window icon and screenshots into a root.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "support/render_fixture.h"
#include "support/test_support.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/graphics/a_graphserver.h"
#include "tessel/platform/null/a_nullrenderdevice.h"
#include "tessel/platform/null/a_nullwindowsystem.h"
#include "tessel/shell/a_entry.h"

namespace {

// A virtual clock that says it is real, so that the server paces on it; its sleeps are recorded
// and jump the clock like its spins.
class PacedClock : public aVirtualClock {
 public:
  bool isReal() const override { return true; }
  void sleepUntil(double until) override {
    sleeps.push_back(until - now());
    spinUntil(until);
  }
  std::vector<double> sleeps;
};

struct CapCase {
  const char* name;
  int maxFps;
  bool autoCap, vsync, realClock;
  int refresh;
  int expected;
};

class FrameCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(FrameCap, ChoosesTheRate) {
  const CapCase& c = GetParam();
  EXPECT_EQ(graph_frameCap(c.maxFps, c.autoCap, c.vsync, c.realClock, c.refresh), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameCap,
                         ::testing::Values(CapCase{"CallersCapWins", 50, true, false, true, 144, 50},
                                           CapCase{"CallersCapEvenWithVsync", 30, true, true, false, 60, 30},
                                           CapCase{"RefreshRate", 0, true, false, true, 75, 75},
                                           CapCase{"UnknownRefreshIs60", 0, true, false, true, 0, 60},
                                           CapCase{"NegativeCapIsNone", -5, true, false, true, 0, 60},
                                           CapCase{"VsyncPacesItself", 0, true, true, true, 60, 0},
                                           CapCase{"VirtualTimeIsNotPaced", 0, true, false, false, 60, 0},
                                           CapCase{"SwitchedOff", 0, false, false, true, 60, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class PacingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_setInfo({"Korvane", "", "Korvane"});
    platform_setWindowSystem(&ws);
    platform_setRenderDevice(&device);
    timer_setSource(&clock);
    app_setHomeDir(home.path().c_str());
    device.modes = {{800, 600, 60, aFormat_X8R8G8B8}};
  }
  void TearDown() override {
    server.reset();
    timer_setSource(nullptr);
    platform_setRenderDevice(nullptr);
    platform_setWindowSystem(nullptr);
    app_setInfo({});
    app_setHomeDir(nullptr);
  }
  aGraphServer& make(bool fullscreen = false, bool vsync = false) {
    server = std::make_unique<aGraphServer>(800, 600, fullscreen, true, nullptr, 100, vsync);
    return *server;
  }
  // One frame that takes `seconds` of work; gives the time from its start to the next one.
  double frame(double seconds) {
    const double start = clock.now();
    server->beginFrame();
    clock.advance(seconds);
    server->endFrame();
    return clock.now() - start;
  }

  test::TempDir home;
  test::LogCapture log;
  PacedClock clock;
  aNullWindowSystem ws;
  aNullRenderDevice device;
  std::unique_ptr<aGraphServer> server;
};

TEST_F(PacingTest, WindowedFramesArriveAtTheRefreshRateAndSleep) {
  device.desktop.refreshRate = 75;
  make();
  frame(0);  // starts the clock
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(frame(0.004), 1.0 / 75, 1e-5) << i;
  // Each wait sleeps all but its last millisecond: 1/75 s less the 4 ms of work, less 1 ms.
  ASSERT_FALSE(clock.sleeps.empty());
  EXPECT_NEAR(clock.sleeps.back(), 1.0 / 75 - 0.004 - 0.001, 1e-5);
  // A frame over its budget is not held back.
  EXPECT_NEAR(frame(0.030), 0.030, 1e-6);
}

TEST_F(PacingTest, UnknownRefreshPacesAt60AndVsyncedFullScreenIsLeftAlone) {
  device.desktop.refreshRate = 0;
  aGraphServer& gs = make();
  frame(0);
  EXPECT_NEAR(frame(0.002), 1.0 / 60, 1e-5);
  gs.autoFrameCap = false;
  EXPECT_NEAR(frame(0.002), 0.002, 1e-6);
  gs.autoFrameCap = true;
  server.reset();
  make(true, true);  // full screen with vertical sync: present waits, not the server
  ASSERT_TRUE(server->presentParams().vsync);
  frame(0);
  EXPECT_NEAR(frame(0.002), 0.002, 1e-6);
}

TEST(TimerWait, SleepsAllButTheLastMillisecond) {
  PacedClock clock;
  timer_setSource(&clock);
  aTimer timer;
  const double start = clock.now();
  timer.wait(10);
  EXPECT_NEAR(clock.now() - start, 0.010, 1e-9);
  ASSERT_EQ(clock.sleeps.size(), 1u);
  EXPECT_NEAR(clock.sleeps[0], 0.009, 1e-9);
  clock.sleeps.clear();
  timer.wait(1);  // too short to sleep: spun
  EXPECT_TRUE(clock.sleeps.empty());
  timer_setSource(nullptr);
}

TEST(TimerWait, RealClockWaitReturnsAfterTheSpan) {
  // The real clock sleeps first: the wait still lasts its span (never shorter).
  aTimer timer;
  timer.reset();
  timer.wait(5);
  EXPECT_GE(timer.getSeconds(), 0.005f);
}

TEST_F(PacingTest, WindowIconFromAPicture) {
  aGraphServer& gs = make();
  const std::string path = home.file("icon.png");
  test::writeFile(path, test::pngBytes({0xFF102030, 0x80405060, 0x00000000, 0xFFFFFFFF}, 2, 2));
  ASSERT_TRUE(gs.setWindowIcon(path.c_str()));
  EXPECT_EQ(ws.iconWidth, 2);
  EXPECT_EQ(ws.iconHeight, 2);
  EXPECT_EQ(ws.icon, (std::vector<std::uint32_t>{0xFF102030, 0x80405060, 0x00000000, 0xFFFFFFFF}));

  test::writeFile(home.file("broken.png"), "\x89PNG\r\n\x1a\n-not-a-picture");
  for (const char* bad : {"broken.png", "missing.png"}) {
    EXPECT_FALSE(gs.setWindowIcon(home.file(bad).c_str())) << bad;
    EXPECT_TRUE(log.contains(std::string("aGraphServer. Cannot set window icon: ") + home.file(bad))) << bad;
  }
}

TEST_F(PacingTest, ScreenshotIntoARootGoesWhereTheRootPoints) {
  test::TempDir user;
  aFileServer files;
  files.assign("userdata", user.path().c_str());
  aGraphServer& gs = make();
  test::writeFile(user.file("screenshot000.bmp"), "x");
  gs.screenshot("userdata:screenshot");
  EXPECT_TRUE(std::filesystem::exists(user.file("screenshot001.bmp")));
  EXPECT_TRUE(log.contains("Screenshot saved: " + user.file("screenshot001.bmp"))) << log.text();
  EXPECT_FALSE(std::filesystem::exists(home.file("userdata:screenshot000.bmp")));
}

}  // namespace
