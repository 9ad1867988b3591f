// The SDL input devices under the dummy video driver: key table, joystick axes and hot-plug, mouse.
#include "tessel/platform/sdl/a_sdlinputdevices.h"

#include <gtest/gtest.h>

#include <set>

#include "tessel/base/a_keys.h"
#include "tessel/platform/sdl/a_sdlkeymap.h"
#include "tessel/platform/sdl/a_sdlplatform.h"
#include "tessel/platform/sdl/a_sdlwindowsystem.h"

namespace {

// Some pairs differ in the top bit alone and would be easy to mix up: left Ctrl is 0x1D and right
// Ctrl 0x9D, left Alt 0x38 and right Alt 0xB8, Return 0x1C and keypad Enter 0x9C.
TEST(SdlKeyMap, CoversTheStandardKeysOnceEach) {
  struct Case {
    SDL_Scancode scancode;
    unsigned char key;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, 0x01},
      {SDL_SCANCODE_RETURN, 0x1C},
      {SDL_SCANCODE_LCTRL, 0x1D},
      {SDL_SCANCODE_LALT, 0x38},
      {SDL_SCANCODE_F12, 0x58},
      {SDL_SCANCODE_RCTRL, 0x9D},
      {SDL_SCANCODE_RALT, 0xB8},
      {SDL_SCANCODE_UP, 0xC8},
      {SDL_SCANCODE_LEFT, 0xCB},
      {SDL_SCANCODE_RIGHT, 0xCD},
      {SDL_SCANCODE_DOWN, 0xD0},
      {SDL_SCANCODE_Q, 0x10},
      {SDL_SCANCODE_A, 0x1E},
      {SDL_SCANCODE_R, 0x13},
      {SDL_SCANCODE_HOME, 199},
      {SDL_SCANCODE_END, 207},
      {SDL_SCANCODE_DELETE, 211},
      {SDL_SCANCODE_PAGEUP, 0xC9},
      {SDL_SCANCODE_PAGEDOWN, 0xD1},
      {SDL_SCANCODE_INSERT, 0xD2},
      {SDL_SCANCODE_CAPSLOCK, 0x3A},
      {SDL_SCANCODE_KP_ENTER, 0x9C},
      {SDL_SCANCODE_KP_0, 0x52},
      {SDL_SCANCODE_KP_DIVIDE, 0xB5},
      {SDL_SCANCODE_0, 0x0B},
      {SDL_SCANCODE_1, 0x02},
      {SDL_SCANCODE_SPACE, 0x39},
      {SDL_SCANCODE_BACKSPACE, 0x0E},
      {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
      {SDL_SCANCODE_F11, 0x57},
  };
  for (const Case& c : cases) EXPECT_EQ(sdl_scancodeToKey(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
  // 0 means no key. A negative scancode and one just past SDL's range must give it too, so the
  // lookup has to check its bounds at both ends.
  EXPECT_EQ(sdl_scancodeToKey(SDL_SCANCODE_UNKNOWN), 0);
  EXPECT_EQ(sdl_scancodeToKey(static_cast<SDL_Scancode>(-1)), 0);
  EXPECT_EQ(sdl_scancodeToKey(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES)), 0);

  // Letters, digits and F1-F12 all reach distinct codes; no scancode is listed twice.
  std::set<unsigned char> keys;
  // SDL numbers A to Z and then 1 to 9 and 0 without a gap, so a single loop covers 26 + 10 = 36
  // keys. F1 to F12 form a second run.
  for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_0; ++s) keys.insert(sdl_scancodeToKey(static_cast<SDL_Scancode>(s)));
  for (int s = SDL_SCANCODE_F1; s <= SDL_SCANCODE_F12; ++s)
    keys.insert(sdl_scancodeToKey(static_cast<SDL_Scancode>(s)));
  // A set drops repeats, so a size of 48 shows that no two of these keys share a code. The check
  // for 0 then shows that none of them is unmapped.
  EXPECT_EQ(keys.size(), 36u + 12u);
  EXPECT_FALSE(keys.count(0));
  std::size_t n = 0;
  const aSdlKeyMapping* map = sdl_keyMappings(n);
  std::set<int> scancodes;
  std::set<int> codes;
  for (std::size_t i = 0; i < n; ++i) {
    // insert reports false in second when the scancode is already there, so a repeated row is
    // named in the failure.
    EXPECT_TRUE(scancodes.insert(map[i].scancode).second) << SDL_GetScancodeName(map[i].scancode);
    EXPECT_NE(map[i].key, 0);
    codes.insert(map[i].key);
  }
  EXPECT_EQ(codes.size(), n - 1);  // only the two backslash scancodes share a code
}

// No single offset fits these rows. Adding 32767 puts 0 at the centre but would give -1 and 65534
// at the ends, where 0 and 65535 are wanted, so the ends need their own treatment.
TEST(SdlInputDevices, AxesMapOntoTheUnsignedRangeWithAnExactCentre) {
  struct Case {
    Sint16 in;
    std::int32_t out;
  } cases[] = {{-32768, 0}, {-1, 32766}, {0, 32767}, {1, 32768}, {32767, 65535}};
  for (const Case& c : cases) EXPECT_EQ(aSdlInputDevices::mapAxis(c.in), c.out) << c.in;
}

class SdlInput : public ::testing::Test {
 protected:
  // The window is made before the devices are opened, and the events caused by both are drained so
  // that a test starts with an empty queue.
  void SetUp() override {
    ASSERT_TRUE(ws.createWindow({})) << SDL_GetError();
    ASSERT_TRUE(devices.open()) << SDL_GetError();
    aWindowEvent ev;
    while (ws.pollEvent(ev)) {
    }
  }
  void TearDown() override { devices.close(); }
  // The input devices reach their window system by reference, not through the installed platform.
  aSdlPlatform platform;
  // Members are initialised in order of declaration, so platform has to stay above the two
  // references bound to its parts.
  aSdlWindowSystem& ws = platform.window;
  aSdlInputDevices& devices = platform.input;
};

TEST_F(SdlInput, JoystickIsTakenWhenPluggedInAndDroppedWhenUnplugged) {
  // The dummy window never has focus, and SDL drops joystick input for unfocused windows.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // With no stick attached create fails. It is not called again below, so the joystick seen after
  // plugging in must have been taken up by poll.
  EXPECT_FALSE(devices.create(aInputDevice::Joystick));
  // Two axes, twelve buttons and one hat: x and y have a source, z has none.
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 12, 1);
  ASSERT_GE(index, 0) << SDL_GetError();
  aWindowEvent ev;
  while (ws.pollEvent(ev)) {
  }
  devices.poll();
  ASSERT_TRUE(devices.exists(aInputDevice::Joystick));

  SDL_Joystick* js = SDL_JoystickOpen(index);
  ASSERT_NE(js, nullptr);
  // The two extremes should come out of the axis mapping as 0 and 65535.
  SDL_JoystickSetVirtualAxis(js, 0, -32768);
  SDL_JoystickSetVirtualAxis(js, 1, 32767);
  SDL_JoystickSetVirtualButton(js, 3, SDL_PRESSED);
  SDL_JoystickSetVirtualHat(js, 0, SDL_HAT_RIGHT);
  SDL_JoystickUpdate();
  aJoystickSnapshot snap;
  ASSERT_EQ(devices.readJoystick(snap), aInputRead::Ok);
  EXPECT_EQ(snap.x, 0);
  EXPECT_EQ(snap.y, 65535);
  EXPECT_EQ(snap.z, 32767);  // no third axis: centred
  // A held button reads 0x80 and a free one 0, so test for non-zero rather than for 1.
  EXPECT_EQ(snap.buttons[3], 0x80);
  EXPECT_EQ(snap.buttons[2], 0);
  EXPECT_EQ(snap.pov[0], 9000u);
  SDL_JoystickClose(js);

  SDL_JoystickDetachVirtual(index);
  while (ws.pollEvent(ev)) {
  }
  devices.poll();
  EXPECT_FALSE(devices.exists(aInputDevice::Joystick));
}

TEST_F(SdlInput, MouseMovementAndWheelAccumulateBetweenReads) {
  ASSERT_TRUE(devices.create(aInputDevice::Mouse));
  ASSERT_TRUE(devices.create(aInputDevice::Keyboard));
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = 4;
  e.motion.yrel = -2;
  // SDL copies a pushed event, so pushing the same struct twice gives two moves: 2 * 4 = 8 across
  // and 2 * -2 = -4 down. One wheel step counts as 120, hence -120 below.
  SDL_PushEvent(&e);
  SDL_PushEvent(&e);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.y = -1;
  SDL_PushEvent(&w);
  aMouseSnapshot snap;
  ASSERT_EQ(devices.readMouse(snap), aInputRead::Ok);
  EXPECT_EQ(snap.x, 8);
  EXPECT_EQ(snap.y, -4);
  EXPECT_EQ(snap.z, -120);
  // A read takes the collected movement away, so a second read with no new events returns zero
  // rather than the old totals.
  ASSERT_EQ(devices.readMouse(snap), aInputRead::Ok);
  EXPECT_EQ(snap.x, 0);
  EXPECT_EQ(snap.z, 0);

  devices.setPointer(321, 123);
  aWindowEvent ev;
  while (ws.pollEvent(ev)) {
  }
  int x = 0, y = 0;
  ASSERT_TRUE(devices.getPointer(x, y));
  EXPECT_EQ(x, 321);
  EXPECT_EQ(y, 123);

  // The array is left uninitialised, so the zeros checked below have to be written by
  // readKeyboard.
  unsigned char keys[256];
  ASSERT_EQ(devices.readKeyboard(keys), aInputRead::Ok);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(keys[i], 0) << i;  // no key was pressed
}

TEST_F(SdlInput, PointerIsPlacedInBackBufferPixelsUnderLetterboxing) {
  ASSERT_TRUE(devices.create(aInputDevice::Mouse));
  auto* window = static_cast<SDL_Window*>(ws.nativeWindow());
  // An 800x600 picture in a 1600x900 window is scaled by min(2, 1.5) = 1.5 to 1200x900, leaving
  // bars of 200 pixels at the left and right. Back buffer point (400, 300) therefore sits at
  // window point (200 + 600, 450) = (800, 450).
  SDL_SetWindowSize(window, 1600, 900);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  // The sums depend on the new size, so a driver that keeps the old one skips the test rather than
  // failing it.
  if (w != 1600 || h != 900) GTEST_SKIP() << "driver did not resize";
  for (const auto& [px, py] : {std::pair{0, 0}, std::pair{400, 300}, std::pair{799, 599}}) {
    devices.setPointer(px, py);
    aWindowEvent ev;
    while (ws.pollEvent(ev)) {
    }
    int x = -1, y = -1;
    ASSERT_TRUE(devices.getPointer(x, y));
    // Whole window pixels cannot hold each scaled position: 799 * 1.5 = 1198.5. The way there and
    // back may thus be off by one.
    EXPECT_NEAR(x, px, 1);
    EXPECT_NEAR(y, py, 1);
  }
}

}  // namespace
