// Readable input scripts (the format is in README.md), the conditions they and --until wait for,
// and the player that feeds a script's keys, pointer and clicks to the null input devices one
// frame at a time.
#pragma once

#include <deque>
#include <string>
#include <vector>

class CGame;
class aNullInputDevices;

// What the runner knows about the game between frames.
struct RunView {
  const CGame* game = nullptr;
  long frames = 0;         // frames run so far
  bool ended = false;      // the game loop ended
  bool gameOver = false;   // the game-over window was shown at some time
  bool completed = false;  // the last level was left behind
};

// A condition: "menu", "playing", "level:N", "cleared", "cleared:N", "window:NAME", "state:NAME",
// "lifelost", "gameover", "completed", "ended".
struct RunCondition {
  enum Kind { Menu, Playing, Level, Cleared, Window, State, LifeLost, GameOver, Completed, Ended };
  Kind kind = Ended;
  int number = 0;    // level; 0 for any
  std::string name;  // window name or GameState name
  std::string text;  // as written

  static bool Parse(const std::string& text, RunCondition& out, std::string& error);
  bool Holds(const RunView& view) const;
};

// The name of the window on top ("" for none, "Hint" for a level's hint window).
std::string run_topWindowName(const CGame& game);
const char* run_stateName(int state);

class CGameObject;
// The cell an object stands in, or -1 off the playfield (an object not placed yet stands far away,
// where the object's own cell arithmetic would overflow).
int run_cellOf(const CGameObject& object);

// Key names are those of the DIK_ constants without the prefix ("LEFT", "RETURN", "Q"); case
// does not matter. -1 for an unknown name.
int run_keyCode(const std::string& name);

// One step of input; the player applies steps until one asks for frames to run.
struct RunOp {
  enum Kind { Key, Button, Pointer, PointerAt, Frames, WaitFor, Shot, End, Autoplay };
  Kind kind = Frames;
  int code = 0;  // key or mouse button; Autoplay: 1 on, 0 off
  bool down = false;
  int x = 0, y = 0;
  long count = 0;     // Frames: frames to run; WaitFor: the most frames to wait
  bool idle = false;  // a plain wait: others (the autoplayer) may act meanwhile
  std::string text;   // element name, shot path
  RunCondition condition;
  int line = 0;  // script line, for messages
};

// Turns script text into steps; false with "line N: ..." in error.
bool run_parseScript(const std::string& text, std::vector<RunOp>& ops, std::string& error);

// Plays steps against the input devices.
class CRunInput {
 public:
  explicit CRunInput(aNullInputDevices& devices) : m_devices(devices) {}

  void Add(const std::vector<RunOp>& ops) { m_ops.insert(m_ops.end(), ops.begin(), ops.end()); }
  void Add(const RunOp& op) { m_ops.push_back(op); }

  // Applies steps for the next frame. Shots, the end and autoplay switches are handed back
  // through the outputs; false with a message when a step failed (a wait-for ran out, a
  // clicked element is missing).
  struct Effects {
    std::vector<std::string> shots;
    bool end = false;
    int autoplay = -1;  // -1 unchanged
  };
  bool Advance(const RunView& view, Effects& effects, std::string& error);

  void Clear() {
    m_ops.clear();
    m_waited = 0;
  }
  bool Empty() const { return m_ops.empty(); }
  // Nothing under way but a plain wait or nothing at all.
  bool Idle() const { return m_ops.empty() || m_ops.front().idle; }
  // Unreached wait-for: the run ended while waiting.
  bool Waiting() const { return !m_ops.empty() && m_ops.front().kind == RunOp::WaitFor; }
  const RunOp* Front() const { return m_ops.empty() ? nullptr : &m_ops.front(); }

 private:
  aNullInputDevices& m_devices;
  std::deque<RunOp> m_ops;
  long m_waited = 0;
};

// Steps of common gestures, shared by scripts and the autoplayer.
void run_addTap(std::vector<RunOp>& ops, const std::vector<int>& keys, long frames, int line);
bool run_addType(std::vector<RunOp>& ops, const std::string& text, int line, std::string& error);
void run_addClick(std::vector<RunOp>& ops, const std::string& element, int x, int y, int button, int line);
