// The log file, its clock and the shared formatting buffers.
#include "tessel/shell/a_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "tessel/shell/a_timer.h"

namespace {
FILE* g_logFile = nullptr;
aTimer g_logClock;
char g_logText[kLogTextSize];
char g_location[kLocationSize];
}  // namespace

bool log_open(const char* path, long maxBytes) {
  log_close();
  FILE* f = std::fopen(path, "a+");
  if (!f) return false;
  // Seeking to the end makes ftell give the file's length. A file of exactly maxBytes is kept; one
  // byte more and it is reopened with "w+", which empties it.
  if (std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) > maxBytes) {
    std::fclose(f);
    f = std::fopen(path, "w+");
    if (!f) return false;
  }
  g_logFile = f;
  g_logClock.reset();
  return true;
}

void log_close() {
  // Clearing the pointer afterwards lets a repeated close, or log_open's call with no log open, do
  // nothing.
  if (g_logFile) std::fclose(g_logFile);
  g_logFile = nullptr;
}

bool log_isOpen() { return g_logFile != nullptr; }

void writeLog(const char* format, ...) {
  if (!g_logFile) return;
  if (format) {
    va_list args;
    va_start(args, format);
    // vsnprintf cuts a long message at the buffer's end and always terminates it.
    if (std::vsnprintf(g_logText, sizeof g_logText, format, args) < 0) g_logText[0] = 0;
    va_end(args);
  } else {
    std::snprintf(g_logText, sizeof g_logText, "%s", "writeLog. NULL log string");
  }
  // Both values count from the reset in log_open, so the stamp is time since opening, not time of
  // day. At 3725042 ms, s is 3725 and the line starts with [01:02:05:042].
  int s = g_logClock.getWholeSeconds();
  int ms = g_logClock.getMilliseconds();
  std::fprintf(g_logFile, "[%.2i:%.2i:%.2i:%.3i] %s\n", s / 3600, (s % 3600) / 60, (s % 3600) % 60, ms - s * 1000,
               g_logText);
  std::fflush(g_logFile);
}

const char* sourceLocation(const char* path, unsigned line) {
  const char* name = path ? path : "";
  // name moves past each separator found, so "a/b.cpp" gives "b.cpp"; a path without one stays
  // whole.
  for (const char* p = name; *p; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  std::snprintf(g_location, sizeof g_location, "(%s, line %u)", name, line);
  return g_location;
}
