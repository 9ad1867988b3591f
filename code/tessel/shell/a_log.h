// The engine's text log: one stamped, flushed line per event, shared by every subsystem.
#pragma once

#include <cstddef>

// Writes "[hh:mm:ss:mmm] message" and flushes; does nothing while no log is open.
void writeLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "(file, line N)" with the file name after its last '/' or '\'. The result lives in a shared
// buffer that the next call overwrites.
const char* sourceLocation(const char* path, unsigned line);

// Opens the log at path for appending; a log longer than maxBytes is emptied first.
bool log_open(const char* path, long maxBytes = 50000);
void log_close();
bool log_isOpen();

// Sizes of the shared buffers; longer texts are cut.
constexpr std::size_t kLogTextSize = 500;
constexpr std::size_t kLocationSize = 256;

// A failed internal check logs "function: condition (file, line N)" and execution goes on.
#define A_CHECK(cond, function)                                                              \
  do {                                                                                       \
    if (!(cond)) writeLog("%s: %s %s", function, #cond, sourceLocation(__FILE__, __LINE__)); \
  } while (0)

// The same, naming the condition with a given text.
#define A_CHECK_TEXT(cond, function, text)                                                  \
  do {                                                                                      \
    if (!(cond)) writeLog("%s: %s %s", function, text, sourceLocation(__FILE__, __LINE__)); \
  } while (0)
