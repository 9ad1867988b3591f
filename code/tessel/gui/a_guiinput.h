// The input the GUI reads once per window update: key states, mouse position and buttons.
// It comes from the input server; tests script it instead.
#pragma once

#include <cstdint>

#include "tessel/base/a_keys.h"

class aInputServer;

// Key states: 0 up, 1 released this frame, 2 pressed this frame, 3 held.
struct aGuiInput {
  std::uint8_t keys[256] = {};        // by DirectInput scan code
  std::uint8_t mouseButtons[3] = {};  // left, right, middle
  int mouseX = 0, mouseY = 0;         // back-buffer pixels
  bool capsLock = false;

  bool pressed(int key) const { return key > 0 && key < 256 && keys[key] == aKeyState_Pressed; }
  bool down(int key) const { return key > 0 && key < 256 && key_isDown(keys[key]); }
};

// The input server the GUI reads (windows take the registered one when they are built).
void gui_setInputServer(aInputServer* server);
aInputServer* gui_inputServer();

// While set, the GUI reads this state instead of the input server (tests).
void gui_setScriptedInput(const aGuiInput* input);

// The current state, from the script or the input server; all up without either.
void gui_readInput(aGuiInput& out);
