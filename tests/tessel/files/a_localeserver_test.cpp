// Locale definitions, their line counter and look-ups.
#include "tessel/files/a_localeserver.h"

#include <gtest/gtest.h>

#include "support/home_fixture.h"
#include "support/test_support.h"

namespace {

using Lines = std::vector<std::string>;

// Tests go through the real file layer: the text is written below data/ and loaded by its
// gamedata: path. The log capture starts after the write, so the returned lines belong to the load
// alone.
class LocaleServer : public test::HomeFixture {
 protected:
  // Loads the text as a locale file; gives the log lines of the load.
  Lines load(aLocaleServer& locale, const std::string& text, const char* name = "default.txt") {
    put(std::string("data/gui/locale/") + name, text);
    test::LogCapture log;
    locale.load((std::string("gamedata:gui/locale/") + name).c_str());
    return log.lines();
  }
};

struct DefineCase {
  const char* name;
  std::string text;
  // Only the pairs worth checking have to be listed. ErrorInFifthLine defines A to D but names D
  // alone, to show that the definition before the bad line was kept.
  std::vector<std::pair<std::string, std::string>> defined;  // identifier, text
  Lines log;
};

void PrintTo(const DefineCase& c, std::ostream* os) { *os << c.name; }

std::vector<DefineCase> defineCases() {
  auto err = [](int line) { return "aLocaleServer. String define error (line " + std::to_string(line) + ")"; };
  return {
      {"Forms",
       "STR_LEVEL = \"Level\"\nSTR_A=\"a\"\nSTR_B    \"b b\"\n   STR_C==\"c\" trailing\n",
       {{"STR_LEVEL", "Level"}, {"STR_A", "a"}, {"STR_B", "b b"}, {"STR_C", "c"}},
       {}},
      {"InnerQuotesKept", "STR_Q = \"say \"hi\" now\" ignored\n", {{"STR_Q", "say \"hi\" now"}}, {}},
      {"AdjacentQuotesAreAnError", "STR_E = \"\"\nSTR_OK = \"x\"\n", {{"STR_OK", "x"}}, {err(1)}},
      {"MissingQuotes",
       "STR_1 novalue\nSTR_2 \"open only\nSTR_3 \"\nSTR_4 = \"ok\"\n",
       {{"STR_4", "ok"}},
       {err(1), err(2), err(3)}},
      {"CommentsCountAsLines", "; comment\n     \nSTR_X\n", {}, {err(3)}},
      {"ErrorInFifthLine", "A \"1\"\nB \"2\"\nC \"3\"\nD \"4\"\nbroken\n", {{"D", "4"}}, {err(5)}},
      {"InnerBlankLinesNotCounted", "A \"1\"\n\n\n\nbroken\n", {{"A", "1"}}, {err(2)}},
      // Leading breaks give one empty first line, so the first definition is line 2.
      {"LeadingBlankLinesCountOnce", "\n\n\nbroken\n", {}, {err(2)}},
      {"CrLf", "A = \"1\"\r\n\r\nbroken\r\n", {{"A", "1"}}, {err(2)}},
  };
}

class LocaleDefine : public LocaleServer, public ::testing::WithParamInterface<DefineCase> {};

TEST_P(LocaleDefine, Defines) {
  const DefineCase& c = GetParam();
  aLocaleServer locale;
  // The whole log is compared, so a case with an empty log also proves that the load stayed
  // silent.
  EXPECT_EQ(load(locale, c.text), c.log);
  // A fresh capture keeps the expected load errors out of the check that successful look-ups log
  // nothing.
  test::LogCapture log;
  for (const auto& [id, text] : c.defined) EXPECT_EQ(locale.getString(id.c_str()), text) << id;
  EXPECT_EQ(log.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, LocaleDefine, ::testing::ValuesIn(defineCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocaleServer, FirstDefinitionWinsAcrossLoads) {
  aLocaleServer locale;
  load(locale, "STR_OK = \"OK\"\nSTR_OK = \"Okay\"\n");
  // A second load adds to the table instead of replacing it: STR_NEW becomes known, while STR_OK
  // keeps the text it got first.
  load(locale, "STR_OK = \"Fine\"\nSTR_NEW = \"new\"\n", "more.txt");
  test::LogCapture log;
  EXPECT_EQ(locale.getString("STR_OK"), "OK");
  EXPECT_EQ(locale.getString("STR_NEW"), "new");
  EXPECT_EQ(log.text(), "");
}

TEST_F(LocaleServer, UnknownOrDifferentCaseIsNotFound) {
  aLocaleServer locale;
  load(locale, "STR_WORD_OK = \"OK\"\n");
  test::LogCapture log;
  // Look-ups match the whole identifier, case included. STR_WORD is only the beginning of a
  // defined name, and an empty identifier is reported like any other miss.
  EXPECT_EQ(locale.getString("str_word_ok"), "");
  EXPECT_EQ(locale.getString("STR_WORD"), "");
  EXPECT_EQ(locale.getString(""), "");
  EXPECT_EQ(log.lines(), (Lines{"aLocaleServer. String [str_word_ok] not found",
                                "aLocaleServer. String [STR_WORD] not found", "aLocaleServer. String [] not found"}));
}

TEST_F(LocaleServer, MissingFileLeavesAnEmptyTable) {
  aLocaleServer locale;
  test::LogCapture log;
  // A failed load logs the open error and leaves the object usable; the look-up after it is an
  // ordinary miss with its own log line.
  locale.load("gamedata:gui/locale/default.txt");
  EXPECT_EQ(locale.getString("STR_LEVEL"), "");
  EXPECT_EQ(log.lines(), (Lines{"file_readFullAndMalloc. Error open file: gamedata:gui/locale/default.txt",
                                "aLocaleServer. String [STR_LEVEL] not found"}));
}

TEST_F(LocaleServer, LongIdentifierIsCutToItsLimit) {
  aLocaleServer locale;
  // Of the 150 characters only the first 99 are stored, and the cut is not logged. The text is
  // therefore found under the 99-character name.
  std::string id(150, 'I');
  EXPECT_EQ(load(locale, id + " = \"long\"\n"), Lines{});
  EXPECT_EQ(locale.getString(std::string(99, 'I').c_str()), "long");
}

TEST(LocaleServerSingleton, RegistersAndNamesItselfInAssertions) {
  test::LogCapture log;
  // This holds only if no other instance is alive in the test process at this point.
  EXPECT_EQ(aLocaleServer::getSingleton(), nullptr);
  {
    auto* a = new aLocaleServer;
    EXPECT_EQ(aLocaleServer::getSingleton(), a);
    {
      aLocaleServer b;
      ASSERT_EQ(log.lines().size(), 1u);
      // rfind with position 0 is a prefix test. It stops before the line number, so edits to the
      // source file do not break the expectation.
      EXPECT_EQ(log.lines()[0].rfind("aLocaleServer::aLocaleServer: Singleton==0 (a_localeserver.cpp, line ", 0), 0u)
          << log.lines()[0];
    }
    // By now b has left its scope, so two destructors run for one registration. The log must hold
    // exactly one destructor assertion after both, and the pointer must end up null.
    delete a;
  }
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[1].rfind("aLocaleServer::~aLocaleServer: Singleton (a_localeserver.cpp, line ", 0), 0u)
      << log.lines()[1];
  EXPECT_EQ(aLocaleServer::getSingleton(), nullptr);
}

}  // namespace
