// The options-file format, includes, look-ups and the two cursors.
#include "tessel/files/a_optionsfile.h"

#include <gtest/gtest.h>

#include "support/home_fixture.h"
#include "support/test_support.h"
#include "tessel/files/a_stringlist.h"

namespace {

// Each test writes its files before it constructs or loads an aOptionsFile. Writing a name again
// replaces its text, which the loops over cases rely on.
class OptionsFile : public test::HomeFixture {
 protected:
  // Writes gamedata:<name>.
  void ini(const std::string& name, const std::string& text) { put("data/" + name, text); }
};

// Sections as "[name]", keys as "name|value", in walking order.
std::vector<std::string> dump(aOptionsFile& f) {
  // Walking uses the object's own cursors, so the section cursor stands at the end afterwards. A
  // caller that needs a current section must set it again. firstKey is needed in each section,
  // because a section move unsets the key cursor.
  std::vector<std::string> out;
  for (f.firstSection(); !f.isSectionsEnd(); f.nextSection()) {
    out.push_back("[" + f.getSectionName() + "]");
    for (f.firstKey(); !f.isKeysEnd(); f.nextKey()) out.push_back(f.getKeyName() + "|" + f.getKeyValue());
  }
  return out;
}

using Lines = std::vector<std::string>;

// The expected lines have the form that dump gives, so one list checks section order, key order
// and values together. The log must match in full.
struct FormatCase {
  const char* name;
  std::string text;
  Lines expected;
  Lines log;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// The separators after a name are skipped as a run, so "Key == 5" gives "5", but an equals sign
// inside the value stays: "K = a=b c" gives "a=b c". A semicolon cuts the value where it stands,
// so "hello ; comment" keeps the space after "hello". A header needs no closing bracket, and text
// after the bracket is dropped.
std::vector<FormatCase> formatCases() {
  // Logged once for each key dropped, not once for the file: the case with two keys before the
  // first header expects it twice.
  const std::string incorrect = "aOptionsFile. Incorrect file: gamedata:t.ini";
  return {
      {"KeySeparators", "[S]\nKey=5\nKey = 5\nKey 5\nKey == 5\n", {"[S]", "Key|5", "Key|5", "Key|5", "Key|5"}, {}},
      {"CommentCutsValueKeepsSpace", "[S]\nName = hello ; comment\n", {"[S]", "Name|hello "}, {}},
      {"Comments", "[S]\n     \n   ; indented comment\n;x=1\n", {"[S]"}, {}},
      {"HashIsAKey", "[S]\n# text\n#define X\n", {"[S]", "#|text", "#define|X"}, {}},
      {"TabBelongsToName", "[S]\n\tKey=1\n  Indented=2\n", {"[S]", "\tKey|1", "Indented|2"}, {}},
      {"EmptyValues", "[S]\nA=\nB\nC = ;c\n", {"[S]", "A|", "B|", "C|"}, {}},
      {"ValueKeepsInnerEquals", "[S]\nK = a=b c\n", {"[S]", "K|a=b c"}, {}},
      {"Headers", "[A B]\n[Open\n[X]after\n  [Indented]\n[]\n", {"[A B]", "[Open]", "[X]", "[Indented]", "[]"}, {}},
      {"KeysBeforeHeaderDropped", "a=1\nb=2\n[S]\nc=3\n", {"[S]", "c|3"}, {incorrect, incorrect}},
      {"DuplicatesKept", "[S]\nk=1\nk=2\n[T]\n[S]\nk=3\n", {"[S]", "k|1", "k|2", "[T]", "[S]", "k|3"}, {}},
      {"CrLfAndBlankLines", "\r\n\r\n[S]\r\n\r\nk=v\r\n", {"[S]", "k|v"}, {}},
  };
}

class OptionsFormat : public test::HomeFixture, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(OptionsFormat, Reads) {
  const FormatCase& c = GetParam();
  put("data/t.ini", c.text);
  // The capture has to exist before the object, since the constructor already reads the file and
  // logs.
  test::LogCapture log;
  aOptionsFile f("gamedata:t.ini");
  EXPECT_EQ(dump(f), c.expected);
  EXPECT_EQ(log.lines(), c.log);
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionsFormat, ::testing::ValuesIn(formatCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsFile, IncludeSplicesAndLeavesTheLastSectionOpen) {
  // The key after the include does not return to [A]. The included file left [B] open, so after=2
  // becomes the second key of [B].
  ini("main.ini", "[A]\na=1\n#include \"gamedata:inc.ini\"\nafter=2\n");
  ini("inc.ini", "[B]\nb=1\n");
  test::LogCapture log;
  aOptionsFile f("gamedata:main.ini");
  EXPECT_EQ(dump(f), (Lines{"[A]", "a|1", "[B]", "b|1", "after|2"}));
  EXPECT_EQ(log.text(), "");
}

TEST_F(OptionsFile, IncludedFileNeedsItsOwnHeader) {
  ini("main.ini", "[A]\n#include \"gamedata:inc.ini\"\nafter=2\n");
  // Although [A] is open in the including file, orphan=1 is dropped, because keys need a header
  // within their own file. In the other direction the section does carry over: after=2 lands in
  // [B].
  ini("inc.ini", "orphan=1\n[B]\nb=1\n");
  test::LogCapture log;
  aOptionsFile f("gamedata:main.ini");
  EXPECT_EQ(dump(f), (Lines{"[A]", "[B]", "b|1", "after|2"}));
  EXPECT_EQ(log.lines(), Lines{"aOptionsFile. Incorrect file: gamedata:inc.ini"});
}

TEST_F(OptionsFile, IncludeLineScanning) {
  ini("inc.ini", "[Inc]\n");
  // The path is the text from the opening quote to the next quote or the end of the line, and
  // other text before that quote is skipped. A line that yields no path still leads to an attempt
  // to open an empty name, so the log line ends after the colon and no section is added.
  struct Case {
    const char* line;
    Lines sections;
    Lines log;
  } cases[] = {
      {"#include \"gamedata:inc.ini\"", {"[Main]", "[Inc]"}, {}},
      {"   #include    \"gamedata:inc.ini\" trailing", {"[Main]", "[Inc]"}, {}},
      {"#include x\"gamedata:inc.ini", {"[Main]", "[Inc]"}, {}},  // no closing quote: up to the end
      {"#include\"gamedata:inc.ini\"", {"[Main]"}, {"file_readFullAndMalloc. Error open file: "}},
      {"#include", {"[Main]"}, {"file_readFullAndMalloc. Error open file: "}},
      {"#include gamedata:inc.ini", {"[Main]"}, {"file_readFullAndMalloc. Error open file: "}},
      {"#include \"\"", {"[Main]"}, {"file_readFullAndMalloc. Error open file: "}},
      {"#include \"gamedata:none.ini\"", {"[Main]"}, {"file_readFullAndMalloc. Error open file: gamedata:none.ini"}},
  };
  for (const Case& c : cases) {
    // [Main] comes first in each case, so a refused or failed include shows up as [Main] alone.
    ini("main.ini", std::string("[Main]\n") + c.line + "\n");
    test::LogCapture log;
    aOptionsFile f("gamedata:main.ini");
    Lines sections;
    for (f.firstSection(); !f.isSectionsEnd(); f.nextSection()) sections.push_back("[" + f.getSectionName() + "]");
    EXPECT_EQ(sections, c.sections) << c.line;
    EXPECT_EQ(log.lines(), c.log) << c.line;
  }
}

TEST_F(OptionsFile, NestedIncludes) {
  ini("a.ini", "[A]\n#include \"gamedata:b.ini\"\n#include \"gamedata:b.ini\"\n");
  // b=1 follows the nested include, so it falls into [C], the section that c.ini left open, and
  // not into [B].
  ini("b.ini", "[B]\n#include \"gamedata:c.ini\"\nb=1\n");
  ini("c.ini", "[C]\nc=1\n");
  aOptionsFile f("gamedata:a.ini");
  // A file may be included twice in a row; only a file still being read is refused.
  EXPECT_EQ(dump(f), (Lines{"[A]", "[B]", "[C]", "c|1", "b|1", "[B]", "[C]", "c|1", "b|1"}));
}

TEST_F(OptionsFile, IncludeCycleIsRefused) {
  ini("a.ini", "[A]\n#include \"gamedata:b.ini\"\na=1\n");
  // The second include names b.ini itself by another path: it was opened as gamedata:b.ini and is
  // refused as home:data/b.ini too. The check thus recognises the file and not just the spelling,
  // while the log shows the path as written. Reading goes on after a refused include, so b=1 and
  // a=1 both arrive in [B].
  ini("b.ini", "[B]\n#include \"gamedata:a.ini\"\n#include \"home:data/b.ini\"\nb=1\n");
  test::LogCapture log;
  aOptionsFile f("gamedata:a.ini");
  EXPECT_EQ(dump(f), (Lines{"[A]", "[B]", "b|1", "a|1"}));
  EXPECT_EQ(log.lines(), (Lines{"aOptionsFile. Recursive include, ignored: gamedata:a.ini",
                                "aOptionsFile. Recursive include, ignored: home:data/b.ini"}));
}

TEST_F(OptionsFile, IncludeDepthIsLimited) {
  // The chain is longer than the limit, so it is the limit that ends it and not a missing file.
  const int files = kOptionsMaxIncludeDepth + 4;
  for (int i = 0; i < files; ++i)
    ini("f" + std::to_string(i) + ".ini",
        "[S" + std::to_string(i) + "]\n#include \"gamedata:f" + std::to_string(i + 1) + ".ini\"\n");
  test::LogCapture log;
  aOptionsFile f("gamedata:f0.ini");
  // The first file counts towards the depth. With a limit of N, f0 to f(N-1) are read and give N
  // sections, and fN is refused without being opened, which leaves a single log line.
  EXPECT_EQ(f.getSectionCount(), kOptionsMaxIncludeDepth);
  EXPECT_EQ(log.lines(), Lines{"aOptionsFile. Include too deep, ignored: gamedata:f" +
                               std::to_string(kOptionsMaxIncludeDepth) + ".ini"});
}

TEST_F(OptionsFile, MissingFile) {
  test::LogCapture log;
  aOptionsFile f("gamedata:none.ini");
  // A failed load leaves an empty object whose cursors can still be asked: the section cursor is
  // at its end and firstKey returns false.
  EXPECT_EQ(f.getSectionCount(), 0);
  EXPECT_TRUE(f.isSectionsEnd());
  EXPECT_FALSE(f.firstKey());
  EXPECT_EQ(log.lines(), Lines{"file_readFullAndMalloc. Error open file: gamedata:none.ini"});
}

TEST_F(OptionsFile, LookupsTakeTheFirstMatchAndLog) {
  ini("t.ini", "[S]\nk=1\nk=2\nn=12abc\n[T]\nx=a, b,c  d\n[S]\nk=3\nlate=4\n");
  aOptionsFile f("gamedata:t.ini");
  test::LogCapture log;
  // The look-ups by section and key take the first section of that name and the first key in it,
  // so k gives "1" and neither the "2" below it nor the "3" of the later [S]. Names are matched
  // with their case.
  EXPECT_EQ(f.getString("S", "k"), "1");
  EXPECT_EQ(f.getString("S", "late"), "");  // the later section of the same name is not searched
  EXPECT_EQ(f.getString("U", "k"), "");
  EXPECT_EQ(f.getString("s", "k"), "");
  EXPECT_EQ(log.lines(), (Lines{"aOptionsFile. Cannot find key: [S].late", "aOptionsFile. Cannot find section: [U]",
                                "aOptionsFile. Cannot find section: [s]"}));

  log.clear();
  // Look-ups without a section name search the current section, so findSection has to come first.
  // Their log lines name the key alone, without the "[S]." in front.
  ASSERT_TRUE(f.findSection("S"));
  EXPECT_EQ(f.getString("k"), "1");
  EXPECT_TRUE(f.hasKey("n"));
  EXPECT_FALSE(f.hasKey("late"));
  EXPECT_FALSE(f.hasKey("K"));
  EXPECT_EQ(log.text(), "");  // hasKey logs nothing
  EXPECT_EQ(f.getString("K"), "");
  // A missing key gives 0, the same as a stored 0. Only the log line or a call to hasKey tells
  // them apart.
  EXPECT_EQ(f.getInt("missing"), 0);
  EXPECT_EQ(log.lines(), (Lines{"aOptionsFile. Cannot find key: K", "aOptionsFile. Cannot find key: missing"}));

  aStringList list;
  // An entry put in beforehand shows that getList appends to the list and does not clear it.
  list.add("kept");
  f.getList("T", "x", list);
  std::vector<std::string> got;
  for (list.first(); !list.isEnd(); list.next()) got.push_back(list.getCurrent());
  // Commas and spaces both separate, and a run of them counts as one: "a, b,c  d" gives four
  // entries and no empty ones.
  EXPECT_EQ(got, (Lines{"kept", "a", "b", "c", "d"}));

  log.clear();
  // When the key or the section is missing, the list stays as it was, still with its five entries.
  f.getList("T", "y", list);
  f.getList("V", "x", list);
  EXPECT_EQ(list.count(), 5u);
  EXPECT_EQ(log.lines(), (Lines{"aOptionsFile. Cannot find key: [T].y", "aOptionsFile. Cannot find section: [V]"}));
}

TEST_F(OptionsFile, GetInt) {
  // The number is read from the front up to the first character that does not fit: "12abc" gives
  // 12, and "0x10" gives 0 because reading stops at the x. Values out of range are held at the
  // limits of int. The lowest one is written as -2147483647 - 1, since 2147483648 alone does not
  // fit into a 32-bit int.
  struct Case {
    const char* value;
    int expected;
  } cases[] = {{"12abc", 12},
               {"abc", 0},
               {"-3", -3},
               {"  +7", 7},
               {"", 0},
               {"0x10", 0},
               {"99999999999", 2147483647},
               {"-99999999999", -2147483647 - 1}};
  for (const Case& c : cases) {
    ini("n.ini", std::string("[N]\nv=") + c.value + "\n");
    aOptionsFile f("gamedata:n.ini");
    f.findSection("N");
    EXPECT_EQ(f.getInt("v"), c.expected) << c.value;
  }
}

TEST_F(OptionsFile, GetListOfLongValueIsCut) {
  // A value cannot outgrow its line; one at the line limit still splits without overrunning.
  std::string value;
  while (value.size() < 1100) value += "word,";
  // The value grows to 220 times "word,", 1100 characters, and the line to 1102. Cut to the 1023
  // characters a line may have, it leaves 1021 for the value: 204 whole pieces and a single "w".
  ini("l.ini", "[L]\nv=" + value + "\n");
  test::LogCapture log;
  aOptionsFile f("gamedata:l.ini");
  aStringList list;
  f.getList("L", "v", list);
  EXPECT_GT(list.count(), 100u);
  // The last entry may be a piece of the word, so a beginning of "word" is accepted as well as the
  // whole.
  for (list.first(); !list.isEnd(); list.next()) EXPECT_TRUE(std::string("word").starts_with(list.getCurrent()));
  EXPECT_TRUE(log.contains("aStringList. Long string"));
}

TEST_F(OptionsFile, Cursors) {
  ini("t.ini", "[A]\na1=1\na2=2\n[Empty]\n[C]\nc=3\n[A]\nsecond=1\n");
  aOptionsFile f("gamedata:t.ini");
  EXPECT_EQ(f.getSectionCount(), 4);
  // Loaded: the section cursor is on the first section, the key cursor unset.
  EXPECT_EQ(f.getSectionName(), "A");
  // Loading does not place the key cursor. Until firstKey is called, the name and value are empty
  // and nextKey returns false.
  EXPECT_TRUE(f.isKeysEnd());
  EXPECT_FALSE(f.nextKey());
  EXPECT_EQ(f.getKeyName(), "");
  EXPECT_EQ(f.getKeyValue(), "");

  ASSERT_TRUE(f.firstKey());
  EXPECT_EQ(f.getKeyName(), "a1");
  EXPECT_TRUE(f.nextKey());
  EXPECT_EQ(f.getKeyValue(), "2");
  // The step from the last key to the end still returns true; only a call made at the end returns
  // false. Loops therefore have to test isKeysEnd and not this result.
  EXPECT_TRUE(f.nextKey());
  EXPECT_TRUE(f.isKeysEnd());
  EXPECT_FALSE(f.nextKey());

  f.firstKey();
  f.nextSection();  // moving the section cursor unsets the key cursor
  EXPECT_EQ(f.getSectionName(), "Empty");
  EXPECT_TRUE(f.isKeysEnd());
  // The return value says that there is a current section, not that it has keys.
  EXPECT_TRUE(f.firstKey());  // an empty key list: the key cursor at its end
  EXPECT_TRUE(f.isKeysEnd());

  ASSERT_TRUE(f.findSection("C"));
  EXPECT_EQ(f.getString("c"), "3");
  EXPECT_FALSE(f.findSection("Nope"));
  EXPECT_EQ(f.getSectionName(), "C");  // a miss leaves the cursor
  ASSERT_TRUE(f.findSection("A"));
  EXPECT_TRUE(f.hasKey("a1"));  // the first section of the name

  // findSection("A") put the cursor on the first of the four sections, so four steps pass [Empty],
  // [C] and the second [A] and reach the end.
  f.nextSection();
  f.nextSection();
  f.nextSection();
  f.nextSection();
  EXPECT_TRUE(f.isSectionsEnd());
  f.nextSection();  // nothing at the end
  EXPECT_TRUE(f.isSectionsEnd());
  EXPECT_EQ(f.getSectionName(), "");
  // Without a current section firstKey fails, unlike in an empty section, where it returns true.
  EXPECT_FALSE(f.firstKey());
  EXPECT_TRUE(f.isKeysEnd());
  EXPECT_FALSE(f.hasKey("a1"));

  test::LogCapture log;
  EXPECT_EQ(f.getString("a1"), "");  // no current section
  EXPECT_EQ(log.lines(), Lines{"aOptionsFile. Cannot find key: a1"});

  // Reloading replaces everything and resets both cursors.
  ini("u.ini", "[Only]\nk=v\n");
  // The section cursor was at its end before this call, so finding it on [Only] afterwards shows
  // that load resets it.
  f.load("gamedata:u.ini");
  EXPECT_EQ(f.getSectionCount(), 1);
  EXPECT_EQ(f.getSectionName(), "Only");
  EXPECT_TRUE(f.isKeysEnd());
  EXPECT_EQ(dump(f), (Lines{"[Only]", "k|v"}));
}

TEST(OptionsFileEmpty, DefaultConstructed) {
  aOptionsFile f;
  EXPECT_EQ(f.getSectionCount(), 0);
  EXPECT_TRUE(f.isSectionsEnd());
  // An empty name is no special case. It could match a section written as "[]", but with no
  // sections there is nothing to find.
  EXPECT_FALSE(f.findSection(""));
  EXPECT_FALSE(f.firstKey());
}

}  // namespace
