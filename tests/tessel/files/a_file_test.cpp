// The archive search on real zip files, and the read handle's read, seek and tell.
#include "tessel/files/a_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "support/home_fixture.h"
#include "support/test_support.h"
#include "support/zip_writer.h"

namespace {

using test::makeZip;

// The fixture supplies the home directory, put() for files relative to it, and the file server
// m_fs whose roots the tests use.
class ArchiveSearch : public test::HomeFixture {};

// Sets a little-endian field in every header of a kind ("PK\1\2" central, "PK\3\4" local).
void patch(std::string& zip, const char* signature, std::size_t offset, std::uint32_t value, int bytes) {
  // The length 4 is passed to find() so exactly the signature is matched, and the search goes on
  // behind each hit. The offset counts from the signature: the value 12 in 2 bytes is stored as 0C
  // 00.
  for (std::size_t at = zip.find(signature, 0, 4); at != std::string::npos; at = zip.find(signature, at + 4, 4))
    for (int b = 0; b < bytes; ++b) zip[at + offset + b] = static_cast<char>((value >> (8 * b)) & 0xFF);
}

// The compression method is at offset 10 in a central header and 8 in a local one. Both are
// changed so that the two headers agree and only the method itself can cause the refusal.
std::string withMethod(std::string zip, unsigned method) {
  patch(zip, "PK\x01\x02", 10, method, 2);
  patch(zip, "PK\x03\x04", 8, method, 2);
  return zip;
}

// Changes the uncompressed size in both headers, at 24 and 22. The compressed size and the data
// stay as they were, so the archive only claims to hold more or less than it does.
std::string withDeclaredSize(std::string zip, std::uint32_t size) {
  patch(zip, "PK\x01\x02", 24, size, 4);
  patch(zip, "PK\x03\x04", 22, size, 4);
  return zip;
}

// Kept at namespace scope because the cases below hold pointers into it, which must stay valid
// until the last test has run.
const std::string kText =
    "[Main]\nTitle = Korvane\nSpeed = 120\n; the rest repeats so that deflate has work to do\n"
    "Row = 0101010101010101010101010101010101010101\nRow = 0101010101010101010101010101010101010101\n";

struct Put {
  std::string where;  // relative to the home directory
  std::string bytes;
};

// One lookup: the files to create, the path to read and the text it must give. The pointers are
// not owned, so they have to refer to literals or to kText.
struct ArchiveCase {
  const char* name;
  std::vector<Put> files;
  const char* path;
  const char* expected;      // null: the read fails
  bool opensAnyway = false;  // the member opens, only reading it whole fails
};

// Used by GoogleTest to print the parameter; the name keeps raw zip bytes out of the output.
void PrintTo(const ArchiveCase& c, std::ostream* os) { *os << c.name; }

// The path used by most cases resolves to data/config/main.ini. The cases pin the order: that
// plain file, then main.ini inside data/config.zip, then config/main.ini inside data.zip. The
// first archive found decides, so one that is damaged or lacks the member ends the search with a
// failure instead of passing it on to the next.
std::vector<ArchiveCase> archiveCases() {
  const std::string member = "config/main.ini";
  // In the two signature cases the archive comment carries the mark. The end record's starts 4 + 6
  // = 10 bytes before the end, inside the last 22; the zip64 one starts 4 + 30 = 34 bytes before
  // it, inside the last 56. The first literal is split after \x06 because the letters c to f that
  // follow would be read as more hex digits.
  return {
      {"PlainFileBeatsMember",
       {{"data/config/main.ini", "plain"}, {"data.zip", makeZip({{member, "zipped"}})}},
       "gamedata:config/main.ini",
       "plain"},
      {"MemberOfHomeArchive", {{"data.zip", makeZip({{member, "zipped"}})}}, "gamedata:config/main.ini", "zipped"},
      {"MemberNameCaseIgnored",
       {{"data.zip", makeZip({{"Config/Main.INI", "mixed case"}})}},
       "gamedata:config/main.ini",
       "mixed case"},
      {"DeflatedMember", {{"data.zip", makeZip({{member, kText, true}})}}, "gamedata:config/main.ini", kText.c_str()},
      {"StoredAndDeflatedSideBySide",
       {{"data.zip", makeZip({{"config/a.ini", "stored"}, {member, kText, true}, {"config/z.ini", "z"}})}},
       "gamedata:config/main.ini",
       kText.c_str()},
      {"NearerArchiveWins",
       {{"data/config.zip", makeZip({{"main.ini", "near"}})}, {"data.zip", makeZip({{member, "far"}})}},
       "gamedata:config/main.ini",
       "near"},
      {"NearerArchiveWithoutMemberFails",
       {{"data/config.zip", makeZip({{"other.ini", "x"}})}, {"data.zip", makeZip({{member, "far"}})}},
       "gamedata:config/main.ini",
       nullptr},
      {"VltExtension", {{"data/config.vlt", makeZip({{"main.ini", "vlt"}})}}, "gamedata:config/main.ini", "vlt"},
      {"PakExtension", {{"data/config.pak", makeZip({{"main.ini", "pak"}})}}, "gamedata:config/main.ini", "pak"},
      {"FirstExtensionFoundDecides",
       {{"data/config.zip", makeZip({{"other.ini", "x"}})}, {"data/config.pak", makeZip({{"main.ini", "pak"}})}},
       "gamedata:config/main.ini",
       nullptr},
      {"DamagedArchiveFails",
       {{"data.zip", "PK\x03\x04 this is not a zip at all"}},
       "gamedata:config/main.ini",
       nullptr},
      {"TruncatedArchiveFails",
       {{"data.zip", makeZip({{member, kText, true}}).substr(0, 60)}},
       "gamedata:config/main.ini",
       nullptr},
      {"DamagedNearerArchiveDecides",
       {{"data/config.zip", "garbage"}, {"data.zip", makeZip({{member, "far"}})}},
       "gamedata:config/main.ini",
       nullptr},
      {"CommentIsFine",
       {{"data.zip", makeZip({{member, "commented"}}, "a plain comment")}},
       "gamedata:config/main.ini",
       "commented"},
      // End-record signatures too close to the end of the file are refused before zziplib parses them.
      {"EndSignatureInLast22BytesRefused",
       {{"data.zip", makeZip({{member, "x"}}, std::string("ab") + "PK\x05\x06" + "cdefgh")}},
       "gamedata:config/main.ini",
       nullptr},
      {"Zip64SignatureInLast56BytesRefused",
       {{"data.zip", makeZip({{member, "x"}}, std::string("PK\x06\x06") + std::string(30, 'z'))}},
       "gamedata:config/main.ini",
       nullptr},
      {"UnsupportedMethodFails",
       {{"data.zip", withMethod(makeZip({{member, "bz"}}), 12)}},
       "gamedata:config/main.ini",
       nullptr},
      {"DeclaredSizeOverCapFails",
       {{"data.zip", withDeclaredSize(makeZip({{member, kText, true}}), 0x20000000)}},
       "gamedata:config/main.ini",
       nullptr},
      {"DeclaredSizeBeyondDataFails",
       {{"data.zip",
         withDeclaredSize(makeZip({{member, kText, true}}), static_cast<std::uint32_t>(kText.size() + 50))}},
       "gamedata:config/main.ini",
       nullptr,
       true},
      {"MemberWithLeadingSlashNotServed", {{"data.zip", makeZip({{"/abs.txt", "abs"}})}}, "gamedata:/abs.txt", nullptr},
      // The search stops at the home directory: an archive beside it is never used.
      {"NoClimbAboveHome",
       {{"../game.zip", makeZip({{"data/config/main.ini", "outside"}})}},
       "gamedata:config/main.ini",
       nullptr},
      {"DotDotPathNotSearched", {{"data.zip", makeZip({{"x.txt", "x"}})}}, "gamedata:sub/../x.txt", nullptr},
  };
}

class ArchiveLookup : public test::HomeFixture, public ::testing::WithParamInterface<ArchiveCase> {};

TEST_P(ArchiveLookup, ReadsWhatTheRulesPick) {
  const ArchiveCase& c = GetParam();
  // The files are created before the log is captured, so the capture covers the lookup alone.
  for (const Put& p : c.files) put(p.where, p.bytes);
  test::LogCapture log;
  unsigned size = 0;
  unsigned char* data = file_readFullAndMalloc(c.path, &size);
  if (c.expected) {
    ASSERT_NE(data, nullptr);
    // Built from the returned size, so a wrong length fails as well as wrong bytes.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), c.expected);
    EXPECT_TRUE(file_exists(c.path));
    EXPECT_EQ(log.text(), "");
  } else {
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    // file_exists() only has to open the member. One whose declared size exceeds its data
    // therefore exists, although reading it whole fails.
    EXPECT_EQ(file_exists(c.path), c.opensAnyway);
    // Exactly one line: file_exists() ran too and must add nothing of its own.
    EXPECT_EQ(log.lines(), std::vector<std::string>{std::string("file_readFullAndMalloc. Error open file: ") + c.path});
  }
  std::free(data);
}

// The case names become part of the test names, so they must be unique and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ArchiveLookup, ::testing::ValuesIn(archiveCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A root assigned outside the home directory bounds the search at its own directory.
TEST_F(ArchiveSearch, RootOutsideHomeBoundsTheSearch) {
  std::string ext = m_root.path() + "ext/";
  std::filesystem::create_directories(ext);
  m_fs->assign("extdata", ext.c_str());
  // ext.zip lies beside ext/. A search that climbed past the root would find a.txt in it, so the
  // first open has to fail, while sub.zip below the root is used.
  test::writeFile(m_root.path() + "ext.zip", makeZip({{"a.txt", "above"}}));
  test::writeFile(ext + "sub.zip", makeZip({{"a.txt", "below"}}));
  aFile f;
  EXPECT_FALSE(f.open("extdata:a.txt"));
  ASSERT_TRUE(f.open("extdata:sub/a.txt"));
  // Zero-filled, so the 5 bytes read form a terminated string.
  char buf[16] = {};
  EXPECT_EQ(f.read(buf, sizeof buf), 5);
  EXPECT_EQ(std::string(buf), "below");
}

// Every open reads the archive again: a replaced archive is seen at once.
TEST_F(ArchiveSearch, NoArchiveDirectoryIsKept) {
  put("data.zip", makeZip({{"a.txt", "first"}}));
  EXPECT_TRUE(file_exists("gamedata:a.txt"));
  put("data.zip", makeZip({{"b.txt", "second"}}));
  EXPECT_FALSE(file_exists("gamedata:a.txt"));
  EXPECT_TRUE(file_exists("gamedata:b.txt"));
}

// read, seek and tell behave alike for a plain file, a stored member and a deflated member.
enum class Kind { Plain, Stored, Deflated };
// Also supplies the test name suffixes further down, so the texts must be valid in a test name.
void PrintTo(Kind k, std::ostream* os) {
  *os << (k == Kind::Plain ? "Plain" : k == Kind::Stored ? "Stored" : "Deflated");
}

class FileHandle : public test::HomeFixture, public ::testing::WithParamInterface<Kind> {
 protected:
  // Stores the same 3000 bytes in the form the parameter asks for, under a path that resolves
  // alike in all three.
  void SetUp() override {
    HomeFixture::SetUp();
    // 7 and 26 have no common factor, so each block of 26 holds every letter once, and i / 26
    // shifts the next block by one: position 0 is 'a', position 26 is 'b'. A read that is off by a
    // few bytes or by one block gives different text.
    for (int i = 0; i < 3000; ++i) m_content += static_cast<char>('a' + (i * 7 + i / 26) % 26);
    if (GetParam() == Kind::Plain)
      put("data/music/track.ogg", m_content);
    else
      put("data.zip", makeZip({{"music/track.ogg", m_content, GetParam() == Kind::Deflated}}));
  }
  std::string m_content;
};

TEST_P(FileHandle, ReadSeekTell) {
  aFile f;
  EXPECT_FALSE(f.isOpen());
  // Without an open file even a read of zero bytes reports -1, which keeps it apart from the 0 at
  // the end of a file.
  EXPECT_EQ(f.read(nullptr, 0), -1);
  ASSERT_TRUE(f.open("gamedata:music/track.ogg"));
  EXPECT_TRUE(f.isOpen());

  // The length the way the music stream takes it.
  ASSERT_TRUE(f.seek(0, SEEK_END));
  EXPECT_EQ(f.tell(), 3000);
  ASSERT_TRUE(f.seek(0, SEEK_SET));
  EXPECT_EQ(f.tell(), 0);

  char buf[1000];
  ASSERT_EQ(f.read(buf, 100), 100);
  EXPECT_EQ(std::string(buf, 100), m_content.substr(0, 100));
  EXPECT_EQ(f.tell(), 100);

  ASSERT_TRUE(f.seek(2500, SEEK_SET));
  ASSERT_EQ(f.read(buf, 1000), 500);  // only what is left
  EXPECT_EQ(std::string(buf, 500), m_content.substr(2500));
  EXPECT_EQ(f.read(buf, 10), 0);  // at the end

  // From 3000 back to 10. This is the hard case for a deflated member, whose data can only be
  // unpacked from the front.
  ASSERT_TRUE(f.seek(-2990, SEEK_CUR));  // backwards
  EXPECT_EQ(f.tell(), 10);
  ASSERT_EQ(f.read(buf, 20), 20);
  EXPECT_EQ(std::string(buf, 20), m_content.substr(10, 20));

  ASSERT_TRUE(f.seek(-5, SEEK_END));
  ASSERT_EQ(f.read(buf, 10), 5);
  EXPECT_EQ(std::string(buf, 5), m_content.substr(2995));

  // Positions outside the file are refused and leave the position alone.
  long here = f.tell();
  // The position is 3000 here, so the targets are -1, 3001 and -1000, and 42 is no valid origin.
  // Position 3000 itself is allowed, as the seek to the end above shows.
  EXPECT_FALSE(f.seek(-1, SEEK_SET));
  EXPECT_FALSE(f.seek(1, SEEK_END));
  EXPECT_FALSE(f.seek(-4000, SEEK_CUR));
  EXPECT_FALSE(f.seek(0, 42));
  EXPECT_EQ(f.tell(), here);

  f.close();
  EXPECT_FALSE(f.isOpen());
  EXPECT_EQ(f.tell(), -1);
  EXPECT_FALSE(f.seek(0, SEEK_SET));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileHandle, ::testing::Values(Kind::Plain, Kind::Stored, Kind::Deflated),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST_F(ArchiveSearch, ReopeningAHandleClosesTheOldFile) {
  put("data/a.txt", "aaa");
  put("data.zip", makeZip({{"b.txt", "bb"}}));
  aFile f;
  // The handle goes from a plain file to an archive member without a close() between, so open()
  // has to release the old one itself.
  ASSERT_TRUE(f.open("gamedata:a.txt"));
  ASSERT_TRUE(f.open("gamedata:b.txt"));
  char buf[4];
  // Two bytes, not three: the data comes from b.txt, no longer from a.txt.
  EXPECT_EQ(f.read(buf, 4), 2);
  // A failed open does not fall back to the file opened before; the handle ends up closed.
  EXPECT_FALSE(f.open("gamedata:c.txt"));
  EXPECT_FALSE(f.isOpen());
}

}  // namespace
