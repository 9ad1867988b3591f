// Game controllers on SDL: the pad bits of a controller's state, and a virtual controller
// plugged in, pressed and unplugged under the dummy video driver.
#include <gtest/gtest.h>

#include "tessel/platform/sdl/a_sdlinputdevices.h"
#include "tessel/platform/sdl/a_sdlplatform.h"

namespace {

using Pad = aSdlInputDevices::PadState;

// A lambda without captures converts to the plain function pointer, so a table row can build its
// state inline. The state starts from a default PadState, which the "nothing" row expects to give
// no bits.
Pad pad(void (*set)(Pad&)) {
  Pad p;
  set(p);
  return p;
}

TEST(SdlPadBits, DpadStickAndButtons) {
  // Both sides of the threshold are covered: exactly dz and -dz still count as centred, while dz +
  // 1 already gives Right.
  constexpr Sint16 dz = aSdlInputDevices::kStickDeadZone;
  struct Case {
    const char* name;
    Pad state;
    unsigned bits;
  } cases[] = {
      {"nothing", Pad{}, 0},
      {"dpad up", pad([](Pad& p) { p.up = true; }), aPad_Up},
      {"dpad down+left", pad([](Pad& p) { p.down = p.left = true; }), aPad_Down | aPad_Left},
      {"stick inside the dead zone", pad([](Pad& p) { p.stickX = dz, p.stickY = -dz; }), 0},
      {"stick right", pad([](Pad& p) { p.stickX = dz + 1; }), aPad_Right},
      {"stick full left", pad([](Pad& p) { p.stickX = -32768; }), aPad_Left},
      {"stick up (negative y)", pad([](Pad& p) { p.stickY = -20000; }), aPad_Up},
      {"stick down-right", pad([](Pad& p) { p.stickX = 30000, p.stickY = 30000; }), aPad_Down | aPad_Right},
      {"A", pad([](Pad& p) { p.a = true; }), aPad_Accept},
      {"Start", pad([](Pad& p) { p.start = true; }), aPad_Accept},
      {"B", pad([](Pad& p) { p.b = true; }), aPad_Back},
      {"Back", pad([](Pad& p) { p.back = true; }), aPad_Back},
  };
  // The row's name is printed on a mismatch, since the bits alone would not tell which state
  // failed.
  for (const Case& c : cases) EXPECT_EQ(aSdlInputDevices::padBits(c.state), c.bits) << c.name;
}

TEST(SdlController, VirtualControllerIsOpenedPressedAndDroppedWhenUnplugged) {
  // Without this hint SDL drops joystick input while no window has focus, and the presses below
  // would not arrive.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  aSdlPlatform platform;
  ASSERT_TRUE(platform.window.createWindow({})) << SDL_GetError();
  aSdlInputDevices& devices = platform.input;
  ASSERT_TRUE(devices.open()) << SDL_GetError();
  // The queue is drained before the devices poll. Plugging and unplugging is checked after this
  // pair of steps, not straight after the SDL call.
  const auto pump = [&] {
    aWindowEvent ev;
    while (platform.window.pollEvent(ev)) {
    }
    devices.poll();
  };
  pump();
  EXPECT_EQ(devices.readPads(), 0u);

  // The virtual pad has as many axes and buttons as SDL's controller enums, so their values serve
  // as raw indexes below.
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  pump();
  ASSERT_EQ(devices.controllerCount(), 1);
  // This is the test's own handle for setting inputs. SDL counts opens, so closing it later leaves
  // the handle held by the devices valid.
  SDL_Joystick* js = SDL_JoystickOpen(index);
  ASSERT_NE(js, nullptr);
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
  // Virtual inputs are held back until an update, so reading before it would still see the old
  // state.
  SDL_JoystickUpdate();
  EXPECT_EQ(devices.readPads(), aPad_Up | aPad_Back);
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_RELEASED);
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_B, SDL_RELEASED);
  // Both buttons are released first, so Right has to come from the stick alone.
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickUpdate();
  EXPECT_EQ(devices.readPads(), aPad_Right);
  SDL_JoystickClose(js);

  SDL_JoystickDetachVirtual(index);
  pump();
  EXPECT_EQ(devices.controllerCount(), 0);
  EXPECT_EQ(devices.readPads(), 0u);
  devices.close();
}

}  // namespace
