// The log line format, the size rule at opening, the shared buffers' limits.
#include "tessel/shell/a_log.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"
#include "tessel/shell/a_timer.h"

namespace {

// Installs a clock that moves only when the test advances it. The destructor body runs before the
// member is destroyed, so the timer never points at a dead clock.
struct VirtualClockScope {
  aVirtualClock clock;
  VirtualClockScope() { timer_setSource(&clock); }
  ~VirtualClockScope() { timer_setSource(nullptr); }
};

TEST(Log, StampsEachLineWithElapsedTime) {
  VirtualClockScope vc;
  test::TempDir dir;
  const std::string path = dir.file("tessel.log");
  ASSERT_TRUE(log_open(path.c_str()));
  writeLog("first %d", 1);
  vc.clock.advance(3725.25);  // 1 h 2 min 5 s 250 ms
  writeLog("second");
  // A null format is not passed on to the formatting; a fixed line takes its place in the log.
  writeLog(nullptr);
  log_close();
  EXPECT_EQ(test::readFile(path),
            "[00:00:00:000] first 1\n"
            "[01:02:05:250] second\n"
            "[01:02:05:250] writeLog. NULL log string\n");
}

// Opening already creates the file, so the read at the end finds an empty file rather than none.
TEST(Log, WritesNothingWhenClosed) {
  test::TempDir dir;
  const std::string path = dir.file("tessel.log");
  ASSERT_TRUE(log_open(path.c_str()));
  log_close();
  EXPECT_FALSE(log_isOpen());
  writeLog("after close");
  EXPECT_EQ(test::readFile(path), "");
}

// The 2000 characters exceed the text buffer, so the line keeps kLogTextSize - 1 of them and the
// rest is dropped, not carried over to a second line.
TEST(Log, CutsLongMessagesAtTheTextBuffer) {
  test::LogCapture log;
  writeLog("%s", std::string(2000, 'x').c_str());
  auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], std::string(kLogTextSize - 1, 'x'));
}

// The length of the log found at opening, and whether its old text must still be there afterwards.
struct SizeCase {
  std::size_t existing;
  bool kept;
};

class LogSizeRule : public ::testing::TestWithParam<SizeCase> {};

// Puts an old log of the given length in place, opens it, writes one line and looks at what is
// left.
TEST_P(LogSizeRule, EmptiesOnlyALogLongerThanTheLimit) {
  test::TempDir dir;
  const std::string path = dir.file("tessel.log");
  const std::string old(GetParam().existing, 'o');
  test::writeFile(path, old);
  ASSERT_TRUE(log_open(path.c_str()));
  writeLog("new");
  log_close();
  const std::string text = test::readFile(path);
  std::string expectedTail = "] new\n";
  // Without this check a shorter text would make the subtraction below wrap around, and substr
  // would throw.
  ASSERT_GE(text.size(), expectedTail.size());
  EXPECT_EQ(text.substr(text.size() - expectedTail.size()), expectedTail);
  // A kept log must still begin with its old text. An emptied one must be as long as a single
  // stamped line, 19 bytes; only the length is compared because no virtual clock fixes the stamp
  // here.
  if (GetParam().kept)
    EXPECT_EQ(text.substr(0, old.size()), old);
  else
    EXPECT_EQ(text.size(), std::string("[00:00:00:000] new\n").size());
}

// The limit itself is still allowed: 50000 bytes are kept and 50001 are not.
INSTANTIATE_TEST_SUITE_P(Sizes, LogSizeRule,
                         ::testing::Values(SizeCase{0, true}, SizeCase{49999, true}, SizeCase{50000, true},
                                           SizeCase{50001, false}, SizeCase{120000, false}));

TEST(Log, OpenFailsQuietlyForAnUnwritablePath) {
  EXPECT_FALSE(log_open("/nonexistent-dir/for/sure/tessel.log"));
  EXPECT_FALSE(log_isOpen());
  writeLog("goes nowhere");  // must not crash
}

struct LocationCase {
  const char* path;
  unsigned line;
  const char* expected;
};

class SourceLocation : public ::testing::TestWithParam<LocationCase> {};

// Both slash and backslash separate, and the last of either kind counts: "mixed/a\\b.cpp" gives
// "b.cpp". A path that ends in a separator leaves an empty name but keeps the line number.
TEST_P(SourceLocation, KeepsTheNameAfterTheLastSeparator) {
  EXPECT_STREQ(sourceLocation(GetParam().path, GetParam().line), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, SourceLocation,
                         ::testing::Values(LocationCase{"code/game/_tumbler.cpp", 91, "(_tumbler.cpp, line 91)"},
                                           LocationCase{"code\\game\\_tumbler", 91, "(_tumbler, line 91)"},
                                           LocationCase{"mixed/a\\b.cpp", 7, "(b.cpp, line 7)"},
                                           LocationCase{"plain.cpp", 0, "(plain.cpp, line 0)"},
                                           LocationCase{"ends/with/", 3, "(, line 3)"},
                                           LocationCase{"", 12, "(, line 12)"}));

// The result is cut to the buffer less its terminator, and the beginning of the name is what
// survives.
TEST(SourceLocation, CutsAPathLongerThanTheBuffer) {
  const std::string name(1000, 'n');
  const std::string got = sourceLocation(name.c_str(), 5);
  EXPECT_EQ(got.size(), kLocationSize - 1);
  EXPECT_EQ(got.substr(0, 5), "(nnnn");
}

TEST(Check, FailedCheckLogsFunctionConditionAndLocation) {
  test::LogCapture log;
  int t = 0;
  // Fails because t is 0. The macro logs the condition as written in the source and lets the test
  // run on to the next statement.
  A_CHECK(t > 0, "aAnim::setFrameTime");
  A_CHECK(t == 0, "aAnim::setFrameTime");  // holds: no line
  auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  const std::string prefix = "aAnim::setFrameTime: t > 0 (a_log_test.cpp, line ";
  ASSERT_EQ(lines[0].substr(0, prefix.size()), prefix);
  // Asks merely for a positive number, so that the test survives edits which move the check to
  // another line. stoi stops at the closing bracket.
  EXPECT_GT(std::stoi(lines[0].substr(prefix.size())), 0);
  EXPECT_EQ(lines[0].back(), ')');
}

}  // namespace
