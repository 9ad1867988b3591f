/*
 * Turns script text into a flat queue of small steps and plays them into the null input devices.
 * Parsing needs no game: taps, clicks and typed text are expanded at once into key, button and
 * frame steps, while element names and conditions are resolved against the running game when their
 * step is reached. CRunInput::Advance is meant to be called once before each frame and carries out
 * steps until one of them uses up that frame. Conditions are parsed and tested separately, and the
 * test relies on run_topWindowName to tell which window is in front.
 */
#include "runner/run_script.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "game/actors/c_hero.h"
#include "game/flow/c_game.h"
#include "game/level/c_gameobject.h"
#include "game/world/c_level.h"
#include "tessel/base/a_keys.h"
#include "tessel/gui/a_gui.h"
#include "tessel/gui/a_textinput.h"
#include "tessel/platform/null/a_nullinputdevices.h"

namespace {

// Names are compared with upper-case text that has lost its "DIK_", so the table has to spell them
// that way.
struct KeyName {
  const char* name;
  int code;
};
const KeyName kKeys[] = {
#include "run_keytable.inc"
};

// Names that a window condition accepts and run_topWindowName can return. The hint window is
// missing because it is reached through GetHintWindow and handled apart.
const char* const kWindows[] = {"MainNew",    "MainContinue",  "NewGame",   "Ingame",     "Status",     "Help",
                                "Options",    "Score",         "Profiles",  "ProfileNew", "ProfileDel", "Question",
                                "LevelStart", "LevelComplete", "LifeLosed", "GameOver",   "StoryPlay"};
// Indexed by the game's state number, so the order must follow that enumeration.
const char* const kStates[] = {"EnterMenu", "Menu", "StartGame", "Story", "LevelStart", "Playing", "LeaveGame"};

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool toLong(const std::string& text, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end) return false;
  value = v;
  return true;
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// The line goes with each step so that an error while playing can still name its place in the
// script; steps made in code pass 0.
RunOp op(RunOp::Kind kind, int line) {
  RunOp o;
  o.kind = kind;
  o.line = line;
  return o;
}

RunOp frames(long n, int line) {
  RunOp o = op(RunOp::Frames, line);
  o.count = n;
  return o;
}

RunOp key(int code, bool down, int line) {
  RunOp o = op(RunOp::Key, line);
  o.code = code;
  o.down = down;
  return o;
}

RunOp button(int code, bool down, int line) {
  RunOp o = op(RunOp::Button, line);
  o.code = code;
  o.down = down;
  return o;
}

// "LCONTROL+Q" -> both codes.
bool keyList(const std::string& spec, std::vector<int>& keys, std::string& error) {
  // The loop runs up to and including the end of the text, so a trailing '+' yields one more,
  // empty name to look up instead of being ignored. On an unknown name the keys found before it
  // stay in the list.
  std::size_t start = 0;
  while (start <= spec.size()) {
    const std::size_t plus = spec.find('+', start);
    const std::string name = spec.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    const int code = run_keyCode(name);
    if (code < 0) {
      error = "unknown key '" + name + "'";
      return false;
    }
    keys.push_back(code);
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  return !keys.empty();
}

// The result is used as an index into the mouse's button array.
int buttonCode(const std::string& name) {
  const std::string n = lower(name);
  if (n == "left") return 0;
  if (n == "right") return 1;
  if (n == "middle") return 2;
  return -1;
}

}  // namespace

int run_cellOf(const CGameObject& object) {
  const float x = object.GetX(), y = object.GetY();
  const float size = float(kGridSize * kCellPixels);
  // Asked as a negated "inside" test so that a NaN coordinate also gives -1. The bounds also keep
  // the casts below within the grid.
  if (!(x >= 0 && x < size && y >= 0 && y < size)) return -1;
  return int(x) / kCellPixels + kGridSize * (int(y) / kCellPixels);
}

int run_keyCode(const std::string& name) {
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Both spellings work: "dik_q" and "q" end up as "Q".
  if (upper.rfind("DIK_", 0) == 0) upper = upper.substr(4);
  for (const KeyName& k : kKeys)
    if (upper == k.name) return k.code;
  return -1;
}

const char* run_stateName(int state) {
  return state >= 0 && state < static_cast<int>(std::size(kStates)) ? kStates[state] : "Unknown";
}

std::string run_topWindowName(const CGame& game) {
  const aGUI* top = game.GetTopWindow();
  if (!top) return "";
  // Compared before the named windows, as the hint window is not among them.
  if (top == game.GetHintWindow()) return "Hint";
  // Windows are told apart by address: each name is looked up in the game and its window compared
  // with the one on top.
  for (const char* name : kWindows)
    if (game.Window(name) == top) return name;
  return "Unknown";
}

// Splits "head:argument" at the first colon. The head may be in any case, but a window name must
// match exactly. The whole text is kept for the message of a wait-for that runs out of time.
bool RunCondition::Parse(const std::string& text, RunCondition& out, std::string& error) {
  out = RunCondition();
  out.text = text;
  const std::size_t colon = text.find(':');
  const std::string head = lower(text.substr(0, colon));
  const std::string arg = colon == std::string::npos ? std::string() : text.substr(colon + 1);
  const bool hasArg = colon != std::string::npos;
  long n = 0;
  const auto noArg = [&](Kind kind) {
    if (hasArg) {
      error = "condition '" + text + "' takes no argument";
      return false;
    }
    out.kind = kind;
    return true;
  };
  if (head == "menu") return noArg(Menu);
  if (head == "playing") return noArg(Playing);
  if (head == "lifelost") return noArg(LifeLost);
  if (head == "gameover") return noArg(GameOver);
  if (head == "completed") return noArg(Completed);
  if (head == "ended") return noArg(Ended);
  if (head == "level" || head == "cleared") {
    out.kind = head == "level" ? Level : Cleared;
    // Without a level the number keeps its default; Holds takes 0 to mean any level.
    if (!hasArg && out.kind == Cleared) return true;
    if (!toLong(arg, n) || n < 1) {
      error = "condition '" + text + "' wants a level number from 1";
      return false;
    }
    out.number = static_cast<int>(n);
    return true;
  }
  if (head == "window") {
    out.kind = Window;
    out.name = arg;
    if (arg == "Hint" || arg == "") return true;
    for (const char* name : kWindows)
      if (arg == name) return true;
    error = "condition '" + text + "': no window named '" + arg + "'";
    return false;
  }
  if (head == "state") {
    out.kind = State;
    for (const char* name : kStates)
      if (lower(arg) == lower(name)) {
        // Stores the table's spelling, not the user's, because Holds compares exactly:
        // "state:playing" is kept as "Playing".
        out.name = name;
        return true;
      }
    error = "condition '" + text + "': no game state named '" + arg + "'";
    return false;
  }
  error = "unknown condition '" + text + "'";
  return false;
}

bool RunCondition::Holds(const RunView& view) const {
  // These flags are answered before the game is touched, so they can hold even when the view has
  // no game. A game over counts by its flag or, further down, by its window.
  if (kind == Ended) return view.ended;
  if (kind == Completed) return view.completed;
  if (kind == GameOver && view.gameOver) return true;
  if (!view.game) return false;
  const CGame& game = *view.game;
  const std::string top = run_topWindowName(game);
  const CLevel* level = game.GetLevel();
  const int state = game.GetState();
  switch (kind) {
    case Menu:
      // The leading :: picks the game's state; a bare Menu would be the condition kind of the same
      // name.
      return state == ::Menu && (top == "MainNew" || top == "MainContinue");
    case Playing:
      // Stricter than the state alone: no window may be in front and the hero must be walking, so
      // that arrow keys can take effect.
      return state == ::Playing && top.empty() && level && level->GetHero() &&
             level->GetHero()->GetState() == CHero::Walking;
    case Level:
      // Holds from the level's start window onwards, before play has begun.
      return level && level->GetLevelNumber() == number &&
             ((state == ::LevelStart && top == "LevelStart") || state == ::Playing);
    case Cleared:
      return top == "LevelComplete" && level && (number == 0 || level->GetLevelNumber() == number);
    case Window:
      return top == name;
    case State:
      return name == run_stateName(state);
    case LifeLost:
      return top == "LifeLosed";
    case GameOver:
      return top == "GameOver";
    default:
      return false;
  }
}

// Presses all keys, holds them for n frames, lets go and adds one more frame, so that the game
// sees the keys up before the next step. LCONTROL+Q with n = 1 gives down, down, frame, up, up,
// frame: two frames in all.
void run_addTap(std::vector<RunOp>& ops, const std::vector<int>& keys, long n, int line) {
  for (int k : keys) ops.push_back(key(k, true, line));
  ops.push_back(frames(n, line));
  for (int k : keys) ops.push_back(key(k, false, line));
  ops.push_back(frames(1, line));
}

// Each character becomes a tap of its own, so a double letter is seen as two presses. If a
// character cannot be typed, the steps of those before it are already in ops.
bool run_addType(std::vector<RunOp>& ops, const std::string& text, int line, std::string& error) {
  for (char c : text) {
    int scan = 0;
    bool shift = false;
    if (!textInput_keyFor(c, scan, shift)) {
      error = std::string("cannot type '") + c + "'";
      return false;
    }
    // Shift goes down before the tap and up after its last frame, so it covers the whole press.
    if (shift) ops.push_back(key(DIK_LSHIFT, true, line));
    run_addTap(ops, {scan}, 1, line);
    if (shift) ops.push_back(key(DIK_LSHIFT, false, line));
  }
  return true;
}

// Moving, pressing and releasing are followed by a frame each, so the game sees them one after the
// other; a click costs three frames. With an element name, x and y are not used and the position
// is worked out when the step is played.
void run_addClick(std::vector<RunOp>& ops, const std::string& element, int x, int y, int b, int line) {
  RunOp move = op(element.empty() ? RunOp::Pointer : RunOp::PointerAt, line);
  move.text = element;
  move.x = x;
  move.y = y;
  ops.push_back(move);
  ops.push_back(frames(1, line));
  ops.push_back(button(b, true, line));
  ops.push_back(frames(1, line));
  ops.push_back(button(b, false, line));
  ops.push_back(frames(1, line));
}

bool run_parseScript(const std::string& text, std::vector<RunOp>& ops, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(line) + ": " + why;
      return false;
    };
    // "type" keeps its text whole, '#' included.
    std::string trimmed = raw.substr(std::min(raw.find_first_not_of(" \t"), raw.size()));
    if (trimmed.rfind("type ", 0) == 0 || trimmed == "type") {
      // "type " is five characters long, so anything shorter than six has no text. Spaces after
      // the first one belong to the text.
      if (trimmed.size() <= 5) return fail("type wants a text");
      std::string why;
      if (!run_addType(ops, trimmed.substr(5), line, why)) return fail(why);
      continue;
    }
    const std::size_t hash = raw.find('#');
    const std::vector<std::string> w = words(hash == std::string::npos ? raw : raw.substr(0, hash));
    if (w.empty()) continue;
    const std::string cmd = lower(w[0]);
    long n = 0;
    std::string why;
    if (cmd == "wait" || cmd == "at") {
      if (w.size() != 2 || !toLong(w[1], n) || n < 0) return fail(cmd + " wants a frame count");
      RunOp o = frames(n, line);
      o.idle = true;
      // Kept negative to tell it from a plain wait, with 1 taken off so that "at 0" is negative
      // too. "at 100" is stored as -101; reached after 40 frames, it becomes 101 - 1 - 40 = 60
      // frames to wait.
      if (cmd == "at") o.count = -n - 1;  // resolved when reached: up to an absolute frame
      ops.push_back(o);
    } else if (cmd == "press" || cmd == "release") {
      std::vector<int> keys;
      // An empty reason means that the number of words was wrong, not the key name.
      if (w.size() != 2 || !keyList(w[1], keys, why)) return fail(why.empty() ? cmd + " wants a key" : why);
      for (int k : keys) ops.push_back(key(k, cmd == "press", line));
    } else if (cmd == "tap" || cmd == "hold") {
      std::vector<int> keys;
      if (w.size() < 2 || !keyList(w[1], keys, why)) return fail(why.empty() ? cmd + " wants a key" : why);
      n = 1;
      // The count is read for hold alone; tap keeps its single frame.
      if (cmd == "hold" && (w.size() != 3 || !toLong(w[2], n) || n < 1)) return fail("hold wants a key and frames");
      if (cmd == "tap" && w.size() != 2) return fail("tap wants one key (join keys with '+')");
      run_addTap(ops, keys, n, line);
    } else if (cmd == "move") {
      long x = 0, y = 0;
      if (w.size() != 3 || !toLong(w[1], x) || !toLong(w[2], y)) return fail("move wants X Y");
      RunOp o = op(RunOp::Pointer, line);
      o.x = static_cast<int>(x);
      o.y = static_cast<int>(y);
      ops.push_back(o);
    } else if (cmd == "click" || cmd == "rclick") {
      const int b = cmd == "click" ? 0 : 1;
      long x = 0, y = 0;
      // Two numbers are a position and a single word is an element name, even if it is a number.
      if (w.size() == 3 && toLong(w[1], x) && toLong(w[2], y))
        run_addClick(ops, "", static_cast<int>(x), static_cast<int>(y), b, line);
      else if (w.size() == 2)
        run_addClick(ops, w[1], 0, 0, b, line);
      else
        return fail(cmd + " wants X Y or an element name");
    } else if (cmd == "mouse") {
      const int b = w.size() == 3 ? buttonCode(w[2]) : -1;
      if (w.size() != 3 || (w[1] != "down" && w[1] != "up") || b < 0)
        return fail("mouse wants down|up left|right|middle");
      ops.push_back(button(b, w[1] == "down", line));
    } else if (cmd == "wait-for") {
      RunOp o = op(RunOp::WaitFor, line);
      o.idle = true;
      // The limit when none is given: 600 seconds at 1/60 second a frame.
      o.count = 36000;
      if (w.size() < 2 || w.size() > 3) return fail("wait-for wants a condition and at most frames");
      if (!RunCondition::Parse(w[1], o.condition, why)) return fail(why);
      if (w.size() == 3 && (!toLong(w[2], o.count) || o.count < 1)) return fail("wait-for wants a frame limit");
      ops.push_back(o);
    } else if (cmd == "shot") {
      if (w.size() != 2) return fail("shot wants a path (no spaces)");
      RunOp o = op(RunOp::Shot, line);
      o.text = w[1];
      ops.push_back(o);
    } else if (cmd == "autoplay") {
      if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return fail("autoplay wants on or off");
      RunOp o = op(RunOp::Autoplay, line);
      o.code = w[1] == "on" ? 1 : 0;
      ops.push_back(o);
    } else if (cmd == "end") {
      if (w.size() != 1) return fail("end takes nothing");
      ops.push_back(op(RunOp::End, line));
    } else {
      return fail("unknown command '" + w[0] + "'");
    }
  }
  return true;
}

// Returns true when the next frame may run and false with a message when a step failed. Steps that
// take no time are carried out in the same call, so keys pressed together reach the game in the
// same frame. A step stays at the front until it is done, and a failed one stays there too, so the
// caller has to clear the queue or stop.
bool CRunInput::Advance(const RunView& view, Effects& effects, std::string& error) {
  while (!m_ops.empty()) {
    RunOp& o = m_ops.front();
    switch (o.kind) {
      case RunOp::Frames:
        // Done on the first visit only, as the result is no longer negative. If the frame has
        // already passed, the count becomes 0 and the script goes on at once.
        if (o.count < 0) o.count = std::max(0L, -o.count - 1 - view.frames);  // "at": until that frame
        // A count of 1 lets one frame run; the next call finds 0, drops the step and goes on to
        // the one after it without losing a frame.
        if (o.count > 0) {
          --o.count;
          return true;
        }
        break;
      case RunOp::WaitFor:
        // Tested before the limit, so a condition that comes true after the last allowed frame
        // still counts. With a limit of 2 it is tested three times, with two frames in between.
        if (!o.condition.Holds(view)) {
          if (m_waited >= o.count) {
            error = "line " + std::to_string(o.line) + ": wait-for " + o.condition.text + " did not come true in " +
                    std::to_string(o.count) + " frames";
            return false;
          }
          ++m_waited;
          return true;
        }
        // The counter is shared by all wait-for steps, so the next one must start from zero.
        m_waited = 0;
        break;
      case RunOp::Key:
        m_devices.setKey(static_cast<unsigned char>(o.code), o.down);
        break;
      case RunOp::Button:
        // The high bit marks a pressed button, as in DirectInput's mouse state.
        m_devices.mouse.buttons[o.code] = o.down ? 0x80 : 0;
        break;
      case RunOp::Pointer:
        m_devices.pointerX = o.x;
        m_devices.pointerY = o.y;
        break;
      case RunOp::PointerAt: {
        // The element is looked for in whichever window is on top now, so a script has to wait for
        // its window before clicking in it.
        aGUI* top = view.game ? view.game->GetTopWindow() : nullptr;
        const std::uint16_t index = top ? top->findElement(o.text.c_str()) : kGuiNoIndex;
        if (!top || index >= top->elementCount()) {
          const std::string name = view.game ? run_topWindowName(*view.game) : "";
          error = "line " + std::to_string(o.line) + ": the window on top (" + (name.empty() ? "none" : name) +
                  ") has no element '" + o.text + "'";
          return false;
        }
        const GuiElement& e = top->element(index);
        // Element positions are relative to their window, and the pointer goes to the middle: a
        // window at 100 with an element at 20 that is 50 wide gives 100 + 20 + 25 = 145.
        m_devices.pointerX = top->rect().x + e.rect.x + e.rect.width / 2;
        m_devices.pointerY = top->rect().y + e.rect.y + e.rect.height / 2;
        break;
      }
      case RunOp::Shot:
        // Only noted here for the caller; several shots in a row can be gathered in one call.
        effects.shots.push_back(o.text);
        break;
      case RunOp::End:
        effects.end = true;
        // Clearing the queue destroys the step that o refers to, so this returns at once and does
        // not reach the pop below.
        m_ops.clear();
        return true;
      case RunOp::Autoplay:
        effects.autoplay = o.code;
        break;
    }
    m_ops.pop_front();
  }
  return true;
}
