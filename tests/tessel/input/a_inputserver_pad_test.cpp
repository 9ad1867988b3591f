// Game controllers as keys: pad bits from the null devices become the arrows, Enter and Escape.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/test_support.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/input/a_inputserver.h"
#include "tessel/platform/null/a_nullinputdevices.h"
#include "tessel/platform/null/a_nullwindowsystem.h"
#include "tessel/shell/a_entry.h"

namespace {

// Runs an input server over scripted null devices and checks that controller bits come out as
// ordinary key states. A test sets the bit mask in devices.pads, calls update() once per frame and
// reads getKey(). Each state depends on the frame before, so the number and order of update()
// calls are part of what is tested. The window system and the devices are installed before the
// server is built and taken away only after it is destroyed.
class PadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_setWindowSystem(&ws);
    platform_setInputDevices(&devices);
    ws.createWindow({});
    server = std::make_unique<aInputServer>();
  }
  void TearDown() override {
    server.reset();
    platform_setInputDevices(nullptr);
    platform_setWindowSystem(nullptr);
  }

  test::LogCapture log;
  aNullWindowSystem ws;
  aNullInputDevices devices;
  std::unique_ptr<aInputServer> server;
};

struct PadKeyCase {
  unsigned bit;
  int key;
};

class PadKeys : public PadTest, public ::testing::WithParamInterface<PadKeyCase> {};

TEST_P(PadKeys, PressedForOneFrameThenHeldAndReleasedOnUnplug) {
  const PadKeyCase& c = GetParam();
  devices.pads = c.bit;
  server->update();
  EXPECT_EQ(server->getKey(c.key), aKeyState_Pressed);
  server->update();
  EXPECT_EQ(server->getKey(c.key), aKeyState_Held);
  // An empty mask is all the server sees of an unplugged controller, so held keys have to be let
  // go from that alone.
  devices.pads = 0;  // unplugged
  server->update();
  EXPECT_EQ(server->getKey(c.key), aKeyState_Released);
  server->update();
  EXPECT_EQ(server->getKey(c.key), aKeyState_Up);
  // No other key moved.
  for (int k = 0; k < 256; ++k) {
    if (k == c.key) continue;
    EXPECT_EQ(server->getKey(k), aKeyState_Up) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, PadKeys,
                         ::testing::Values(PadKeyCase{aPad_Up, DIK_UP}, PadKeyCase{aPad_Down, DIK_DOWN},
                                           PadKeyCase{aPad_Left, DIK_LEFT}, PadKeyCase{aPad_Right, DIK_RIGHT},
                                           PadKeyCase{aPad_Accept, DIK_RETURN}, PadKeyCase{aPad_Back, DIK_ESCAPE}));

TEST_F(PadTest, UnplugReleasesEveryPadKeyButKeepsTheKeyboards) {
  devices.pads = aPad_Up | aPad_Right | aPad_Accept;
  // DIK_UP now has two sources, the pad and the keyboard; the other two keys have only the pad.
  devices.setKey(DIK_UP, true);
  server->update();
  // The second poll moves the keys from pressed to held, so the unplug below starts from held.
  server->update();
  for (int k : {DIK_UP, DIK_RIGHT, DIK_RETURN}) EXPECT_EQ(server->getKey(k), aKeyState_Held) << k;
  devices.pads = 0;
  server->update();
  EXPECT_EQ(server->getKey(DIK_UP), aKeyState_Held);  // still down on the keyboard
  EXPECT_EQ(server->getKey(DIK_RIGHT), aKeyState_Released);
  EXPECT_EQ(server->getKey(DIK_RETURN), aKeyState_Released);
}

TEST_F(PadTest, PadKeysWorkWithoutAKeyboardAndAfterAFailedKeyboardRead) {
  devices.pads = aPad_Down;
  // Queues a failure for the keyboard read of the next update; index 0 is the keyboard.
  devices.results[0].push_back(aInputRead::Failed);
  server->update();
  EXPECT_EQ(server->getKey(DIK_DOWN), aKeyState_Pressed);
  devices.pads = 0;
  devices.results[0].push_back(aInputRead::Failed);
  server->update();  // the keyboard's old snapshot stays, the pad's key does not
  EXPECT_EQ(server->getKey(DIK_DOWN), aKeyState_Released);

  // Destroyed first on purpose: assigning a new server directly would build it while the old one
  // is still alive.
  server.reset();
  // Has to be cleared before the constructor runs, since that is where the devices are created.
  devices.available[0] = false;
  server = std::make_unique<aInputServer>();
  devices.pads = aPad_Back;
  server->update();
  EXPECT_EQ(server->getKey(DIK_ESCAPE), aKeyState_Pressed);
  devices.pads = 0;
  server->update();
  EXPECT_EQ(server->getKey(DIK_ESCAPE), aKeyState_Released);
}

TEST_F(PadTest, RecordedPadPressesPlayBackAsKeys) {
  server->startRecording();
  devices.pads = aPad_Left;
  server->update();
  devices.pads = 0;
  server->update();
  // Copied before stopLog(), so the playback bytes do not depend on the server's own buffer.
  const std::vector<unsigned char> recorded = server->getLog();
  server->stopLog();
  // The pads stay at 0 from here on, so a pressed DIK_LEFT can only come from the log.
  server->startPlayback(recorded.data(), recorded.size());
  server->update();
  EXPECT_EQ(server->getKey(DIK_LEFT), aKeyState_Pressed);
  server->update();
  EXPECT_EQ(server->getKey(DIK_LEFT), aKeyState_Released);
}

TEST_F(PadTest, InputLogIntoTheUserdataRoot) {
  test::TempDir home, user;
  app_setHomeDir(home.path().c_str());
  {
    // Must outlive the server.reset() below, because the destructor writes its log through the
    // userdata root.
    aFileServer files;
    files.assign("userdata", user.path().c_str());
    server->startRecording();
    server->update();
    server->saveLog("userdata:run");
    EXPECT_TRUE(log.contains("Input log saved: " + user.file("run000.input"))) << log.text();
    // Destroyed while recording: the "error" log goes to the player's folder too.
    server->startRecording();
    server->update();
    server.reset();
    EXPECT_FALSE(test::readFile(user.file("error000.input")).empty());
  }
  app_setHomeDir(nullptr);
}

}  // namespace
