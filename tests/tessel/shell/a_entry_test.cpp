// The entry point around a game main function: header and stop lines, the top-level catch.
#include "tessel/shell/a_entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "support/test_support.h"
#include "tessel/platform/null/a_nullwindowsystem.h"
#include "tessel/shell/a_exception.h"
#include "tessel/shell/a_log.h"
#include "tessel/shell/a_messagepump.h"
#include "tessel/shell/a_singleinstance.h"
#include "tessel/shell/a_timer.h"

namespace {

// The three values are the application name, the version line and the window title, as the
// Tilegame test below shows by giving each a different text.
const aAppInfo kApp{"Korvane", "", "Korvane"};

// Gives each test its own runtime folder, home folder, window system and clock, so that the lock,
// the log and the recorded window calls of one test cannot reach the next.
class EntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // tessel_entry takes its single-instance lock in this folder, which is why the Tilegame test
    // can hold a competing lock through runtimeDir(). A private folder also keeps a copy running
    // on the same machine from refusing the test.
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    app_setHomeDir(home.path().c_str());
    platform_setWindowSystem(&ws);
    // Takes the first place in ws.calls, so calls made by tessel_entry are counted from index 1.
    ws.createWindow({});
    shell_services() = {};
    timer_setSource(&clock);  // stamps do not depend on how busy the machine is
  }
  // The clock and the window system are members of the fixture and die after this method. The
  // process-wide pointers to them must be cleared here, or they would dangle until the next SetUp.
  void TearDown() override {
    timer_setSource(nullptr);
    platform_setWindowSystem(nullptr);
    shell_services() = {};
    app_setHomeDir(nullptr);
  }
  std::string log() const { return test::readFile(home.file("tessel.log")); }
  const std::string& runtimeDir() const { return runtime.path(); }

  test::TempDir runtime, home;
  aNullWindowSystem ws;
  aVirtualClock clock;
};

TEST_F(EntryTest, NormalRunWritesHeaderAndStopLines) {
  // Static because the game main function is a lambda without captures. It is reset by hand, since
  // a static keeps its value when the test is repeated in one process.
  static bool ran = false;
  ran = false;
  int rc = tessel_entry(0, nullptr, kApp, [] {
    ran = true;
    writeLog("inside");
  });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(ran);
  const std::string text = log();
  const std::string rule(65, '-');
  // The expected pieces in file order. The rule of 65 dashes stands three times: around the header
  // and before the stop line.
  const char* order[] = {"tessel Engine v1.1 started",
                         rule.c_str(),
                         "Application: Korvane",
                         "Launched on: ",
                         rule.c_str(),
                         "inside",
                         rule.c_str(),
                         "tessel Engine stopped"};
  std::size_t at = 0;
  for (const char* piece : order) {
    at = text.find(piece, at);
    ASSERT_NE(at, std::string::npos) << piece << "\n" << text;
    // Steps one character into the match so that the next search cannot find it again. For a rule,
    // 64 dashes remain on that line, too few to match 65, so the next rule has to be another line.
    ++at;
  }
  // The stamp with its trailing space is 15 characters and the line break is the 16th, so the
  // first line holds a stamp and nothing else.
  EXPECT_EQ(text.substr(0, 16), "[00:00:00:000] \n");  // the empty first line
  EXPECT_FALSE(log_isOpen());
  EXPECT_EQ(ws.calls.back(), "destroyWindow");
}

TEST_F(EntryTest, EngineExceptionIsLoggedAndShown) {
  int rc = tessel_entry(0, nullptr, kApp,
                        [] { throw aException("Game images precache error!", "a_main", "(_tumbler, line 91)"); });
  EXPECT_EQ(rc, 1);
  const std::string text = log();
  // The record opens with a line break after the stamp, so the exception text starts on a line of
  // its own, below an empty one.
  EXPECT_NE(text.find("] \n\nApplication generated exception!\nGame images precache error!\n\nCatch stack:\na_main "
                      "(_tumbler, line 91)\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("tessel Engine stopped"), std::string::npos);
  bool shown = false;
  // Looks through the whole list, as the place of the box among the window calls does not matter
  // here.
  for (const auto& c : ws.calls)
    shown |= c ==
             "errorBox Error: Application generated exception!\nGame images precache error!\n\nCatch stack:\na_main "
             "(_tumbler, line 91)";
  EXPECT_TRUE(shown);
}

TEST_F(EntryTest, OtherExceptionGetsTheGenericTextAndFullScreenIsMinimised) {
  // With this hook returning true the window is minimised before the error box opens; the call
  // indexes below check that order.
  shell_services().fullscreen = [] { return true; };
  static bool inputDestroyed = false;
  inputDestroyed = false;
  shell_services().destroyInput = [] { inputDestroyed = true; };
  int rc = tessel_entry(0, nullptr, kApp, [] { throw std::runtime_error("boom"); });
  EXPECT_EQ(rc, 1);
  EXPECT_NE(log().find("] \n\nNoncatched critical error!\n\n"), std::string::npos) << log();
  ASSERT_GE(ws.calls.size(), 3u);
  EXPECT_EQ(ws.calls[1], "minimize");
  EXPECT_EQ(ws.calls[2], "errorBox Error: Noncatched critical error!\nTry to see 'tessel.log' for details");
  EXPECT_TRUE(inputDestroyed);
}

TEST_F(EntryTest, SecondCopyReturnsAtOnceWithoutLog) {
  static int inner = -1;
  inner = -1;
  // The inner call runs while the outer one still holds the lock under the same application name,
  // which makes it the second copy within one process.
  int rc = tessel_entry(0, nullptr, kApp,
                        [] { inner = tessel_entry(0, nullptr, kApp, [] { FAIL() << "second copy ran"; }); });
  EXPECT_EQ(rc, 0);
  // A refused copy returns 0, not the 1 of a caught exception. The start value of -1 shows that
  // the inner call did return.
  EXPECT_EQ(inner, 0);
  const std::string text = log();
  // The first and the last match are at the same position only if the word does not occur twice,
  // so the inner call wrote no header.
  EXPECT_EQ(text.find("started"), text.rfind("started"));  // one header only
}

TEST_F(EntryTest, TheGameNamesTheApplicationTheLockAndTheVersionLine) {
  static const aAppInfo other{"Tilegame", "Build: 7", "Tiles"};
  int rc = tessel_entry(0, nullptr, other, [] {
    EXPECT_STREQ(app_info().windowTitle, "Tiles");
    writeLog("inside");
  });
  EXPECT_EQ(rc, 0);
  const std::string text = log();
  const std::size_t app = text.find("Application: Tilegame\n");
  const std::size_t version = text.find("] Build: 7\n");
  const std::size_t inside = text.find("] inside\n");
  ASSERT_NE(app, std::string::npos) << text;
  ASSERT_NE(version, std::string::npos) << text;
  ASSERT_NE(inside, std::string::npos) << text;
  // The version line belongs between the application line and the first output of the game.
  EXPECT_LT(app, version);
  EXPECT_LT(version, inside);
  EXPECT_EQ(text.find("Korvane"), std::string::npos) << "the engine does not name a game of its own";
  // The lock is the game's: a held "Tilegame" lock refuses a second copy of it only.
  aSingleInstance held("Tilegame", runtimeDir().c_str());
  ASSERT_TRUE(held.acquire());
  static bool ran = false;
  ran = false;
  EXPECT_EQ(tessel_entry(0, nullptr, other, [] { ran = true; }), 0);
  EXPECT_FALSE(ran);
  // The Tilegame lock is still held here, but this application is named Korvane and so asks for a
  // different lock.
  EXPECT_EQ(tessel_entry(0, nullptr, kApp, [] { ran = true; }), 0);
  EXPECT_TRUE(ran);
}

}  // namespace
