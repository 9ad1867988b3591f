// Roots, path resolution and the whole-file helpers.
#include "tessel/files/a_fileserver.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/home_fixture.h"
#include "support/test_support.h"
#include "support/zip_writer.h"
#include "tessel/files/a_filedata.h"

namespace {

// The fixture has a server registered for the length of each test, which the free file_ functions
// pick up.
class FileServer : public test::HomeFixture {};

struct ResolveCase {
  const char* path;
  const char* expected;  // "~" stands for the home directory
};

// Quotes make the empty path visible in the test output.
void PrintTo(const ResolveCase& c, std::ostream* os) { *os << '"' << c.path << '"'; }

class ResolvePath : public test::HomeFixture, public ::testing::WithParamInterface<ResolveCase> {};

// The home directory is only known at run time, so the table writes "~" for it. m_home ends with a
// slash: "~data/a:b" becomes the home directory followed by data/a:b.
std::string expand(const std::string& home, const char* text) {
  std::string s = text;
  if (!s.empty() && s[0] == '~') s = home + s.substr(1);
  return s;
}

TEST_P(ResolvePath, Resolves) {
  const ResolveCase& c = GetParam();
  EXPECT_EQ(m_fs->resolvePath(c.path), expand(m_home, c.expected)) << c.path;
  // The free function goes through the registered server and must agree with the method.
  EXPECT_EQ(file_resolve(c.path), expand(m_home, c.expected)) << c.path;
}

// A path changes only when the text before its first colon is exactly an assigned root, including
// upper and lower case. Anything else comes back as it was, without an error, which is also what
// lets a drive letter through.
INSTANTIATE_TEST_SUITE_P(Cases, ResolvePath,
                         ::testing::Values(ResolveCase{"C:/games/main.ini", "C:/games/main.ini"},  // drive letter
                                           ResolveCase{":gamedata", ":gamedata"},                  // leading colon
                                           ResolveCase{"config/main.ini", "config/main.ini"},      // no colon
                                           ResolveCase{"", ""},
                                           ResolveCase{"GameData:config/main.ini", "GameData:config/main.ini"},
                                           ResolveCase{"gamedata:config/main.ini", "~data/config/main.ini"},
                                           ResolveCase{"gamedata:a:b", "~data/a:b"},  // second colon stays
                                           ResolveCase{"userdata:settings.save", "~userdata/settings.save"},
                                           ResolveCase{"home:tessel.log", "~tessel.log"},
                                           ResolveCase{"gamedata:", "~data/"},
                                           ResolveCase{"gamedat:x", "gamedat:x"},  // prefix of a root only
                                           ResolveCase{"nowhere:x", "nowhere:x"}));

TEST_F(FileServer, AssignRules) {
  test::LogCapture log;
  // The three assigns are refused with a log line and change nothing. The minimum of two
  // characters keeps a root from being mistaken for a drive letter, and "home" stays fixed because
  // other roots are built on it.
  m_fs->assign("x", "/tmp/");
  m_fs->assign("", "/tmp/");
  m_fs->assign("home", "/elsewhere/");
  ASSERT_EQ(log.lines(), (std::vector<std::string>{"aFileServer. Assign \"x\" less than 2 chars, ignored",
                                                   "aFileServer. Assign \"\" less than 2 chars, ignored",
                                                   "aFileServer. Cannot override \"home:\" assign"}));
  EXPECT_EQ(m_fs->resolvePath("x:a"), "x:a");
  EXPECT_EQ(m_fs->resolvePath("home:a"), m_home + "a");

  // An assign built from another root is resolved once; redefining the root does not reach it.
  m_fs->assign("fonts", "gamedata:fonts/");
  m_fs->assign("gamedata", "home:packed/");
  EXPECT_EQ(m_fs->resolvePath("gamedata:a"), m_home + "packed/a");
  EXPECT_EQ(m_fs->resolvePath("userdata:a"), m_home + "userdata/a");
  EXPECT_EQ(m_fs->resolvePath("fonts:a"), m_home + "data/fonts/a");
  // Still the three lines from above: accepted assigns, including the redefinition of "gamedata",
  // log nothing.
  EXPECT_EQ(log.lines().size(), 3u);
}

// A plain TEST, because the fixture would already have registered a server and the first check
// needs none.
TEST(FileServerSingleton, RegistersAndNamesItselfInAssertions) {
  test::LogCapture log;
  EXPECT_EQ(aFileServer::getSingleton(), nullptr);
  {
    aFileServer a;
    EXPECT_EQ(aFileServer::getSingleton(), &a);
    EXPECT_EQ(log.text(), "");
    {
      aFileServer b;
      // The second server complains about the first but still takes its place.
      EXPECT_EQ(aFileServer::getSingleton(), &b);
      ASSERT_EQ(log.lines().size(), 1u);
      // Compares only the start of the line, so the line number in the source may change.
      EXPECT_EQ(log.lines()[0].rfind("aFileServer::aFileServer: Singleton==0 (a_fileserver.cpp, line ", 0), 0u)
          << log.lines()[0];
    }
    // Destroying the inner server clears the registration and does not bring the outer one back.
    // The outer destructor then finds none registered and logs the second line.
    EXPECT_EQ(aFileServer::getSingleton(), nullptr);
  }
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[1].rfind("aFileServer::~aFileServer: Singleton (a_fileserver.cpp, line ", 0), 0u)
      << log.lines()[1];
}

TEST(FileHelpersWithoutServer, UsePathsUnchanged) {
  test::TempDir dir;
  test::writeFile(dir.file("a.txt"), "abc");
  // Starts at a wrong value, so the check shows that the call really set it.
  unsigned size = 99;
  unsigned char* data = file_readFullAndMalloc(dir.file("a.txt").c_str(), &size);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(size, 3u);
  std::free(data);
  // With no server the root stays in the path, and file_getDir() merely cuts behind the last
  // separator.
  EXPECT_EQ(file_resolve("gamedata:x"), "gamedata:x");
  EXPECT_EQ(file_getDir("gamedata:fonts/a.fnt"), "gamedata:fonts/");
}

TEST_F(FileServer, ReadFullGivesExactlyTheBytes) {
  // The length is given because of the zero byte inside. The bytes cover what a text read could
  // spoil: a zero, a line end of \r\n and a value above 127.
  const std::string bytes("a\0b\r\nc\xff", 7);
  put("data/bin/blob.dat", bytes);
  unsigned size = 0;
  unsigned char* data = file_readFullAndMalloc("gamedata:bin/blob.dat", &size);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(size, bytes.size());
  EXPECT_EQ(std::memcmp(data, bytes.data(), size), 0);
  std::free(data);
  // The size parameter may be left out.
  data = file_readFullAndMalloc("gamedata:bin/blob.dat");
  EXPECT_NE(data, nullptr);
  std::free(data);
}

TEST_F(FileServer, ReadFullOfEmptyOrMissingFile) {
  // An empty file gives null and size 0 just like a missing one; only the log line tells them
  // apart. A caller cannot take null alone as a sign that the file is missing.
  put("data/empty.txt", "");
  put("data.zip", test::makeZip({{"inner/empty.txt", ""}}));
  test::LogCapture log;
  struct Case {
    const char* path;
    const char* logLine;  // null: nothing logged
  } cases[] = {
      {"gamedata:empty.txt", nullptr},
      {"home:data/inner/empty.txt", nullptr},  // empty member of data.zip
      {"gamedata:missing.txt", "file_readFullAndMalloc. Error open file: gamedata:missing.txt"},
      {"GameData:empty.txt", "file_readFullAndMalloc. Error open file: GameData:empty.txt"},
      {"", "file_readFullAndMalloc. Error open file: "},
  };
  for (const Case& c : cases) {
    // Without this the lines of earlier cases would still be in the capture and break the exact
    // comparison.
    log.clear();
    unsigned size = 77;
    EXPECT_EQ(file_readFullAndMalloc(c.path, &size), nullptr) << c.path;
    EXPECT_EQ(size, 0u) << c.path;
    if (c.logLine)
      EXPECT_EQ(log.lines(), std::vector<std::string>{c.logLine});
    else
      EXPECT_EQ(log.text(), "") << c.path;
  }
}

TEST_F(FileServer, ExistsForPlainFilesAndMembersOnly) {
  put("data/a.txt", "a");
  put("data/packed.zip", test::makeZip({{"b.txt", "b"}}));
  std::filesystem::create_directories(m_home + "data/adir");
  EXPECT_TRUE(file_exists("gamedata:a.txt"));
  EXPECT_TRUE(file_exists("gamedata:packed/b.txt"));
  EXPECT_FALSE(file_exists("gamedata:packed/c.txt"));
  // b.txt lies inside packed.zip and is reached only through the path packed/, not from the
  // directory that holds the archive.
  EXPECT_FALSE(file_exists("gamedata:b.txt"));
  EXPECT_FALSE(file_exists("gamedata:adir"));  // a directory is not a file
}

TEST(file_firstFreeNumbered, TakesTheFirstGapBelowTheLimit) {
  struct Case {
    std::vector<std::string> existing;
    int limit;
    std::string expected;  // relative to the folder; empty: none free
  };
  // Numbers run from 0 to limit - 1 in three digits, so with 000 and 001 taken a limit of 2 leaves
  // nothing and the result is empty. A name counts as taken only when prefix, number and extension
  // all match: other001.bmp and shot001.txt do not block shot001.bmp.
  const Case cases[] = {
      {{}, 10, "shot000.bmp"},
      {{"shot000.bmp", "shot001.bmp"}, 10, "shot002.bmp"},
      {{"shot000.bmp", "shot002.bmp"}, 10, "shot001.bmp"},
      {{"shot000.bmp", "other001.bmp", "shot001.txt"}, 10, "shot001.bmp"},
      {{"shot000.bmp", "shot001.bmp"}, 2, ""},
      {{}, 0, ""},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    for (const std::string& name : c.existing) test::writeFile(dir.file(name), "x");
    const std::string got = file_firstFreeNumbered(dir.file("shot"), ".bmp", c.limit);
    EXPECT_EQ(got, c.expected.empty() ? "" : dir.file(c.expected)) << c.existing.size() << " " << c.limit;
  }
  test::TempDir dir;
  // A null extension is treated as none.
  EXPECT_EQ(file_firstFreeNumbered(dir.file("log"), nullptr, 5), dir.file("log000"));
}

TEST_F(FileServer, GetDir) {
  // The root is resolved first, then the path is cut behind its last slash or backslash, whichever
  // comes later. The separator stays, so a file name can be appended directly; a path without one
  // gives an empty string.
  EXPECT_EQ(file_getDir("gamedata:fonts/big.fnt"), m_home + "data/fonts/");
  EXPECT_EQ(file_getDir("big.fnt"), "");
  EXPECT_EQ(file_getDir("a\\b.fnt"), "a\\");
  EXPECT_EQ(file_getDir("a/b\\c/d"), "a/b\\c/");
  EXPECT_EQ(file_getDir("gamedata:"), m_home + "data/");
}

TEST_F(FileServer, FileDataOwnsWhatItLoaded) {
  put("data/a.txt", "hello");
  aFileData d("gamedata:a.txt");
  ASSERT_NE(d.data(), nullptr);
  EXPECT_EQ(d.size(), 5u);
  EXPECT_TRUE(d.owned());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(d.data()), d.size()), "hello");

  test::LogCapture log;
  d.load("gamedata:none.txt");  // frees the old buffer (the leak checker sees it otherwise)
  EXPECT_EQ(d.data(), nullptr);
  EXPECT_EQ(d.size(), 0u);
  EXPECT_FALSE(d.owned());
  EXPECT_TRUE(log.contains("file_readFullAndMalloc. Error open file: gamedata:none.txt"));

  // clear() forgets without freeing: the caller takes the buffer over.
  d.load("gamedata:a.txt");
  // Taken before clear(), which drops the only pointer the object has. The buffer was allocated
  // with malloc, so it is released with free() and not delete.
  unsigned char* taken = d.data();
  d.clear();
  EXPECT_EQ(d.data(), nullptr);
  EXPECT_FALSE(d.owned());
  EXPECT_EQ(d.size(), 0u);
  std::free(taken);
}

// Sorted because a directory iterator returns entries in no particular order.
std::vector<std::string> entriesOf(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(FileServer, WriteFullReplacesTheFileWhole) {
  test::LogCapture log;
  std::string big(5000, 'x');
  ASSERT_TRUE(file_writeFull("userdata:settings.save", big.data(), static_cast<unsigned>(big.size())));
  EXPECT_EQ(test::readFile(m_home + "userdata/settings.save"), big);
  // Shorter than the 5000 bytes before it: a write over the old content without replacing it would
  // leave its tail behind.
  ASSERT_TRUE(file_writeFull("userdata:settings.save", "short", 5));
  EXPECT_EQ(test::readFile(m_home + "userdata/settings.save"), "short");
  // Null is accepted as the data when the size is 0, and an empty file is still created.
  ASSERT_TRUE(file_writeFull("userdata:empty.save", nullptr, 0));
  EXPECT_TRUE(std::filesystem::exists(m_home + "userdata/empty.save"));
  EXPECT_EQ(std::filesystem::file_size(m_home + "userdata/empty.save"), 0u);
  // No temporary file is left behind.
  EXPECT_EQ(entriesOf(m_home + "userdata"), (std::vector<std::string>{"empty.save", "settings.save"}));
  EXPECT_EQ(log.text(), "");
}

TEST_F(FileServer, WriteFullIntoMissingDirectoryFailsSilently) {
  test::LogCapture log;
  EXPECT_FALSE(file_writeFull("userdata:nodir/settings.save", "abc", 3));
  // The missing directory is not created on the way. The caller learns of the failure from the
  // return value alone, as nothing is logged.
  EXPECT_FALSE(std::filesystem::exists(m_home + "userdata/nodir"));
  EXPECT_FALSE(file_writeFull("gamedata:", "abc", 3));  // names a directory
  EXPECT_EQ(log.text(), "");
}

// A write that fails half way (here: the file size limit of the process, as a full disk would)
// reports false and leaves the old file as it was.
TEST_F(FileServer, FailedWriteKeepsTheOldFile) {
  ASSERT_TRUE(file_writeFull("userdata:profiles.save", "old profile data", 16));
  std::string big(64 * 1024, 'n');

  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it makes the
  // write itself fail, and that is the path under test.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, so it can be raised again without special rights. The 65536
  // bytes to write go well past 4096.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool written = file_writeFull("userdata:profiles.save", big.data(), static_cast<unsigned>(big.size()));
  // The limit and the signal handler belong to the whole process, so both are restored before any
  // check runs; otherwise later tests would write under the small limit.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(test::readFile(m_home + "userdata/profiles.save"), "old profile data");
  // The partly written file must be gone as well, not only the old one kept.
  EXPECT_EQ(entriesOf(m_home + "userdata"), std::vector<std::string>{"profiles.save"});
}

}  // namespace
