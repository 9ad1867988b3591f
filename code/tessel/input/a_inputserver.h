// The engine's one source of keyboard, mouse and joystick input: device snapshots turned into
// four-valued key states once per frame, the custom cursor, and the input log recorder/player.
// Game controllers feed the arrow keys, Enter and Escape (aPad_ bits) into the keyboard's states.
//
// Keys are indexed by DirectInput scan codes (DIK_ constants in tessel/base/a_keys.h); states
// are aKeyState_Up 0, _Released 1, _Pressed 2, _Held 3. The mouse position is in back-buffer
// pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "tessel/base/a_keys.h"
#include "tessel/platform/a_inputdevices.h"
#include "tessel/shell/a_singleton.h"

class aFrameSet;

enum : int { aMouse_Left = 0, aMouse_Right = 1, aMouse_Middle = 2 };
enum : int { aJoy_Up = 0, aJoy_Down = 1, aJoy_Left = 2, aJoy_Right = 3 };
enum : int { aInputLog_Off = 0, aInputLog_Recording = 1, aInputLog_Playing = 2 };

class aInputServer : public aSingleton<aInputServer> {
 public:
  // Needs the window. Uses the platform's input devices (platform_inputDevices()).
  aInputServer();
  ~aInputServer();

  // The per-frame poll: the message pump, then the three devices.
  void update();
  // Shared (true, pointer visible) or exclusive (false) mouse; clears the mouse button states.
  void resetMouse(bool visible);
  // The custom cursor, or none for the system pointer. The frame set stays the caller's and must
  // outlive its use here; the graphics server draws it.
  void setCursor(const aFrameSet* frames, float frameTime, short hotspotX, short hotspotY);
  void getMousePos(int& x, int& y) const {
    x = m_mouseX;
    y = m_mouseY;
  }

  // State arrays.
  const int* keys() const { return m_keys; }
  int getKey(int key) const { return key >= 0 && key < 256 ? m_keys[key] : 0; }
  const int* mouseButtons() const { return m_mouseButtons; }
  int getMouseButton(int button) const { return button >= 0 && button < 3 ? m_mouseButtons[button] : 0; }
  const int* joyButtons() const { return m_joyButtons; }
  int getJoyButton(int button) const { return button >= 0 && button < 32 ? m_joyButtons[button] : 0; }
  const int* joyDirections() const { return m_joyDirections; }
  int getJoyDirection(int direction) const { return direction >= 0 && direction < 4 ? m_joyDirections[direction] : 0; }
  // Raw snapshots; the mouse one holds the movement of the last poll.
  const aMouseSnapshot& rawMouse() const { return m_rawMouse; }
  const aJoystickSnapshot& rawJoystick() const { return m_rawJoystick; }
  const unsigned char* rawKeyboard() const { return m_rawKeyboard; }
  bool isCapsLock() const;

  // Cursor, for the graphics server and the window procedure.
  const aFrameSet* getCursor() const { return m_cursor; }
  float getCursorFrameTime() const { return m_cursorFrameTime; }
  short getCursorHotspotX() const { return m_hotspotX; }
  short getCursorHotspotY() const { return m_hotspotY; }
  bool isMouseVisible() const { return m_mouseVisible; }

  // Input log. Recording starts from all-up logged state, so the first record names every key
  // that is down; a playback starts from all-up raw state, so it replays such a record exactly.
  void startRecording();
  // Plays a recorded log; `ended` is called once the log is used up (or found truncated).
  void startPlayback(const unsigned char* data, std::size_t size, std::function<void()> ended = {});
  // The same from a file; false (and nothing started) when it cannot be read.
  bool startPlaybackFile(const char* path, std::function<void()> ended = {});
  void stopLog();
  int getLogMode() const { return m_logMode; }
  const std::vector<unsigned char>& getLog() const { return m_log; }
  // Only while recording: writes the log to "<home><name>NNN.input" (the first free number); a
  // root-prefixed name ("userdata:run") is resolved by the file server.
  void saveLog(const char* name);

 private:
  void readKeyboard();
  void readMouse();
  void readJoystick();
  void readMousePosition();

  // Log helpers; a read past the end ends the playback and returns false.
  void put32(std::int32_t value);
  void put8(unsigned char value);
  bool get32(std::int32_t& value);
  bool get8(unsigned char& value);
  void endPlayback();
  // Changed bytes as (index, byte) pairs then the end index; reads them back in playback.
  void recordBytes(const unsigned char* raw, unsigned char* logged, int count);
  void playBytes(unsigned char* raw, int count);

  aInputDevices& m_devices;
  bool m_system = false;
  int m_keys[256] = {};
  int m_joyButtons[32] = {};
  int m_joyDirections[4] = {};
  int m_mouseButtons[3] = {};
  unsigned char m_rawKeyboard[256] = {};
  unsigned char m_deviceKeyboard[256] = {};  // the keyboard's last good snapshot, without the pads
  unsigned char m_loggedKeyboard[256] = {};
  aMouseSnapshot m_rawMouse;
  unsigned char m_loggedMouseButtons[3] = {};
  aJoystickSnapshot m_rawJoystick;
  aJoystickSnapshot m_loggedJoystick;
  float m_cursorFrameTime = 0.0f;
  bool m_mouseVisible = true;
  short m_hotspotX = 0, m_hotspotY = 0;
  int m_logMode = aInputLog_Off;
  int m_mouseX = 0, m_mouseY = 0;
  std::function<void()> m_playbackEnded;
  std::vector<unsigned char> m_log;
  std::size_t m_logPos = 0;
  const aFrameSet* m_cursor = nullptr;
};

// Sets bit 7 of the keys a game controller stands in for: the arrows, Enter and Escape.
void input_addPadKeys(unsigned pads, unsigned char keyboard[256]);

// One step of the key state machine for a device reporting down or up.
inline int input_nextState(int old, bool down) {
  const bool wasDown = key_isDown(old);
  return down ? (wasDown ? aKeyState_Held : aKeyState_Pressed) : (wasDown ? aKeyState_Released : aKeyState_Up);
}
