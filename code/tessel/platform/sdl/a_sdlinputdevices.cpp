// Input devices on SDL2. Key and button state come from SDL's own state tables, which its event
// pump keeps current; movement and hot-plug come from the events the window system diverts here.
#include "tessel/platform/sdl/a_sdlinputdevices.h"

#include <cstring>

#include "tessel/platform/sdl/a_sdlkeymap.h"

namespace {
// Turns SDL's keyboard, mouse, joystick and controller data into snapshots the caller reads on
// demand. Events only add up mouse movement and raise hot-plug flags; poll later acts on those
// flags by opening and closing devices. The order is open, then create for each device wanted,
// then poll and the read methods; close releases everything. Controllers stand apart: they are
// opened without create and merged into one set of pad bits.
constexpr std::int32_t kWheelNotch = 120;

// Gives the direction in hundredths of a degree clockwise from up, so right is 9000; a centred hat
// gives all bits set.
std::uint32_t hatToPov(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP:
      return 0;
    case SDL_HAT_RIGHTUP:
      return 4500;
    case SDL_HAT_RIGHT:
      return 9000;
    case SDL_HAT_RIGHTDOWN:
      return 13500;
    case SDL_HAT_DOWN:
      return 18000;
    case SDL_HAT_LEFTDOWN:
      return 22500;
    case SDL_HAT_LEFT:
      return 27000;
    case SDL_HAT_LEFTUP:
      return 31500;
    default:
      return 0xFFFFFFFFu;
  }
}
}  // namespace

aSdlInputDevices::~aSdlInputDevices() { close(); }

// Maps SDL's signed range onto 0 to 65535, each half scaled by itself so that rest lands exactly
// on 32767: -32768 gives 0, 0 gives 32767 and 32767 gives 65535. The products stay within 32 bits.
std::int32_t aSdlInputDevices::mapAxis(Sint16 value) {
  if (value < 0) return (static_cast<std::int32_t>(value) + 32768) * 32767 / 32768;
  return 32767 + static_cast<std::int32_t>(value) * 32768 / 32767;
}

void aSdlInputDevices::onEvent(const SDL_Event& event, void* user) {
  auto* self = static_cast<aSdlInputDevices*>(user);
  switch (event.type) {
    case SDL_MOUSEMOTION:
      self->m_dx += event.motion.xrel;
      self->m_dy += event.motion.yrel;
      break;
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports reversed values, so the sign is turned back before the notches are
      // scaled; two notches add 240.
      const std::int32_t notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      self->m_dz += notches * kWheelNotch;
      break;
    }
    case SDL_JOYDEVICEADDED:
      // Only noted here; the device is opened in the next poll, not inside the event callback.
      self->m_joystickAdded = true;
      self->m_controllersChanged = true;
      break;
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      self->m_controllersChanged = true;
      break;
    default:
      break;
  }
}

bool aSdlInputDevices::open() {
  if (m_open) return true;
  if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) != 0) return false;
  m_ws.setInputSink(&aSdlInputDevices::onEvent, this);
  m_open = true;
  // Controllers are an addition: without the subsystem the keyboard and joystick still work.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    m_controllersInit = true;
    openControllers();
  }
  return true;
}

// Devices are closed before the subsystems they belong to are shut down, and the sink is removed
// so that the window system no longer calls into this object.
void aSdlInputDevices::close() {
  if (!m_open) return;
  release(aInputDevice::Keyboard);
  release(aInputDevice::Mouse);
  release(aInputDevice::Joystick);
  for (SDL_GameController* c : m_controllers) SDL_GameControllerClose(c);
  m_controllers.clear();
  if (m_controllersInit) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  m_controllersInit = false;
  m_ws.setInputSink(nullptr, nullptr);
  SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK);
  m_open = false;
}

// Opens the first joystick only, and does nothing when one is already open.
void aSdlInputDevices::openJoystick() {
  if (m_joystick || SDL_NumJoysticks() <= 0) return;
  m_joystick = SDL_JoystickOpen(0);
}

void aSdlInputDevices::openControllers() {
  // Unplugged ones go; every plugged one not yet open comes (SDL counts them among joysticks).
  std::vector<SDL_GameController*> kept;
  for (SDL_GameController* c : m_controllers) {
    if (SDL_GameControllerGetAttached(c))
      kept.push_back(c);
    else
      SDL_GameControllerClose(c);
  }
  m_controllers = kept;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // The index i shifts as devices come and go, while the instance ID stays with a connected
    // device. Comparing IDs keeps a controller from being opened twice.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    bool open = false;
    for (SDL_GameController* c : m_controllers)
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) open = true;
    if (open) continue;
    if (SDL_GameController* c = SDL_GameControllerOpen(i)) m_controllers.push_back(c);
  }
}

// Merges the direction pad and left stick into the same direction bits. SDL's vertical axis grows
// downwards, so a negative stickY means up. The stick must go beyond the dead zone; a value equal
// to it does not count.
unsigned aSdlInputDevices::padBits(const PadState& pad) {
  unsigned bits = 0;
  if (pad.up || pad.stickY < -kStickDeadZone) bits |= aPad_Up;
  if (pad.down || pad.stickY > kStickDeadZone) bits |= aPad_Down;
  if (pad.left || pad.stickX < -kStickDeadZone) bits |= aPad_Left;
  if (pad.right || pad.stickX > kStickDeadZone) bits |= aPad_Right;
  if (pad.a || pad.start) bits |= aPad_Accept;
  if (pad.b || pad.back) bits |= aPad_Back;
  return bits;
}

// The bits of the attached controllers are combined, so any of them can drive the input.
unsigned aSdlInputDevices::readPads() {
  unsigned bits = 0;
  for (SDL_GameController* c : m_controllers) {
    if (!SDL_GameControllerGetAttached(c)) continue;
    const auto button = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
    PadState pad;
    pad.up = button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    pad.down = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    pad.left = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    pad.right = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    pad.stickX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    pad.stickY = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
    pad.a = button(SDL_CONTROLLER_BUTTON_A);
    pad.b = button(SDL_CONTROLLER_BUTTON_B);
    pad.start = button(SDL_CONTROLLER_BUTTON_START);
    pad.back = button(SDL_CONTROLLER_BUTTON_BACK);
    bits |= padBits(pad);
  }
  return bits;
}

void aSdlInputDevices::poll() {
  if (m_open && m_controllersInit && m_controllersChanged) {
    // Cleared before the rescan, so several hot-plug events between two polls cost one pass over
    // the devices.
    m_controllersChanged = false;
    openControllers();
  }
  // The joystick is handled only after create has asked for it; controllers were dealt with above
  // regardless.
  if (!m_open || !m_joystickWanted) return;
  if (m_joystick && !SDL_JoystickGetAttached(m_joystick)) {
    SDL_JoystickClose(m_joystick);
    m_joystick = nullptr;
    m_joystickAdded = SDL_NumJoysticks() > 0;  // another one may still be there
  }
  if (m_joystickAdded) {
    m_joystickAdded = false;
    openJoystick();
  }
}

bool aSdlInputDevices::create(aInputDevice device) {
  if (!m_open) return false;
  switch (device) {
    case aInputDevice::Keyboard:
      // SDL's keyboard and mouse depend on the video subsystem, so creating either fails until
      // that has been started.
      m_keyboard = SDL_WasInit(SDL_INIT_VIDEO) != 0;
      return m_keyboard;
    case aInputDevice::Mouse:
      m_mouse = SDL_WasInit(SDL_INIT_VIDEO) != 0;
      m_dx = m_dy = m_dz = 0;
      return m_mouse;
    case aInputDevice::Joystick:
      // Stays set even when no joystick is found and create returns false, so that poll can open
      // one plugged in later.
      m_joystickWanted = true;
      openJoystick();
      return m_joystick != nullptr;
  }
  return false;
}

void aSdlInputDevices::release(aInputDevice device) {
  switch (device) {
    case aInputDevice::Keyboard:
      m_keyboard = false;
      break;
    case aInputDevice::Mouse:
      // Leaves relative mode so that the system cursor is not kept captured after the mouse is
      // released.
      if (m_mouse && SDL_GetRelativeMouseMode()) SDL_SetRelativeMouseMode(SDL_FALSE);
      m_mouse = false;
      break;
    case aInputDevice::Joystick:
      if (m_joystick) SDL_JoystickClose(m_joystick);
      m_joystick = nullptr;
      m_joystickWanted = false;
      break;
  }
}

bool aSdlInputDevices::exists(aInputDevice device) const {
  switch (device) {
    case aInputDevice::Keyboard:
      return m_keyboard;
    case aInputDevice::Mouse:
      return m_mouse;
    case aInputDevice::Joystick:
      return m_joystick != nullptr;
  }
  return false;
}

bool aSdlInputDevices::acquire(aInputDevice device) { return exists(device); }

bool aSdlInputDevices::setMouseExclusive(bool exclusive) {
  if (!m_mouse) return false;
  if (SDL_SetRelativeMouseMode(exclusive ? SDL_TRUE : SDL_FALSE) != 0) return false;
  // Drops movement gathered in the former mode, so the switch does not show up as a jump. A failed
  // switch keeps it.
  m_dx = m_dy = m_dz = 0;
  return true;
}

// Clears the whole table and then marks pressed keys with 0x80. On failure the caller's table is
// left as it was.
aInputRead aSdlInputDevices::readKeyboard(unsigned char state[256]) {
  if (!m_keyboard) return aInputRead::Failed;
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  if (!keys) return aInputRead::Failed;
  std::memset(state, 0, 256);
  std::size_t n = 0;
  const aSdlKeyMapping* map = sdl_keyMappings(n);
  for (std::size_t i = 0; i < n; ++i) {
    // The scancode is checked against the size of SDL's table first. Entries only set a key, so
    // where several scancodes share one, any of them holds it down.
    if (map[i].scancode < count && keys[map[i].scancode]) state[map[i].key] = 0x80;
  }
  return aInputRead::Ok;
}

aInputRead aSdlInputDevices::readMouse(aMouseSnapshot& state) {
  if (!m_mouse) return aInputRead::Failed;
  const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  state.x = m_dx;
  state.y = m_dy;
  state.z = m_dz;
  // Reading consumes the movement: a second read without new events gives zero, while the buttons
  // still show their current state.
  m_dx = m_dy = m_dz = 0;
  state.buttons[0] = (buttons & SDL_BUTTON_LMASK) ? 0x80 : 0;
  state.buttons[1] = (buttons & SDL_BUTTON_RMASK) ? 0x80 : 0;
  state.buttons[2] = (buttons & SDL_BUTTON_MMASK) ? 0x80 : 0;
  state.buttons[3] = (buttons & SDL_BUTTON_X1MASK) ? 0x80 : 0;
  return aInputRead::Ok;
}

// Failed means no joystick is open; Lost means it was unplugged and poll has not closed it yet.
aInputRead aSdlInputDevices::readJoystick(aJoystickSnapshot& state) {
  if (!m_joystick) return aInputRead::Failed;
  if (!SDL_JoystickGetAttached(m_joystick)) return aInputRead::Lost;
  std::int32_t* axes[6] = {&state.x, &state.y, &state.z, &state.rx, &state.ry, &state.rz};
  const int axisCount = SDL_JoystickNumAxes(m_joystick);
  // Axes the device lacks read as centred, 32767, rather than 0, which would mean fully to one
  // side. Missing hats likewise read as centred and missing buttons as released.
  for (int i = 0; i < 6; ++i) *axes[i] = i < axisCount ? mapAxis(SDL_JoystickGetAxis(m_joystick, i)) : 32767;
  const int hats = SDL_JoystickNumHats(m_joystick);
  for (int i = 0; i < 4; ++i) state.pov[i] = i < hats ? hatToPov(SDL_JoystickGetHat(m_joystick, i)) : 0xFFFFFFFFu;
  const int buttons = SDL_JoystickNumButtons(m_joystick);
  for (int i = 0; i < 32; ++i) state.buttons[i] = i < buttons && SDL_JoystickGetButton(m_joystick, i) ? 0x80 : 0;
  return aInputRead::Ok;
}

bool aSdlInputDevices::getPointer(int& x, int& y) {
  if (!m_ws.hasWindow()) return false;
  return m_ws.getCursorPos(x, y);
}

void aSdlInputDevices::setPointer(int x, int y) {
  SDL_Window* window = static_cast<SDL_Window*>(m_ws.nativeWindow());
  if (!window) return;
  // Invert the letterbox mapping from two reference points.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  m_ws.windowToBackBuffer(0, 0, x0, y0);
  m_ws.windowToBackBuffer(10000, 10000, x1, y1);
  // If window 0 and 10000 map to 0 and 5000, the scale is 2 and x = 400 goes to window position
  // 800. Bars at the edge appear as a non-zero x0 or y0, which is subtracted first. Equal
  // reference points use a scale of 1 to avoid dividing by zero.
  const double sx = x1 != x0 ? 10000.0 / (x1 - x0) : 1.0, sy = y1 != y0 ? 10000.0 / (y1 - y0) : 1.0;
  SDL_WarpMouseInWindow(window, static_cast<int>((x - x0) * sx + 0.5), static_cast<int>((y - y0) * sy + 0.5));
}

bool aSdlInputDevices::capsLock() const { return (SDL_GetModState() & KMOD_CAPS) != 0; }
