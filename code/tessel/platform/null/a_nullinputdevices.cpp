// Scripted input devices.
#include "tessel/platform/null/a_nullinputdevices.h"

#include <cstring>

namespace {
// Plays back input that a test writes into the public members. Each read first takes an outcome
// from its device's queue and fills the caller's snapshot only if that outcome is Ok. A device
// exists from a successful create until release or close; acquire depends on this, while the reads
// do not check it.
const char* name(aInputDevice device) {
  switch (device) {
    case aInputDevice::Keyboard:
      return "keyboard";
    case aInputDevice::Mouse:
      return "mouse";
    case aInputDevice::Joystick:
      return "joystick";
  }
  return "?";
}
}  // namespace

bool aNullInputDevices::open() {
  calls.push_back("open");
  return canOpen;
}

void aNullInputDevices::close() {
  calls.push_back("close");
  for (bool& e : m_exists) e = false;
}

void aNullInputDevices::poll() {}

bool aNullInputDevices::create(aInputDevice device) {
  calls.push_back(std::string("create ") + name(device));
  // Assigns in both directions: creating again after available was switched off makes the device
  // stop existing.
  m_exists[index(device)] = available[index(device)];
  return m_exists[index(device)];
}

void aNullInputDevices::release(aInputDevice device) {
  // Releasing a device that does not exist is not logged, so the record shows only releases that
  // had an effect.
  if (!m_exists[index(device)]) return;
  calls.push_back(std::string("release ") + name(device));
  m_exists[index(device)] = false;
}

bool aNullInputDevices::acquire(aInputDevice device) {
  calls.push_back(std::string("acquire ") + name(device));
  return acquireWorks && m_exists[index(device)];
}

bool aNullInputDevices::setMouseExclusive(bool on) {
  calls.push_back(on ? "mouse exclusive" : "mouse shared");
  // A refused request leaves exclusive at its earlier value.
  if (!exclusiveWorks) return false;
  exclusive = on;
  return true;
}

aInputRead aNullInputDevices::next(aInputDevice device) {
  std::deque<aInputRead>& queue = results[index(device)];
  // Tests need to queue outcomes only up to the last failure they want.
  if (queue.empty()) return aInputRead::Ok;
  const aInputRead r = queue.front();
  queue.pop_front();
  return r;
}

aInputRead aNullInputDevices::readKeyboard(unsigned char state[256]) {
  const aInputRead r = next(aInputDevice::Keyboard);
  if (r == aInputRead::Ok) std::memcpy(state, keyboard, 256);
  return r;
}

aInputRead aNullInputDevices::readMouse(aMouseSnapshot& state) {
  const aInputRead r = next(aInputDevice::Mouse);
  // Returns before the movement is cleared, so a failed read loses none. With mouse.x at 5 and one
  // failure queued, the first read fails, the second gives 5 and the third gives 0.
  if (r != aInputRead::Ok) return r;
  state = mouse;
  mouse.x = mouse.y = mouse.z = 0;
  return r;
}

aInputRead aNullInputDevices::readJoystick(aJoystickSnapshot& state) {
  const aInputRead r = next(aInputDevice::Joystick);
  if (r == aInputRead::Ok) state = joystick;
  return r;
}

bool aNullInputDevices::getPointer(int& x, int& y) {
  if (!pointerKnown) return false;
  x = pointerX;
  y = pointerY;
  return true;
}

void aNullInputDevices::setPointer(int x, int y) {
  calls.push_back("set pointer " + std::to_string(x) + "," + std::to_string(y));
  pointerX = x;
  pointerY = y;
}
