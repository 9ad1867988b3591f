// Keyboard, mouse and joystick polling, key states and the input log.
#include "tessel/input/a_inputserver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tessel/files/a_fileserver.h"
#include "tessel/shell/a_entry.h"
#include "tessel/shell/a_log.h"
#include "tessel/shell/a_messagepump.h"

namespace {
// Polls the input devices, turns raw down bits into four-valued states and records or replays the
// raw input. Each read method fills its raw data from the log while playing and from the device
// otherwise, then appends it to the log while recording. States are stepped from that raw data
// afterwards, so live and replayed input share one path. The log carries no field tags: the read
// order in update() is its format, and writes and reads must stay mirrored. m_logMode picks the
// branch and can drop to off in the middle of a poll.
constexpr int kKeyCount = 256;
// The snapshot has four button bytes, but only the first three are logged and given states. This
// count is also the end marker in the log, so changing it changes the log format.
constexpr int kMouseButtons = 3;
// Numbered input logs kept side by side; past this many a new one is refused, not searched for.
constexpr int kMaxInputLogs = 1000;
constexpr int kJoyButtons = 32;
}  // namespace

aInputServer::aInputServer() : aSingleton<aInputServer>("aInputServer"), m_devices(platform_inputDevices()) {
  m_system = m_devices.open();
  if (!m_system) writeLog("aInputServer. Error create DirectInput");

  if (!m_devices.create(aInputDevice::Keyboard))
    writeLog("aInputServer. Error create keyboard device");
  else
    m_devices.acquire(aInputDevice::Keyboard);

  if (!m_devices.create(aInputDevice::Joystick))
    writeLog("aInputServer. Error create joystick device");  // no joystick is normal
  else
    m_devices.acquire(aInputDevice::Joystick);

  m_rawJoystick = aJoystickSnapshot{};
  m_loggedJoystick = aJoystickSnapshot{};

  // This also creates the mouse device, which is why the constructor has no separate create call
  // for it.
  resetMouse(true);
  setCursor(nullptr, 0.0f, 0, 0);

  // The hooks look the singleton up on each call instead of capturing this, and report a visible
  // pointer when there is no server.
  aShellServices& services = shell_services();
  services.mouseVisible = [] {
    aInputServer* server = aInputServer::getSingleton();
    return !server || server->isMouseVisible();
  };
  services.destroyInput = [] { delete aInputServer::getSingleton(); };
}

aInputServer::~aInputServer() {
  aShellServices& services = shell_services();
  // Unhooked before anything is torn down, so the shell cannot call into a half-destroyed server.
  services.mouseVisible = nullptr;
  services.destroyInput = nullptr;
  if (m_logMode == aInputLog_Recording) {
    writeLog("~aInputServer. Input log not saved. A error occurs???");
    // Into the player's folder when the game has one; beside the executable otherwise.
    saveLog(file_resolve("userdata:") != "userdata:" ? "userdata:error" : "error");
  }
  m_log.clear();
  m_log.shrink_to_fit();
  m_cursor = nullptr;
  m_devices.release(aInputDevice::Keyboard);
  m_devices.release(aInputDevice::Mouse);
  m_devices.release(aInputDevice::Joystick);
  if (m_system) m_devices.close();
  unregisterSingleton();  // last: the teardown above may still reach this server
}

void aInputServer::resetMouse(bool visible) {
  m_mouseVisible = visible;
  m_devices.release(aInputDevice::Mouse);
  if (!m_devices.create(aInputDevice::Mouse)) {
    writeLog("aInputServer. Error create mouse device");
  } else {
    // Exclusive is the inverse of visible, and is set on the fresh device before it is acquired.
    if (!m_devices.setMouseExclusive(!visible)) writeLog("aInputServer. Error set mouse cooperative level");
    m_devices.acquire(aInputDevice::Mouse);
  }
  // States, raw bytes and logged bytes are cleared together, so the recorder's next comparison
  // starts from the same all-up baseline. A button still held down reads as Pressed again on the
  // next poll.
  std::memset(m_mouseButtons, 0, sizeof m_mouseButtons);
  std::memset(m_rawMouse.buttons, 0, sizeof m_rawMouse.buttons);
  std::memset(m_loggedMouseButtons, 0, sizeof m_loggedMouseButtons);
}

void aInputServer::setCursor(const aFrameSet* frames, float frameTime, short hotspotX, short hotspotY) {
  m_cursor = frames;
  m_cursorFrameTime = frameTime;
  m_hotspotX = hotspotX;
  m_hotspotY = hotspotY;
  windowProc({aWindowEventType::SetCursor});
}

bool aInputServer::isCapsLock() const { return m_devices.capsLock(); }

// Messages and hot-plug changes are taken in before any read. The pointer position must stay last,
// because its record closes a poll in the log.
void aInputServer::update() {
  pumpMessages();
  m_devices.poll();
  readKeyboard();
  readMouse();
  readJoystick();
  readMousePosition();
}

void aInputServer::readKeyboard() {
  if (m_logMode == aInputLog_Playing) {
    playBytes(m_rawKeyboard, kKeyCount);
  } else if (m_devices.exists(aInputDevice::Keyboard)) {
    // Read into a local buffer, so a failed read leaves the last good snapshot untouched.
    unsigned char snapshot[kKeyCount];
    aInputRead r = m_devices.readKeyboard(snapshot);
    // One retry per poll, so an unplugged device cannot stall the frame.
    if (r == aInputRead::Lost && m_devices.acquire(aInputDevice::Keyboard)) r = m_devices.readKeyboard(snapshot);
    if (r == aInputRead::Ok)
      std::memcpy(m_deviceKeyboard, snapshot, kKeyCount);
    else if (r == aInputRead::Failed)
      writeLog("aInputServer. Error get keyboard device state");
    // Pad keys are merged into a copy. Merged into m_deviceKeyboard, a released pad button would
    // stay down for as long as keyboard reads kept failing.
    std::memcpy(m_rawKeyboard, m_deviceKeyboard, kKeyCount);
    input_addPadKeys(m_devices.readPads(), m_rawKeyboard);
  } else {
    // No keyboard: the pads alone (their keys go up again when they are unplugged).
    std::memset(m_rawKeyboard, 0, kKeyCount);
    input_addPadKeys(m_devices.readPads(), m_rawKeyboard);
  }
  // Recorded after the pads are merged, so pad presses replay as ordinary keys without a
  // controller.
  if (m_logMode == aInputLog_Recording) recordBytes(m_rawKeyboard, m_loggedKeyboard, kKeyCount);
  // A key whose bit 7 reads down, down, up, up over four polls goes through Pressed 2, Held 3,
  // Released 1 and Up 0.
  for (int i = 0; i < kKeyCount; ++i) m_keys[i] = input_nextState(m_keys[i], (m_rawKeyboard[i] & 0x80) != 0);
}

// Only sets bits and never clears them, so a key held on the keyboard stays down; the caller has
// to supply a freshly filled buffer each poll.
void input_addPadKeys(unsigned pads, unsigned char keyboard[256]) {
  static const struct {
    unsigned bit;
    int key;
  } kPadKeys[] = {{aPad_Up, DIK_UP},       {aPad_Down, DIK_DOWN},     {aPad_Left, DIK_LEFT},
                  {aPad_Right, DIK_RIGHT}, {aPad_Accept, DIK_RETURN}, {aPad_Back, DIK_ESCAPE}};
  for (const auto& p : kPadKeys)
    if (pads & p.bit) keyboard[p.key] |= 0x80;
}

void aInputServer::readMouse() {
  if (m_logMode == aInputLog_Playing) {
    playBytes(m_rawMouse.buttons, kMouseButtons);
    // Read into temporaries first, so a truncated record cannot mix new and old axes.
    std::int32_t v[3] = {};
    if (get32(v[0]) && get32(v[1]) && get32(v[2])) {
      m_rawMouse.x = v[0];
      m_rawMouse.y = v[1];
      m_rawMouse.z = v[2];
    }
  } else if (m_devices.exists(aInputDevice::Mouse)) {
    aMouseSnapshot snapshot;
    aInputRead r = m_devices.readMouse(snapshot);
    if (r == aInputRead::Lost && m_devices.acquire(aInputDevice::Mouse)) r = m_devices.readMouse(snapshot);
    if (r == aInputRead::Ok) {
      m_rawMouse = snapshot;
    } else {
      if (r == aInputRead::Failed) writeLog("aInputServer. Error get mouse device state");
      // Buttons keep their state; movement is per poll and must not repeat.
      m_rawMouse.x = m_rawMouse.y = m_rawMouse.z = 0;
    }
  } else {
    m_rawMouse = aMouseSnapshot{};
  }
  if (m_logMode == aInputLog_Recording) {
    recordBytes(m_rawMouse.buttons, m_loggedMouseButtons, kMouseButtons);
    // Movement is relative, so all three values are written on every poll, zeros included; only
    // the buttons are stored as changes.
    put32(m_rawMouse.x);
    put32(m_rawMouse.y);
    put32(m_rawMouse.z);
  }
  for (int i = 0; i < kMouseButtons; ++i)
    m_mouseButtons[i] = input_nextState(m_mouseButtons[i], (m_rawMouse.buttons[i] & 0x80) != 0);
}

void aInputServer::readJoystick() {
  if (m_logMode == aInputLog_Playing) {
    playBytes(m_rawJoystick.buttons, kJoyButtons);
    // Only the buttons, x and y pass through the log; the other axes, sliders and hats keep the
    // values they had when playback began.
    std::int32_t x = 0, y = 0;
    if (get32(x) && get32(y)) {
      m_rawJoystick.x = x;
      m_rawJoystick.y = y;
    }
  } else if (m_devices.exists(aInputDevice::Joystick)) {
    aJoystickSnapshot snapshot;
    aInputRead r = m_devices.readJoystick(snapshot);
    if (r == aInputRead::Lost && m_devices.acquire(aInputDevice::Joystick)) r = m_devices.readJoystick(snapshot);
    if (r == aInputRead::Ok)
      m_rawJoystick = snapshot;
    else if (r == aInputRead::Failed)
      writeLog("aInputServer. Error get joystick device state");
  } else {
    // Unplugged (or never there): centred and released, so no button stays held.
    m_rawJoystick = aJoystickSnapshot{};
  }
  if (m_logMode == aInputLog_Recording) {
    recordBytes(m_rawJoystick.buttons, m_loggedJoystick.buttons, kJoyButtons);
    m_loggedJoystick.x = m_rawJoystick.x;
    m_loggedJoystick.y = m_rawJoystick.y;
    put32(m_rawJoystick.x);
    put32(m_rawJoystick.y);
  }
  for (int i = 0; i < kJoyButtons; ++i)
    m_joyButtons[i] = input_nextState(m_joyButtons[i], (m_rawJoystick.buttons[i] & 0x80) != 0);
  const std::int32_t x = m_rawJoystick.x, y = m_rawJoystick.y;
  // There is no dead zone: y of 32766 is already up, 32768 is down, and exactly 32767 is neither.
  m_joyDirections[aJoy_Up] = input_nextState(m_joyDirections[aJoy_Up], y < 32767);
  m_joyDirections[aJoy_Down] = input_nextState(m_joyDirections[aJoy_Down], y > 32767);
  m_joyDirections[aJoy_Left] = input_nextState(m_joyDirections[aJoy_Left], x < 32767);
  m_joyDirections[aJoy_Right] = input_nextState(m_joyDirections[aJoy_Right], x > 32767);
}

void aInputServer::readMousePosition() {
  if (m_logMode == aInputLog_Playing) {
    std::int32_t x = 0, y = 0;
    if (get32(x) && get32(y)) {
      m_mouseX = x;
      m_mouseY = y;
      m_devices.setPointer(x, y);
      // The pointer is the last value of a poll, so a used-up log ends here on a poll boundary.
      // Otherwise the next keyboard read would find the end and spend that poll without reading
      // the device.
      if (m_logPos >= m_log.size()) endPlayback();
    }
  } else if (m_devices.exists(aInputDevice::Mouse)) {
    int x = 0, y = 0;
    if (m_devices.getPointer(x, y)) {
      m_mouseX = x;
      m_mouseY = y;
    }
  } else {
    m_mouseX = m_mouseY = 0;
  }
  if (m_logMode == aInputLog_Recording) {
    put32(m_mouseX);
    put32(m_mouseY);
  }
}

// ---- input log

void aInputServer::put32(std::int32_t value) {
  // Stored low byte first whatever the host's byte order, so 256 becomes 0, 1, 0, 0. Going through
  // unsigned keeps the shifts well defined for negative values.
  const auto u = static_cast<std::uint32_t>(value);
  const unsigned char bytes[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                  static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
  m_log.insert(m_log.end(), bytes, bytes + 4);
}

void aInputServer::put8(unsigned char value) { m_log.push_back(value); }

bool aInputServer::get32(std::int32_t& value) {
  // Once playback has ended inside a poll, the remaining reads of that poll fail here and change
  // nothing.
  if (m_logMode != aInputLog_Playing) return false;
  // The subtraction cannot wrap, because m_logPos never moves past the end of the log.
  if (m_log.size() - m_logPos < 4) {
    endPlayback();
    return false;
  }
  const unsigned char* p = m_log.data() + m_logPos;
  value = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                    static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
  m_logPos += 4;
  return true;
}

bool aInputServer::get8(unsigned char& value) {
  if (m_logMode != aInputLog_Playing) return false;
  if (m_logPos >= m_log.size()) {
    endPlayback();
    return false;
  }
  value = m_log[m_logPos++];
  return true;
}

// With count 3, raw 0x80, 0, 0 and logged all zero, this writes index 0, byte 0x80 and end marker
// 3, nine bytes in all. An unchanged array costs just the four-byte marker, which cannot be
// mistaken for an index because indices stay below count.
void aInputServer::recordBytes(const unsigned char* raw, unsigned char* logged, int count) {
  for (int i = 0; i < count; ++i) {
    if (raw[i] == logged[i]) continue;
    put32(i);
    put8(raw[i]);
    logged[i] = raw[i];
  }
  put32(count);
}

void aInputServer::playBytes(unsigned char* raw, int count) {
  for (;;) {
    std::int32_t index = 0;
    if (!get32(index) || index == count) return;
    // The marker has already returned above, so what passes this check lies in 0..count-1 and is a
    // valid place to write.
    if (index < 0 || index > count) {
      writeLog("aInputServer. Bad input log record: index %d of %d", index, count);
      endPlayback();
      return;
    }
    unsigned char value = 0;
    if (!get8(value)) return;
    raw[index] = value;
  }
}

void aInputServer::endPlayback() {
  if (m_logMode != aInputLog_Playing) return;
  m_logMode = aInputLog_Off;
  m_log.clear();
  m_logPos = 0;
  // The callback is moved out and the playback state reset before the call, so the callback may
  // itself start a new recording or playback without having it wiped on return.
  std::function<void()> ended = std::move(m_playbackEnded);
  m_playbackEnded = nullptr;
  if (ended) ended();
}

void aInputServer::startRecording() {
  // Ends the playback through the normal route, so its callback runs before the recording state is
  // set up.
  if (m_logMode == aInputLog_Playing) endPlayback();
  m_logMode = aInputLog_Recording;
  m_log.clear();
  m_logPos = 0;
  std::memset(m_loggedKeyboard, 0, sizeof m_loggedKeyboard);
  std::memset(m_loggedMouseButtons, 0, sizeof m_loggedMouseButtons);
  m_loggedJoystick = aJoystickSnapshot{};
}

void aInputServer::startPlayback(const unsigned char* data, std::size_t size, std::function<void()> ended) {
  m_logMode = aInputLog_Off;
  // The bytes are copied, so the caller may free its buffer on return. Any recording in progress
  // is replaced, and the callback of a playback in progress is dropped uncalled.
  m_log.assign(data, data + size);
  m_logPos = 0;
  m_playbackEnded = std::move(ended);
  std::memset(m_rawKeyboard, 0, sizeof m_rawKeyboard);
  std::memset(m_rawMouse.buttons, 0, sizeof m_rawMouse.buttons);
  std::memset(m_rawJoystick.buttons, 0, sizeof m_rawJoystick.buttons);
  m_logMode = aInputLog_Playing;
  // An empty log ends at once, which means the callback can run before this method returns.
  if (m_log.empty()) endPlayback();
}

bool aInputServer::startPlaybackFile(const char* path, std::function<void()> ended) {
  unsigned size = 0;
  unsigned char* data = file_readFullAndMalloc(path, &size);
  if (!data) {
    writeLog("aInputServer. Cannot read input log: %s", path);
    return false;
  }
  startPlayback(data, size, std::move(ended));
  std::free(data);
  return true;
}

void aInputServer::stopLog() {
  if (m_logMode == aInputLog_Playing) {
    // Cleared first, so stopping by hand does not report the playback as finished.
    m_playbackEnded = nullptr;
    endPlayback();
  }
  // A stopped recording stays readable through getLog(), but saveLog() refuses it; save before
  // stopping.
  m_logMode = aInputLog_Off;
}

void aInputServer::saveLog(const char* name) {
  if (m_logMode != aInputLog_Recording) return;
  const std::string path = file_firstFreeNumbered(file_resolveFromHome(name), ".input", kMaxInputLogs);
  if (!path.empty() && file_writeFull(path.c_str(), m_log.data(), static_cast<unsigned>(m_log.size())))
    writeLog("Input log saved: %s", path.c_str());
  else
    writeLog("aInputServer. Cannot save input log: %s", path.c_str());
  // Recording ends even when the write failed; the bytes stay in m_log until the next recording or
  // playback starts.
  m_logMode = aInputLog_Off;
}
