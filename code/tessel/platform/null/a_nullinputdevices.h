// Input devices without hardware: scripted snapshots in, recorded calls out; for tests and the
// headless game runner.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "tessel/platform/a_inputdevices.h"

class aNullInputDevices : public aInputDevices {
 public:
  bool open() override;
  void close() override;
  void poll() override;

  bool create(aInputDevice device) override;
  void release(aInputDevice device) override;
  bool exists(aInputDevice device) const override { return m_exists[index(device)]; }
  bool acquire(aInputDevice device) override;
  bool setMouseExclusive(bool exclusive) override;

  aInputRead readKeyboard(unsigned char state[256]) override;
  // Hands out the scripted movement once; the next read reports none unless scripted again.
  aInputRead readMouse(aMouseSnapshot& state) override;
  aInputRead readJoystick(aJoystickSnapshot& state) override;

  bool getPointer(int& x, int& y) override;
  void setPointer(int x, int y) override;
  bool capsLock() const override { return caps; }
  unsigned readPads() override { return pads; }

  // Script: which devices can be created, their state, outcomes of the next reads.
  bool canOpen = true;
  bool available[3] = {true, true, false};  // keyboard, mouse, joystick
  bool exclusiveWorks = true;
  unsigned char keyboard[256] = {};
  aMouseSnapshot mouse;
  aJoystickSnapshot joystick;
  int pointerX = 0, pointerY = 0;
  bool pointerKnown = true;
  bool caps = false;
  unsigned pads = 0;                  // aPad_ bits of the plugged controllers; 0 after unplugging them
  std::deque<aInputRead> results[3];  // Ok once the queue is empty
  bool acquireWorks = true;

  void setKey(unsigned char key, bool down) { keyboard[key] = down ? 0x80 : 0; }

  // Record.
  std::vector<std::string> calls;
  bool exclusive = false;

 private:
  static int index(aInputDevice device) { return static_cast<int>(device); }
  aInputRead next(aInputDevice device);
  bool m_exists[3] = {};
};
