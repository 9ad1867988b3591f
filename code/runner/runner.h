// The headless run: the real start-up and CGame on the null platform (or SDL video for pictures)
// with the virtual clock, input from a script, an input log or the autoplayer, and screenshots,
// state files and the exit status as results.
#pragma once

#include <string>
#include <vector>

#include "runner/run_options.h"

struct RunReport {
  long frames = 0;
  double wallSeconds = 0;
  std::vector<std::string> checkLines;  // internal check failures found in the log
  std::string error;                    // what ended the run early, if anything
};

// Runs the game as the options say; returns the exit status (Run_Ok ...).
int run_game(const RunOptions& options, RunReport* report = nullptr);
// The command line: parse, run, print the summary; returns the exit status.
int run_main(const std::vector<std::string>& args);

// True for a log line of a failed internal check: "[time] function: condition (file, line N)".
bool run_isCheckLine(const std::string& line);
