// Texts from data files filled with integers.
#include "game/config/c_textformat.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

// A refused format comes back unchanged, so the text alone can't tell a refusal from a format
// without conversions; logged separates the two.
struct FormatCase {
  const char* format;
  std::initializer_list<int> values;
  std::string expected;
  bool logged;
};

TEST(FormatInts, FillsIntegerConversionsAndRefusesOthers) {
  // Surplus values are ignored, while too few refuse the whole text instead of filling part of it.
  // In the padded row 4 becomes "+4" right-aligned in five columns and 255 becomes "ff"
  // left-aligned in three. Width 999 is accepted and 99999 refused.
  const FormatCase cases[] = {
      {"Level %i", {7}, "Level 7", false},
      {"%i:%02i", {3, 5}, "3:05", false},
      {"Fruit %d of %d", {2, 6}, "Fruit 2 of 6", false},
      {"100%% done", {}, "100% done", false},
      {"no conversions", {1, 2}, "no conversions", false},
      {"%+5i|%-3x|", {4, 255}, "   +4|ff |", false},
      // Data that would make printf read values never passed.
      {"Name %s", {1}, "Name %s", true},
      {"%n", {1}, "%n", true},
      {"%i %i %i", {1, 2}, "%i %i %i", true},
      {"%f", {1}, "%f", true},
      {"%li", {1}, "%li", true},
      {"%99999i", {1}, "%99999i", true},
      {"%.5000d", {1}, "%.5000d", true},
      {"%999i|", {7}, std::string(998, ' ') + "7|", false},
      {"trailing %", {1}, "trailing %", true},
  };
  for (const FormatCase& c : cases) {
    // A new capture for each row keeps an earlier refusal from satisfying a later check.
    test::LogCapture log;
    EXPECT_EQ(FormatInts(c.format, c.values), c.expected) << c.format;
    EXPECT_EQ(log.contains("FormatInts. Unusable format"), c.logged) << c.format;
  }
}

TEST(FormatInts, TextsDrawnEveryFrameAreRefusedQuietly) {
  test::LogCapture log;
  // The third argument silences the log only; the format is still refused and returned as it came.
  EXPECT_EQ(FormatInts("%s", {1}, false), "%s");
  EXPECT_FALSE(log.contains("FormatInts"));
}

TEST(FormatInts, LongTextIsNotCut) {
  const std::string format(500, 'x');
  EXPECT_EQ(FormatInts(format + "%i", {42}), format + "42");
}

}  // namespace
