// Which log lines fail a run: those of the engine's internal checks, as the log writes them.
#include <gtest/gtest.h>

#include <string>

#include "runner/runner.h"
#include "support/test_support.h"
#include "tessel/shell/a_log.h"

namespace {

TEST(RunCheckLines, TheLinesOfFailedChecksAreFound) {
  test::LogCapture log;
  // A failed check writes its line and lets the program go on, so both checks run here.
  A_CHECK(1 + 1 == 3, "aSomething::method");
  A_CHECK_TEXT(false, "CLevel::Create", "level file unusable");
  std::string text = log.text();
  std::size_t lines = 0, found = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    // The last line may lack a line end; then end is npos and the rest of the text is taken.
    const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
    if (!line.empty()) {
      ++lines;
      if (run_isCheckLine(line)) ++found;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Counting the lines as well shows that each check writes exactly one and that nothing else was
  // logged.
  EXPECT_EQ(lines, 2u) << text;
  EXPECT_EQ(found, 2u) << text;
}

// The rejected check-like lines each lack one required part: the time in front, the name with its
// colon, the condition, or a number made of digits. A trailing carriage return is accepted, so
// logs with Windows line ends work too.
TEST(RunCheckLines, OtherLinesAreNot) {
  const struct {
    const char* line;
    bool check;
  } cases[] = {
      {"[12:00:01:005] f: cond (a.cpp, line 3)", true},
      {"[12:00:01:005] f: cond (a.cpp, line 3)\r", true},
      {"[12:00:01:005] aLocaleServer. String define error (line 3)", false},
      {"[12:00:01:005] Level 3 loaded", false},
      {"[12:00:01:005] f: cond (a.cpp, line x)", false},
      {"[12:00:01:005] f: cond (a.cpp, line )", false},
      {"[12:00:01:005] cond (a.cpp, line 3)", false},
      {"[12:00:01:005] f:  (a.cpp, line 3)", false},
      {"f: cond (a.cpp, line 3)", false},
      {"", false},
      {"[12:00:01:005] ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(run_isCheckLine(c.line), c.check) << c.line;
}

}  // namespace
