// The input-device contract between the engine and a platform.
//
// An implementation must:
//  - open the input system and create the keyboard, mouse and first joystick on request, each of
//    which may be missing (a missing joystick is normal);
//  - give device snapshots on demand: the keyboard as 256 bytes indexed by DirectInput key code
//    (tessel/base/a_keys.h) with bit 7 set while the key is down; the mouse as its movement
//    since the last read (x, y, wheel z; one wheel notch is 120) and 4 button bytes (bit 7 =
//    down: left, right, middle, fourth); the first joystick with axes 0..65535 (32767 = centre)
//    and 32 button bytes;
//  - report the pointer position in back-buffer pixels and move the pointer there;
//  - switch the mouse between shared (pointer visible) and exclusive (relative, hidden) mode;
//  - report the Caps Lock state;
//  - optionally, read every plugged game controller (hot-plugged too) as one set of pad buttons.
// The SDL implementation is the real one; the null one plays scripted snapshots and records calls.
#pragma once

#include <cstdint>

enum class aInputDevice { Keyboard, Mouse, Joystick };

// Outcome of a snapshot read: Lost means "acquire again and retry" (focus loss, unplugging).
enum class aInputRead { Ok, Lost, Failed };

struct aMouseSnapshot {
  std::int32_t x = 0, y = 0, z = 0;
  unsigned char buttons[4] = {};
};
static_assert(sizeof(aMouseSnapshot) == 16);

struct aJoystickSnapshot {
  std::int32_t x = 32767, y = 32767, z = 32767;
  std::int32_t rx = 32767, ry = 32767, rz = 32767;
  std::int32_t sliders[2] = {};
  std::uint32_t pov[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  unsigned char buttons[32] = {};
};
static_assert(sizeof(aJoystickSnapshot) == 80);

// Game controller buttons as bits: the D-pad or the left stick, A or Start, B or Back; the bits of
// every plugged controller are merged.
enum : unsigned {
  aPad_Up = 1u << 0,
  aPad_Down = 1u << 1,
  aPad_Left = 1u << 2,
  aPad_Right = 1u << 3,
  aPad_Accept = 1u << 4,
  aPad_Back = 1u << 5,
};

class aInputDevices {
 public:
  virtual ~aInputDevices() = default;

  // The input system as a whole; false when it cannot be used at all.
  virtual bool open() = 0;
  virtual void close() = 0;
  // Called once per input poll before any read: takes in plugged or unplugged devices.
  virtual void poll() = 0;

  // Creates (or re-creates) one device; false when it is absent.
  virtual bool create(aInputDevice device) = 0;
  virtual void release(aInputDevice device) = 0;
  virtual bool exists(aInputDevice device) const = 0;
  virtual bool acquire(aInputDevice device) = 0;
  // Mouse cooperative level: exclusive hides the pointer and reports relative movement only.
  virtual bool setMouseExclusive(bool exclusive) = 0;

  virtual aInputRead readKeyboard(unsigned char state[256]) = 0;
  virtual aInputRead readMouse(aMouseSnapshot& state) = 0;
  virtual aInputRead readJoystick(aJoystickSnapshot& state) = 0;

  // Pointer position in back-buffer pixels; false when unknown.
  virtual bool getPointer(int& x, int& y) = 0;
  virtual void setPointer(int x, int y) = 0;
  virtual bool capsLock() const = 0;

  // The aPad_ bits held on the game controllers now; 0 when there are none.
  virtual unsigned readPads() { return 0; }
};

// The installed platform's input devices (tessel/platform/a_platform.h).
aInputDevices& platform_inputDevices();
// Tests only: stands a double in for the installed platform's part; null takes it back.
void platform_setInputDevices(aInputDevices* devices);
