// The process entry: single instance, the log's header and stop lines, and the top-level catch.
#pragma once

// What the engine says about the program it runs; the game fills it in.
struct aAppInfo {
  const char* name = "";         // the log's "Application:" line and the single-instance lock name
  const char* versionLine = "";  // logged before the game's main function runs ("" for none)
  const char* windowTitle = "";  // the window title when the game gives none
};

// Runs the game's main function inside the engine's shell; returns the process exit code
// (0 also for a second copy that only raised the running one; 1 when the run ended in an error).
int tessel_entry(int argc, char** argv, const aAppInfo& app, void (*gameMain)());

// The record given to tessel_entry (empty strings before it); app_setInfo is for tests.
const aAppInfo& app_info();
void app_setInfo(const aAppInfo& app);

// The directory of the executable, with its trailing "/".
const char* app_homeDir();
// Overrides the home directory (tests).
void app_setHomeDir(const char* dir);
// The command line as given; kept, not parsed.
int app_argc();
char** app_argv();
