// The runner's command line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct RunView;

struct RunShot {
  long frame = 0;  // taken after this many frames have run (0: right after the start-up)
  std::string path;
};

struct RunOptions {
  std::string data;  // the gamedata root; empty: the data the build made
  std::string user;  // the userdata root; empty: a scratch folder removed at the end
  std::uint32_t seed = 1;
  double dt = 1.0 / 60.0;
  long frames = -1;      // -1: no limit of its own
  std::string until;     // a condition (see run_script.h)
  std::string script;    // path of a readable input script
  std::string inputLog;  // path of an engine input log
  bool autoplay = false;
  int difficulty = 0;  // 0 easy, 1 medium, 2 hard: for the autoplayer's menu path
  int level = 1;       // the autoplayer skips ahead to this level
  std::string profile = "Runner";
  std::vector<RunShot> shots;
  std::string state;  // JSON state file
  long stateEvery = 0;
  bool draw = true;
  bool quiet = false;  // no summary line
  // Called after every frame, for tests and tools that run the game in-process.
  std::function<void(const RunView&)> onFrame;
};

// Exit statuses.
enum : int {
  Run_Ok = 0,
  Run_Failed = 1,     // an internal check line was logged, or an exception ended the run
  Run_Usage = 2,      // bad command line or script
  Run_Unreached = 3,  // --until or a script's wait-for did not come true in time
};

// False with a message when the arguments are not understood; `help` is set for --help.
bool run_parseArgs(const std::vector<std::string>& args, RunOptions& options, std::string& error, bool& help);
const char* run_usage();
