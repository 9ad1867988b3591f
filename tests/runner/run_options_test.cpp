// The runner's command line.
#include "runner/run_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds argument vectors straight to run_parseArgs and checks the three things it reports: the
// filled RunOptions, the error text and the help flag. Each parse gets a fresh RunOptions, so a
// field that the arguments leave alone still shows its default. Accepted input is compared field
// by field, while refused input only has its error searched for a fragment.
TEST(RunOptions, EveryOptionLandsInItsField) {
  RunOptions o;
  std::string error;
  bool help = false;
  ASSERT_TRUE(run_parseArgs({"--data",   "d",       "--user",      "u",         "--seed",     "4294967295",
                             "--dt",     "0.01",    "--frames",    "0",         "--until",    "gameover|cleared:2",
                             "--script", "s.txt",   "--input-log", "l.input",   "--autoplay", "--difficulty",
                             "hard",     "--level", "4",           "--profile", "Kai",        "--shot",
                             "10:a.png", "--shot",  "0:b:c.png",   "--state",   "s.json",     "--state-every",
                             "60",       "--quiet"},
                            o, error, help))
      << error;
  EXPECT_FALSE(help);
  EXPECT_EQ(o.data, "d");
  EXPECT_EQ(o.user, "u");
  // 4294967295 is 2^32 - 1, the largest seed accepted; the table of refusals holds the other side
  // of the edge, 4294967296.
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_DOUBLE_EQ(o.dt, 0.01);
  // Zero is a valid frame count and differs from leaving the option out, which gives -1.
  EXPECT_EQ(o.frames, 0);
  EXPECT_EQ(o.until, "gameover|cleared:2");
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.inputLog, "l.input");
  EXPECT_TRUE(o.autoplay);
  // The word is stored as a number: hard becomes 2, while the default is 0.
  EXPECT_EQ(o.difficulty, 2);
  EXPECT_EQ(o.level, 4);
  EXPECT_EQ(o.profile, "Kai");
  ASSERT_EQ(o.shots.size(), 2u);
  EXPECT_EQ(o.shots[0].frame, 10);
  EXPECT_EQ(o.shots[0].path, "a.png");
  EXPECT_EQ(o.shots[1].frame, 0);
  EXPECT_EQ(o.shots[1].path, "b:c.png");  // only the first colon splits
  EXPECT_EQ(o.state, "s.json");
  EXPECT_EQ(o.stateEvery, 60);
  EXPECT_TRUE(o.quiet);
  EXPECT_TRUE(o.draw);
}

TEST(RunOptions, DefaultsAreAFreshDrawnRunAtSixtyFrames) {
  RunOptions o;
  std::string error;
  bool help = false;
  ASSERT_TRUE(run_parseArgs({}, o, error, help));
  EXPECT_EQ(o.seed, 1u);
  EXPECT_DOUBLE_EQ(o.dt, 1.0 / 60.0);
  // Typing "--frames -1" is refused, so this value can only mean that the option was not given.
  EXPECT_EQ(o.frames, -1);
  EXPECT_TRUE(o.user.empty());
  EXPECT_TRUE(o.draw);
  EXPECT_EQ(o.difficulty, 0);
  EXPECT_EQ(o.level, 1);
}

TEST(RunOptions, BadArgumentsAreRefusedWithAReason) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "-1"}, "--frames wants"},
      {{"--frames", "12x"}, "--frames wants"},
      {{"--state-every", "0"}, "--state-every wants"},
      {{"--level", "0"}, "--level wants"},
      {{"--seed", "-5"}, "--seed wants"},
      {{"--seed", "4294967296"}, "--seed wants"},
      {{"--dt", "0"}, "--dt wants"},
      {{"--dt", "2"}, "--dt wants"},
      {{"--dt", "fast"}, "--dt wants"},
      {{"--difficulty", "extreme"}, "--difficulty wants"},
      {{"--profile", ""}, "--profile wants a name"},
      {{"--shot", "5"}, "--shot wants FRAME:PATH"},
      {{"--shot", "x:a.png"}, "--shot wants FRAME:PATH"},
      {{"--shot", "5:"}, "--shot wants FRAME:PATH"},
      {{"--shot", "-1:a.png"}, "--shot wants FRAME:PATH"},
      {{"--shot", "5:a.png", "--no-draw"}, "--shot needs drawing"},
  };
  for (const auto& c : cases) {
    // Names the failing row by its option; front() needs every row to have at least one argument.
    SCOPED_TRACE(c.args.front());
    RunOptions o;
    std::string error;
    bool help = false;
    EXPECT_FALSE(run_parseArgs(c.args, o, error, help));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(RunOptions, HelpStopsTheParse) {
  RunOptions o;
  std::string error;
  bool help = false;
  // "--bogus" is refused when it is parsed, so the true result proves that nothing after "--help"
  // was looked at.
  EXPECT_TRUE(run_parseArgs({"--help", "--bogus"}, o, error, help));
  EXPECT_TRUE(help);
  EXPECT_NE(std::string(run_usage()).find("--autoplay"), std::string::npos);
}

}  // namespace
