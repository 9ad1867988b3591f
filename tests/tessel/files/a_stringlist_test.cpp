// Line splitting, the line limit and the read cursor of aStringList.
#include "tessel/files/a_stringlist.h"

#include <gtest/gtest.h>

#include "support/home_fixture.h"
#include "support/test_support.h"

namespace {

// Rewinds first, so the result does not depend on where the cursor was, and leaves the cursor at
// the end. The list is not const because reading it moves that cursor.
std::vector<std::string> linesOf(aStringList& list) {
  std::vector<std::string> out;
  for (list.first(); !list.isEnd(); list.next()) out.push_back(list.getCurrent());
  return out;
}

struct SplitCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
  // Set where a line has more than 1023 characters. Such a line is cut and kept, not dropped.
  bool longLine = false;  // "aStringList. Long string" is logged
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

// A mixed run of CR and LF is one break, so an empty line can only come first: "\r\n\n\r" gives
// one empty line before the run and none after it. The text with the zero byte is built with its
// length, 8, because a plain literal would end at the zero. The line is stored as "ab", and
// reading goes on at the next break.
std::vector<SplitCase> splitCases() {
  return {
      {"Empty", "", {}},
      {"CrLfRunsAreOneBreak", "a\r\n\r\nb", {"a", "b"}},
      {"LeadingBreakGivesEmptyFirstLine", "\na", {"", "a"}},
      {"OnlyBreaks", "\r\n\n\r", {""}},
      {"LastLineWithoutBreakKept", "a\nb", {"a", "b"}},
      {"NoEmptyLastLine", "a\n", {"a"}},
      {"LoneCr", "a\rb\r", {"a", "b"}},
      {"SpacesAndTabsKept", "  a\t \n\tb", {"  a\t ", "\tb"}},
      {"ZeroByteEndsStoredLine", std::string("ab\0cd\nef", 8), {"ab", "ef"}},
      {"LineAtLimitKept", std::string(1023, 'x') + "\ny", {std::string(1023, 'x'), "y"}},
      {"LongLineCut", std::string(1024, 'x') + "\ny", {std::string(1023, 'x'), "y"}, true},
      {"VeryLongLastLineCut", "a\n" + std::string(5000, 'z'), {"a", std::string(1023, 'z')}, true},
  };
}

class StringListSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(StringListSplit, Splits) {
  const SplitCase& c = GetParam();
  test::LogCapture log;
  aStringList list;
  // An entry from before the load must be gone afterwards, which shows that loadFromMemory
  // replaces the content.
  list.add("stale");
  // The size is passed along, so the text after a zero byte still reaches the splitter.
  list.loadFromMemory(c.text.data(), static_cast<unsigned>(c.text.size()));
  EXPECT_EQ(list.count(), c.lines.size());
  EXPECT_EQ(linesOf(list), c.lines);
  if (c.longLine)
    EXPECT_EQ(log.lines(), std::vector<std::string>{"aStringList. Long string"});
  else
    EXPECT_EQ(log.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, StringListSplit, ::testing::ValuesIn(splitCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StringList, TwoLongLinesLogTwice) {
  test::LogCapture log;
  // The message comes once for each long line, not once for each load.
  std::string text = std::string(2000, 'a') + "\n" + std::string(1500, 'b');
  aStringList list;
  list.loadFromMemory(text.data(), static_cast<unsigned>(text.size()));
  EXPECT_EQ(list.count(), 2u);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"aStringList. Long string", "aStringList. Long string"}));
}

TEST(StringList, BufferNeedsNoTerminator) {
  // Only the given length is read: the bytes after it are not part of the text.
  const char text[] = {'a', '\n', 'b', 'c'};
  aStringList list;
  // The length 3 covers 'a', the break and 'b'. Reading on would turn the last line into "bc".
  list.loadFromMemory(text, 3);
  EXPECT_EQ(linesOf(list), (std::vector<std::string>{"a", "b"}));
  // A null pointer is accepted with length 0 and empties the list like any other load.
  list.loadFromMemory(nullptr, 0);
  EXPECT_EQ(list.count(), 0u);
}

TEST(StringList, Cursor) {
  aStringList list;
  EXPECT_TRUE(list.isEnd());
  EXPECT_EQ(list.getCurrent(), "");
  list.next();  // nothing to do at the end
  EXPECT_TRUE(list.isEnd());

  // Loading puts the cursor on the first line, so no call to first() is needed before reading.
  list.loadFromMemory("one\ntwo", 7);
  EXPECT_FALSE(list.isEnd());
  EXPECT_EQ(list.getCurrent(), "one");
  list.add("three");  // appended; the cursor stays
  EXPECT_EQ(list.getCurrent(), "one");
  list.next();
  // The second step reaches the entry that add() put in after the load: the cursor walks loaded
  // and added lines alike.
  list.next();
  EXPECT_EQ(list.getCurrent(), "three");
  list.next();
  EXPECT_TRUE(list.isEnd());
  list.next();
  EXPECT_TRUE(list.isEnd());
  // At the end getCurrent gives an empty string, which an empty line gives too, so isEnd has to
  // decide.
  EXPECT_EQ(list.getCurrent(), "");
  list.first();
  EXPECT_EQ(list.getCurrent(), "one");
  EXPECT_EQ(list.count(), 3u);
  list.clear();
  EXPECT_EQ(list.count(), 0u);
  EXPECT_TRUE(list.isEnd());
}

// Needs the home fixture, because these lists are read from files by path and not from memory.
class StringListFile : public test::HomeFixture {};

TEST_F(StringListFile, LoadsThroughTheFileServer) {
  put("data/list.txt", "first\r\nsecond\r\n");
  aStringList list("gamedata:list.txt");
  EXPECT_EQ(linesOf(list), (std::vector<std::string>{"first", "second"}));

  test::LogCapture log;
  // A failed load also clears the list: the two lines read before are gone and not kept as a
  // fallback.
  list.load("gamedata:missing.txt");
  EXPECT_EQ(list.count(), 0u);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"file_readFullAndMalloc. Error open file: gamedata:missing.txt"});
}

}  // namespace
