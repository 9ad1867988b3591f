// The process entry: single instance, the log's header and stop lines, and the top-level catch.
#pragma once

// Runs the game's main function inside the engine's shell; returns the process exit code
// (0 also for a second copy that only raised the running one; 1 when the run ended in an error).
int tessel_entry(int argc, char** argv, void (*gameMain)());

// The directory of the executable, with its trailing "/".
const char* app_homeDir();
// Overrides the home directory (tests).
void app_setHomeDir(const char* dir);
// The command line as given; kept, not parsed.
int app_argc();
char** app_argv();
