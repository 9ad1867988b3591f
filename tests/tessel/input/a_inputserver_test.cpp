// The input server over scripted devices: key states, joystick directions, failures, the input log.
#include "tessel/input/a_inputserver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "support/test_support.h"
#include "tessel/base/a_keys.h"
#include "tessel/platform/null/a_nullinputdevices.h"
#include "tessel/platform/null/a_nullwindowsystem.h"
#include "tessel/shell/a_entry.h"
#include "tessel/shell/a_messagepump.h"

namespace {

// Checks the input server against devices whose every reading is set by the test. A test scripts
// the devices, builds the server with make(), calls update() once per poll and compares key,
// button and direction states, log lines or recorded bytes. The later tests record a session with
// the input log and play it back, whole or damaged, or save it to numbered files. The window
// system, the devices and the shell flags are shared by the whole process, so the fixture sets
// them up before the server and clears them after it.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_setWindowSystem(&ws);
    platform_setInputDevices(&devices);
    app_resetFlags();
    ws.createWindow({});
  }
  void TearDown() override {
    // Goes first, while the devices it was built on are still installed.
    server.reset();
    platform_setInputDevices(nullptr);
    platform_setWindowSystem(nullptr);
    app_resetFlags();
  }
  // Not part of SetUp, because a test must script which devices exist before the constructor looks
  // for them. The reference is valid until server is reset or replaced.
  aInputServer& make() {
    server = std::make_unique<aInputServer>();
    return *server;
  }

  test::LogCapture log;
  aNullWindowSystem ws;
  aNullInputDevices devices;
  std::unique_ptr<aInputServer> server;
};

struct KeySequenceCase {
  const char* name;
  std::vector<bool> down;  // what the device reports at each poll
  // One state per entry of down, so both lists need the same length: 0 is up, 2 just pressed, 3
  // held and 1 just released.
  std::vector<int> states;
};

class KeySequence : public InputTest, public ::testing::WithParamInterface<KeySequenceCase> {};

TEST_P(KeySequence, FollowsTheFourStateMachine) {
  // Index 2 is the joystick, which the null devices leave out unless asked.
  devices.available[2] = true;
  aInputServer& input = make();
  const KeySequenceCase& c = GetParam();
  for (std::size_t i = 0; i < c.down.size(); ++i) {
    devices.setKey(DIK_LEFT, c.down[i]);
    devices.mouse.buttons[aMouse_Right] = c.down[i] ? 0x80 : 0;
    devices.joystick.buttons[5] = c.down[i] ? 0x80 : 0;
    // The axis rests at 32767 and 0 is fully left, so the direction goes down and up together with
    // the key and the buttons.
    devices.joystick.x = c.down[i] ? 0 : 32767;
    input.update();
    EXPECT_EQ(input.getKey(DIK_LEFT), c.states[i]) << "poll " << i;
    EXPECT_EQ(input.getMouseButton(aMouse_Right), c.states[i]) << "poll " << i;
    EXPECT_EQ(input.getJoyButton(5), c.states[i]) << "poll " << i;
    EXPECT_EQ(input.getJoyDirection(aJoy_Left), c.states[i]) << "poll " << i;
    EXPECT_EQ(input.getKey(DIK_RIGHT), 0);
  }
}

// In TapOnePoll the second press follows the released state directly: 1, 0, 1 gives 2, 1, 2
// without passing through up.
INSTANTIATE_TEST_SUITE_P(Input, KeySequence,
                         ::testing::Values(KeySequenceCase{"HeldThreePolls", {1, 1, 1, 0, 0}, {2, 3, 3, 1, 0}},
                                           KeySequenceCase{"TapOnePoll", {1, 0, 1}, {2, 1, 2}},
                                           // A press and a release between two polls leave no trace.
                                           KeySequenceCase{"BetweenPollsUnseen", {0, 0}, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, JoystickButtonsAndHotPluggedDeviceFollowTheStates) {
  devices.available[2] = true;
  aInputServer& input = make();
  // The last of the 32 buttons, to catch a loop that stops short.
  devices.joystick.buttons[31] = 0x80;
  input.update();
  EXPECT_EQ(input.getJoyButton(31), 2);
  input.update();
  EXPECT_EQ(input.getJoyButton(31), 3);
  // Unplugged: the button must not stay held.
  devices.release(aInputDevice::Joystick);
  input.update();
  // With the device gone the button reads as up, so it takes the normal way out: 3, then 1, then
  // 0.
  EXPECT_EQ(input.getJoyButton(31), 1);
  input.update();
  EXPECT_EQ(input.getJoyButton(31), 0);
}

struct AxisCase {
  std::int32_t x, y;
  // Expected states after a single update, so a direction is either 2 (just pressed) or 0 (up).
  int up, down, left, right;
};

class JoystickAxes : public InputTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(JoystickAxes, ExactlyCentreIsNeitherSide) {
  devices.available[2] = true;
  aInputServer& input = make();
  devices.joystick.x = GetParam().x;
  devices.joystick.y = GetParam().y;
  input.update();
  EXPECT_EQ(input.getJoyDirection(aJoy_Up), GetParam().up);
  EXPECT_EQ(input.getJoyDirection(aJoy_Down), GetParam().down);
  EXPECT_EQ(input.getJoyDirection(aJoy_Left), GetParam().left);
  EXPECT_EQ(input.getJoyDirection(aJoy_Right), GetParam().right);
}

// There is no dead zone: x = 32766 already presses left and 32768 presses right, while 32767
// presses neither. The last case pushes both axes to their ends, which gives left and down at
// once.
INSTANTIATE_TEST_SUITE_P(Input, JoystickAxes,
                         ::testing::Values(AxisCase{32766, 32767, 0, 0, 2, 0}, AxisCase{32767, 32767, 0, 0, 0, 0},
                                           AxisCase{32768, 32767, 0, 0, 0, 2}, AxisCase{32767, 32766, 2, 0, 0, 0},
                                           AxisCase{32767, 32768, 0, 2, 0, 0}, AxisCase{0, 65535, 0, 2, 2, 0}));

TEST_F(InputTest, NoJoystickIsLoggedAndDirectionsStayUp) {
  aInputServer& input = make();
  EXPECT_TRUE(log.contains("aInputServer. Error create joystick device"));
  for (int i = 0; i < 3; ++i) input.update();
  // The missing stick must rest at the centre and not at 0, since 0 would read as left and up held
  // down.
  EXPECT_EQ(input.rawJoystick().x, 32767);
  EXPECT_EQ(input.rawJoystick().y, 32767);
  for (int d = 0; d < 4; ++d) EXPECT_EQ(input.getJoyDirection(d), 0);
  // A device that could not be created is reported once at creation, not again at each poll.
  EXPECT_FALSE(log.contains("Error get joystick device state"));
}

TEST_F(InputTest, MissingSystemAndDevicesAreLoggedAndTheServerStillWorks) {
  devices.canOpen = false;
  devices.available[0] = devices.available[1] = false;
  aInputServer& input = make();
  const std::vector<std::string> expected = {
      "aInputServer. Error create DirectInput", "aInputServer. Error create keyboard device",
      "aInputServer. Error create joystick device", "aInputServer. Error create mouse device"};
  // Compares the whole log, which fixes the order of creation as well: keyboard, joystick, mouse,
  // and no further line.
  EXPECT_EQ(log.lines(), expected);
  devices.pointerX = 40;
  input.update();
  // Starts at -1 so that the zeros below prove getMousePos() wrote them; the pointer moved to 40
  // is not picked up.
  int x = -1, y = -1;
  input.getMousePos(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(input.getKey(DIK_ESCAPE), 0);
}

TEST_F(InputTest, LostDeviceIsAcquiredAgainOnceAndOtherFailuresKeepTheOldState) {
  aInputServer& input = make();
  devices.setKey(DIK_A, true);
  input.update();
  EXPECT_EQ(input.getKey(DIK_A), 2);

  // Drops the calls made so far, so the count below covers one update only.
  devices.calls.clear();
  devices.setKey(DIK_A, false);
  devices.results[0] = {aInputRead::Lost};  // the retry then reads the new state
  input.update();
  EXPECT_EQ(input.getKey(DIK_A), 1);
  EXPECT_EQ(std::count(devices.calls.begin(), devices.calls.end(), "acquire keyboard"), 1);

  devices.setKey(DIK_A, true);
  devices.results[0] = {aInputRead::Lost, aInputRead::Lost};  // still lost: old state, no log line
  input.update();
  // The device reports the key as down, but the old snapshot, in which it is up, stays in use. The
  // state therefore goes from 1 to 0 and not to 2.
  EXPECT_EQ(input.getKey(DIK_A), 0);
  EXPECT_FALSE(log.contains("Error get keyboard device state"));

  // Unlike a lost device, a failed read gets a log line. The key is still down on the device, yet
  // its state stays 0 because the old snapshot is kept.
  devices.results[0] = {aInputRead::Failed};
  devices.results[1] = {aInputRead::Failed};
  input.update();
  EXPECT_EQ(input.getKey(DIK_A), 0);
  EXPECT_TRUE(log.contains("aInputServer. Error get keyboard device state"));
  EXPECT_TRUE(log.contains("aInputServer. Error get mouse device state"));
}

TEST_F(InputTest, MousePositionMovementAndWheel) {
  aInputServer& input = make();
  devices.pointerX = 123;
  devices.pointerY = 456;
  devices.mouse.x = 5;
  devices.mouse.y = -7;
  devices.mouse.z = 120;
  input.update();
  int x = 0, y = 0;
  input.getMousePos(x, y);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 456);
  EXPECT_EQ(input.rawMouse().x, 5);
  EXPECT_EQ(input.rawMouse().y, -7);
  EXPECT_EQ(input.rawMouse().z, 120);
  input.update();
  // Movement counts for one poll: 5 was read by the first update, and the second sees 0 although
  // the test changed nothing in between.
  EXPECT_EQ(input.rawMouse().x, 0);
}

TEST_F(InputTest, ExclusiveMouseHidesThePointerAndClearsButtons) {
  aInputServer& input = make();
  // Stops the test here if the server did not install its hook, since the next line calls it.
  ASSERT_TRUE(shell_services().mouseVisible);
  EXPECT_TRUE(shell_services().mouseVisible());
  devices.mouse.buttons[0] = 0x80;
  input.update();
  EXPECT_EQ(input.getMouseButton(aMouse_Left), 2);
  input.resetMouse(false);
  EXPECT_TRUE(devices.exclusive);
  // The button goes from 2 straight to 0, without the released state in between.
  EXPECT_EQ(input.getMouseButton(aMouse_Left), 0);
  EXPECT_FALSE(shell_services().mouseVisible());
  input.setCursor(nullptr, 0.1f, 3, 4);  // the window procedure runs at once
  EXPECT_EQ(ws.systemCursorShown, 0);
  EXPECT_FLOAT_EQ(input.getCursorFrameTime(), 0.1f);
  EXPECT_EQ(input.getCursorHotspotX(), 3);
  EXPECT_EQ(input.getCursorHotspotY(), 4);

  // Makes the next change of the mouse mode fail, to see it logged.
  devices.exclusiveWorks = false;
  input.resetMouse(true);
  EXPECT_TRUE(log.contains("aInputServer. Error set mouse cooperative level"));
  server.reset();
  // The hooks lead into the server, so the destructor has to empty them or the shell would call a
  // destroyed object.
  EXPECT_FALSE(shell_services().mouseVisible);
  EXPECT_FALSE(shell_services().destroyInput);
}

TEST_F(InputTest, CapsLockComesFromTheDevices) {
  aInputServer& input = make();
  EXPECT_FALSE(input.isCapsLock());
  devices.caps = true;
  // No update() in between: caps lock is asked from the devices at the time of the call, not taken
  // from a snapshot.
  EXPECT_TRUE(input.isCapsLock());
}

// ---- input log

void put32(std::vector<unsigned char>& v, std::int32_t x) {
  // Lowest byte first. The cast to unsigned keeps the bits of negative numbers, so -4 becomes FC
  // FF FF FF.
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(x) >> (8 * i)));
}

TEST_F(InputTest, RecordHasTheExactLayout) {
  devices.available[2] = true;
  aInputServer& input = make();
  // Started before the first poll, so everything set below counts as a change in frame 1.
  input.startRecording();
  devices.setKey(DIK_RETURN, true);
  devices.setKey(DIK_F12, true);
  devices.mouse = {3, -4, 240, {0x80, 0, 0, 0x80}};
  devices.joystick.buttons[2] = 0x80;
  devices.joystick.x = 100;
  devices.joystick.y = 65535;
  devices.pointerX = 10;
  devices.pointerY = 20;
  input.update();
  devices.setKey(DIK_F12, false);
  input.update();

  std::vector<unsigned char> expected;
  // Frame 1.
  put32(expected, DIK_RETURN), expected.push_back(0x80);
  put32(expected, DIK_F12), expected.push_back(0x80);
  // Key records are an index and a byte, in rising index order. Indices end at 255, so 256 closes
  // the list; in the same way 3 closes the mouse buttons and 32 the joystick buttons.
  put32(expected, 256);
  put32(expected, 0), expected.push_back(0x80);  // the fourth button is not logged
  put32(expected, 3);
  put32(expected, 3), put32(expected, -4), put32(expected, 240);
  put32(expected, 2), expected.push_back(0x80);
  put32(expected, 32);
  put32(expected, 100), put32(expected, 65535);
  put32(expected, 10), put32(expected, 20);
  // Frame 2: only the released key; no movement.
  put32(expected, DIK_F12), expected.push_back(0);
  // The held Enter, mouse button and joystick button are absent, because only changes are listed.
  // Movement, axes and pointer are written in both frames, so frame 1 takes 60 bytes and this one
  // 45.
  put32(expected, 256);
  put32(expected, 3);
  put32(expected, 0), put32(expected, 0), put32(expected, 0);
  put32(expected, 32);
  put32(expected, 100), put32(expected, 65535);
  put32(expected, 10), put32(expected, 20);
  EXPECT_EQ(input.getLog(), expected);
}

struct FrameState {
  int keys[256];
  int mouse[3];
  int joy[32];
  int dirs[4];
  // Only x, y and z are compared; the button bytes are not, as the log leaves out the fourth
  // button.
  aMouseSnapshot raw;
  int x, y;
  bool operator==(const FrameState& o) const {
    return std::memcmp(keys, o.keys, sizeof keys) == 0 && std::memcmp(mouse, o.mouse, sizeof mouse) == 0 &&
           std::memcmp(joy, o.joy, sizeof joy) == 0 && std::memcmp(dirs, o.dirs, sizeof dirs) == 0 &&
           raw.x == o.raw.x && raw.y == o.raw.y && raw.z == o.raw.z && x == o.x && y == o.y;
  }
};

FrameState capture(const aInputServer& input) {
  FrameState s{};
  // The sizes come from the destination arrays, so the server's arrays must have at least as many
  // elements: 256, 3, 32 and 4.
  std::memcpy(s.keys, input.keys(), sizeof s.keys);
  std::memcpy(s.mouse, input.mouseButtons(), sizeof s.mouse);
  std::memcpy(s.joy, input.joyButtons(), sizeof s.joy);
  std::memcpy(s.dirs, input.joyDirections(), sizeof s.dirs);
  s.raw = input.rawMouse();
  input.getMousePos(s.x, s.y);
  return s;
}

// A scripted session: keys, buttons, wheel, axes and pointer changing over 40 frames.
void scriptFrame(aNullInputDevices& d, int f) {
  d.setKey(DIK_LEFT, f % 7 < 3);
  d.setKey(DIK_SPACE, f % 11 == 4);
  // Touches another key each frame, since 37 and 256 share no factor. Even frames press a key that
  // this line does not release again, so the number of held keys grows.
  d.setKey(static_cast<unsigned char>(f * 37 % 256), f % 2 == 0);
  d.mouse.buttons[0] = f % 5 == 1 ? 0x80 : 0;
  d.mouse.buttons[2] = f > 30 ? 0x80 : 0;
  d.mouse.x = f % 3 - 1;
  d.mouse.y = f % 4;
  d.mouse.z = f == 12 ? -120 : 0;
  // Cycles through 31767, 32767 and 33767, which is left, centre and right.
  d.joystick.x = 32767 + (f % 3 - 1) * 1000;
  d.joystick.y = f < 20 ? 0 : 32767;
  // Flips one button per frame. Over 40 frames buttons 0 to 7 go down and up again, while 8 to 31
  // stay down once pressed.
  d.joystick.buttons[f % 32] ^= 0x80;
  d.pointerX = f * 13 % 800;
  d.pointerY = f * 7 % 600;
}

TEST_F(InputTest, PlaybackReproducesARecordingFrameByFrame) {
  devices.available[2] = true;
  aInputServer& input = make();
  devices.setKey(DIK_LCONTROL, true);  // down before the recording starts
  input.startRecording();
  std::vector<FrameState> recorded;
  for (int f = 0; f < 40; ++f) {
    scriptFrame(devices, f);
    input.update();
    recorded.push_back(capture(input));
  }
  // A copy, because the server that recorded it is destroyed before the playback.
  const std::vector<unsigned char> log = input.getLog();
  input.stopLog();

  // Play back into a fresh server whose devices report something else entirely.
  server.reset();
  aNullInputDevices other;
  other.available[2] = true;
  // Must stay invisible while the log plays, and show up only once it has ended.
  other.setKey(DIK_ESCAPE, true);
  platform_setInputDevices(&other);
  aInputServer& player = make();
  int ended = 0;
  player.startPlayback(log.data(), log.size(), [&] { ++ended; });
  for (int f = 0; f < 40; ++f) {
    // Checked before each update, so a playback that ends a frame early is noticed. The last of
    // the 40 updates is the one that switches the mode off.
    ASSERT_EQ(player.getLogMode(), aInputLog_Playing) << "frame " << f;
    player.update();
    EXPECT_TRUE(capture(player) == recorded[f]) << "frame " << f;
  }
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(player.getLogMode(), aInputLog_Off);
  // It was down in every recorded frame, so the playback leaves it held.
  EXPECT_EQ(player.getKey(DIK_LCONTROL), 3);
  EXPECT_EQ(other.pointerX, recorded.back().x);  // playback moves the pointer
  player.update();                               // the real devices again
  EXPECT_EQ(player.getKey(DIK_ESCAPE), 2);
  EXPECT_EQ(ended, 1);
  // Here and not in TearDown, because the server uses the local devices in other, which are gone
  // by then.
  server.reset();
}

TEST_F(InputTest, TruncatedOrCorruptLogEndsThePlaybackSafely) {
  aInputServer& input = make();
  input.startRecording();
  devices.setKey(DIK_Q, true);
  input.update();
  std::vector<unsigned char> log = input.getLog();
  input.stopLog();

  struct Case {
    // How many bytes of the log are left. Cutting 3 bytes breaks the last value of the frame, and
    // keeping 2 breaks the very first index.
    std::size_t keep;
    // Replaces the first key index; -1 means no change. The cases that use it keep the whole log,
    // so there are 4 bytes to overwrite.
    std::int32_t patchFirstIndex;
    // A log that merely stops short ends quietly; an index out of range, such as 9999 or -5, is
    // also reported.
    bool corruptLine;
  } cases[] = {{log.size() - 3, -1, false}, {2, -1, false}, {log.size(), 9999, true}, {log.size(), -5, true}};
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes(log.begin(), log.begin() + static_cast<long>(c.keep));
    if (c.patchFirstIndex != -1) std::memcpy(bytes.data(), &c.patchFirstIndex, 4);
    log_close();
    test::LogCapture local;
    int ended = 0;
    // The same server plays each case, so one bad log must leave it able to start the next.
    input.startPlayback(bytes.data(), bytes.size(), [&] { ++ended; });
    input.update();
    EXPECT_EQ(ended, 1) << c.keep;
    EXPECT_EQ(input.getLogMode(), aInputLog_Off);
    EXPECT_EQ(local.contains("aInputServer. Bad input log record"), c.corruptLine);
  }
}

TEST_F(InputTest, SaveLogTakesTheFirstFreeNumber) {
  test::TempDir home;
  app_setHomeDir(home.path().c_str());
  test::writeFile(home.file("N000.input"), "old");
  aInputServer& input = make();
  input.saveLog("N");  // not recording: nothing
  EXPECT_FALSE(log.contains("Input log saved"));
  input.startRecording();
  devices.setKey(DIK_R, true);
  input.update();
  // Taken before saveLog(), which ends the recording.
  const std::vector<unsigned char> bytes = input.getLog();
  input.saveLog("N");
  EXPECT_EQ(input.getLogMode(), aInputLog_Off);
  EXPECT_TRUE(log.contains("Input log saved: " + home.file("N001.input")));
  EXPECT_EQ(test::readFile(home.file("N001.input")), std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(test::readFile(home.file("N000.input")), "old");

  // Destroyed while recording: saved under "error".
  input.startRecording();
  input.update();
  server.reset();
  EXPECT_TRUE(log.contains("~aInputServer. Input log not saved. A error occurs???"));
  EXPECT_FALSE(test::readFile(home.file("error000.input")).empty());
  app_setHomeDir(nullptr);
}

// Every number taken: the log is refused with its line instead of searching for ever.
TEST_F(InputTest, SaveLogGivesUpWhenEveryNumberIsTaken) {
  test::TempDir home;
  app_setHomeDir(home.path().c_str());
  // Fills N000 to N999, all the numbers that three digits can hold.
  for (int n = 0; n < 1000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "N%03d.input", n);
    test::writeFile(home.file(name), "old");
  }
  aInputServer& input = make();
  input.startRecording();
  input.update();
  input.saveLog("N");
  // The recording ends even though nothing could be saved.
  EXPECT_EQ(input.getLogMode(), aInputLog_Off);
  EXPECT_TRUE(log.contains("aInputServer. Cannot save input log"));
  EXPECT_FALSE(log.contains("Input log saved"));
  EXPECT_FALSE(std::filesystem::exists(home.file("N1000.input")));
  app_setHomeDir(nullptr);
}

}  // namespace
