// The window procedure's flags and the pump over the null window system.
#include "tessel/shell/a_messagepump.h"

#include <gtest/gtest.h>

#include "tessel/platform/null/a_nullwindowsystem.h"

namespace {

// Feeds events through the null window system and counts the audio calls, so a test can follow the
// pump's active and quit flags without a real window or sound device.
class PumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_setWindowSystem(&ws);
    // The flags are process-wide; a quit or an inactive state left by another test would change
    // the first pump.
    app_resetFlags();
    ws.createWindow({});
    shell_services() = {};
    shell_services().audioInitialised = [this] { return audioReady; };
    shell_services().pauseAudio = [this] { ++pauses; };
    shell_services().resumeAudio = [this] { ++resumes; };
  }
  void TearDown() override {
    // The hooks capture this fixture, so they must be dropped before it is destroyed.
    shell_services() = {};
    app_resetFlags();
    platform_setWindowSystem(nullptr);
  }
  aNullWindowSystem ws;
  bool audioReady = true;
  int pauses = 0, resumes = 0;
};

// Closing sets the quit flag alone; the application still counts as active.
TEST_F(PumpTest, CloseSetsQuit) {
  ws.push(aWindowEventType::Close);
  EXPECT_FALSE(app_isQuit());
  pumpMessages();
  EXPECT_TRUE(app_isQuit());
  EXPECT_TRUE(app_isActive());
}

// While active, a call handles one event and returns, so the close request behind the cursor event
// has to wait for the second call.
TEST_F(PumpTest, ActiveTakesAtMostOneEventPerCall) {
  ws.push(aWindowEventType::SetCursor);
  ws.push(aWindowEventType::Close);
  pumpMessages();
  EXPECT_FALSE(app_isQuit());
  EXPECT_EQ(ws.pending(), 1u);
  pumpMessages();
  EXPECT_TRUE(app_isQuit());
}

// Six events are queued. The first call takes one and the second takes three, the second
// deactivation, the cursor event and the first activation, which leaves two. Audio follows changes
// of the active flag, not the number of events.
TEST_F(PumpTest, InactiveBlocksUntilActivatedAndPausesAudioOnce) {
  ws.push(aWindowEventType::Deactivate);
  ws.push(aWindowEventType::Deactivate);
  ws.push(aWindowEventType::SetCursor);
  ws.push(aWindowEventType::Activate);
  ws.push(aWindowEventType::Activate);
  ws.push(aWindowEventType::Close);
  pumpMessages();  // takes the first deactivation only
  EXPECT_FALSE(app_isActive());
  EXPECT_EQ(pauses, 1);
  pumpMessages();  // waits through the second deactivation up to the first activation
  EXPECT_TRUE(app_isActive());
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(ws.pending(), 2u);
  pumpMessages();  // second activation: already active, no second resume
  EXPECT_EQ(resumes, 1);
  pumpMessages();
  EXPECT_TRUE(app_isQuit());
}

// The minimised state of the window outweighs the event code. The application was active before,
// so this is a change and pauses the audio once.
TEST_F(PumpTest, MinimisingCountsAsDeactivationEvenOnAnActivateCode) {
  ws.setMinimized(true);
  windowProc({aWindowEventType::Activate});
  EXPECT_FALSE(app_isActive());
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 0);
}

// Covers both ways of having no audio: a hook that answers false, and no hook at all. An empty
// hook must be tested before it is called.
TEST_F(PumpTest, NoAudioDeviceNoPauseOrResume) {
  audioReady = false;
  windowProc({aWindowEventType::Deactivate});
  windowProc({aWindowEventType::Activate});
  EXPECT_EQ(pauses, 0);
  EXPECT_EQ(resumes, 0);
  shell_services().audioInitialised = nullptr;
  windowProc({aWindowEventType::Deactivate});
  windowProc({aWindowEventType::Activate});
  EXPECT_EQ(pauses, 0);
}

// The second call starts out inactive and would wait for an activation that is not in the queue,
// so the quit flag has to end the wait too.
TEST_F(PumpTest, CloseWhileInactiveEndsTheWait) {
  ws.push(aWindowEventType::Deactivate);
  ws.push(aWindowEventType::Close);
  pumpMessages();
  pumpMessages();
  EXPECT_TRUE(app_isQuit());
  EXPECT_FALSE(app_isActive());
}

// One situation of the mouse pointer and the result expected for it: 1 for the arrow shown, 0 for
// hidden.
struct CursorCase {
  bool inputServer;
  bool mouseVisible;
  bool customCursor;
  int x, y;
  int expectedShown;  // -1: left alone
};

class SetCursorRule : public PumpTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(SetCursorRule, ChoosesThePointer) {
  const CursorCase& c = GetParam();
  // A missing input server is expressed by leaving this hook empty, which is different from a hook
  // that reports an invisible mouse.
  if (c.inputServer) shell_services().mouseVisible = [c] { return c.mouseVisible; };
  shell_services().screenSize = [](int& w, int& h) { w = 800, h = 600; };
  shell_services().customCursor = [c] { return c.customCursor; };
  ws.setCursorPos(c.x, c.y);
  windowProc({aWindowEventType::SetCursor});
  EXPECT_EQ(ws.systemCursorShown, c.expectedShown);
}

// The screen is 800 by 600, so the last pixel inside is 799, 599. At x = 800 or y = -1 the pointer
// is outside, and the pump leaves it as the system has it.
INSTANTIATE_TEST_SUITE_P(Cases, SetCursorRule,
                         ::testing::Values(CursorCase{false, true, false, 10, 10, -1},  // no input server
                                           CursorCase{true, false, false, 10, 10, 0},   // exclusive mouse
                                           CursorCase{true, true, true, 10, 10, 0},     // custom cursor drawn
                                           CursorCase{true, true, false, 10, 10, 1},    // arrow
                                           CursorCase{true, true, false, 799, 599, 1},
                                           CursorCase{true, true, false, 800, 10, -1},  // outside
                                           CursorCase{true, true, false, 10, -1, -1}));

// No events are queued here, so the hook runs on an idle pump as well.
TEST_F(PumpTest, OnPumpRunsEveryCall) {
  int served = 0;
  shell_services().onPump = [&] { ++served; };
  pumpMessages();
  pumpMessages();
  EXPECT_EQ(served, 2);
}

}  // namespace
