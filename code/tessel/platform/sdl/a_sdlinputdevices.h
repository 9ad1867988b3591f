// Input devices on SDL2: keyboard and mouse state, the first joystick (hot-plug included), and
// every game controller as pad buttons.
#pragma once

#include <SDL2/SDL.h>

#include <vector>

#include "tessel/platform/a_inputdevices.h"
#include "tessel/platform/sdl/a_sdlwindowsystem.h"

class aSdlInputDevices : public aInputDevices {
 public:
  // Input events come from the window system's pump; the pointer is mapped through its window.
  explicit aSdlInputDevices(aSdlWindowSystem& windowSystem) : m_ws(windowSystem) {}
  ~aSdlInputDevices() override;

  bool open() override;
  void close() override;
  void poll() override;

  bool create(aInputDevice device) override;
  void release(aInputDevice device) override;
  bool exists(aInputDevice device) const override;
  bool acquire(aInputDevice device) override;
  bool setMouseExclusive(bool exclusive) override;

  aInputRead readKeyboard(unsigned char state[256]) override;
  aInputRead readMouse(aMouseSnapshot& state) override;
  aInputRead readJoystick(aJoystickSnapshot& state) override;

  bool getPointer(int& x, int& y) override;
  void setPointer(int x, int y) override;
  bool capsLock() const override;
  unsigned readPads() override;

  // One controller's aPad_ bits from its D-pad, left stick (dead zone kStickDeadZone) and buttons.
  struct PadState {
    bool up = false, down = false, left = false, right = false;
    Sint16 stickX = 0, stickY = 0;
    bool a = false, b = false, start = false, back = false;
  };
  static unsigned padBits(const PadState& pad);
  static constexpr Sint16 kStickDeadZone = 12000;
  int controllerCount() const { return static_cast<int>(m_controllers.size()); }

  // SDL's axis range -32768..32767 onto 0..65535 with 0 landing exactly on 32767.
  static std::int32_t mapAxis(Sint16 value);

 private:
  static void onEvent(const SDL_Event& event, void* self);
  void openJoystick();
  void openControllers();

  aSdlWindowSystem& m_ws;
  bool m_open = false;
  bool m_keyboard = false;
  bool m_mouse = false;
  bool m_joystickWanted = false;
  bool m_joystickAdded = false;
  SDL_Joystick* m_joystick = nullptr;
  // Every game controller, opened on start and when plugged; closed when unplugged.
  std::vector<SDL_GameController*> m_controllers;
  bool m_controllersChanged = false;
  bool m_controllersInit = false;
  // Movement gathered from events between two reads.
  std::int32_t m_dx = 0, m_dy = 0, m_dz = 0;
};
