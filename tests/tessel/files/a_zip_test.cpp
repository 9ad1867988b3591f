// Archive members: name checks, the trailer guard, the size cap, through an archive in memory.
#include "tessel/files/a_zip.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "support/zip_writer.h"

namespace {

using test::makeZip;

// A name is refused if ".." stands as a whole part between slashes or backslashes, or if it begins
// with either of them. Dots within a part are allowed, so "a..b/c" and ".hidden" pass. Empty and
// null names are refused too.
TEST(ZipMemberName, Safety) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {
      {"config/main.ini", true}, {"main.ini", true},     {"a..b/c", true}, {".hidden", true},
      {"../main.ini", false},    {"a/../b", false},      {"a/..", false},  {"..", false},
      {"a\\..\\b", false},       {"/etc/passwd", false}, {"\\x", false},   {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(zip_isSafeMemberName(c.name), c.safe) << c.name;
  EXPECT_FALSE(zip_isSafeMemberName(nullptr));
}

std::string readAll(aZipMember* m) {
  std::string out;
  // The buffer is smaller than the members on purpose, so that reading has to resume across calls:
  // 500 bytes take 71 full reads and one of 3 bytes. The loop ends at 0 and at a negative result
  // alike, so a read error shows up as a short string.
  char buf[7];
  long n;
  while ((n = zip_read(m, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  return out;
}

TEST(ZipMemory, OpensStoredAndDeflatedMembersCaselessly) {
  std::string text(500, 'q');
  // One member is stored and one deflated, so both ways of reading are covered.
  const std::string zip = makeZip({{"Sounds/Click.WAV", "click"}, {"music/a.ogg", text, true}});
  const auto* bytes = reinterpret_cast<const unsigned char*>(zip.data());
  for (const char* name : {"Sounds/Click.WAV", "sounds/click.wav", "SOUNDS/CLICK.wav"}) {
    aZipMember* m = zip_openMemoryMember(bytes, zip.size(), name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(zip_size(m), 5);
    EXPECT_EQ(readAll(m), "click");
    zip_close(m);
  }
  aZipMember* m = zip_openMemoryMember(bytes, zip.size(), "music/a.ogg");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(readAll(m), text);
  // A null buffer is answered with -1 and not with 0, which would look like the end of the member.
  EXPECT_EQ(zip_read(m, nullptr, 1), -1);
  zip_close(m);
  EXPECT_EQ(zip_openMemoryMember(bytes, zip.size(), "music/b.ogg"), nullptr);
  EXPECT_EQ(zip_openMemoryMember(bytes, zip.size(), "a.ogg"), nullptr);  // names are whole paths
}

TEST(ZipMemory, UnsafeNamesNotServedEvenWhenPresent) {
  // The archive really holds these members, so a null result comes from the check of the name and
  // not from a failed search.
  const std::string zip = makeZip({{"../evil.txt", "x"}, {"/abs.txt", "y"}, {"ok/../../up.txt", "z"}});
  const auto* bytes = reinterpret_cast<const unsigned char*>(zip.data());
  for (const char* name : {"../evil.txt", "/abs.txt", "ok/../../up.txt"})
    EXPECT_EQ(zip_openMemoryMember(bytes, zip.size(), name), nullptr) << name;
}

TEST(ZipMemory, TrailerGuard) {
  const std::string good = makeZip({{"a.txt", "a"}});
  // An end signature placed at each of the last positions of an archive comment.
  for (int back = 4; back <= 60; ++back) {
    std::string comment(60, 'c');
    comment.replace(comment.size() - back, 4, "PK\x05\x06");
    std::string zip = makeZip({{"a.txt", "a"}}, comment);
    aZipMember* m = zip_openMemoryMember(reinterpret_cast<const unsigned char*>(zip.data()), zip.size(), "a.txt");
    if (back < 22) {
      EXPECT_EQ(m, nullptr) << back;  // refused before the library parses it
    }
    // The pointer may be null here; zip_close accepts that.
    zip_close(m);
  }
  // The same with the signature of the zip64 end record, which takes 56 bytes. At each of these
  // positions it would run past the end of the data.
  for (int back = 4; back < 56; ++back) {
    std::string comment(60, 'c');
    comment.replace(comment.size() - back, 4, "PK\x06\x06");
    std::string zip = makeZip({{"a.txt", "a"}}, comment);
    EXPECT_EQ(zip_openMemoryMember(reinterpret_cast<const unsigned char*>(zip.data()), zip.size(), "a.txt"), nullptr)
        << back;
  }
  // Too short to hold an end record at all, down to nothing.
  for (std::size_t len = 0; len < 22; ++len) {
    // Without a comment, the last 22 bytes of the archive are its end record. Taking 0 to 21 of
    // them gives data that starts like a record but is too short.
    std::string tiny = good.substr(good.size() - 22, len);
    EXPECT_EQ(zip_openMemoryMember(reinterpret_cast<const unsigned char*>(tiny.data()), tiny.size(), "a.txt"), nullptr);
  }
  // The undamaged archive opens, so the refusals above come from the changes and not from the
  // archive itself.
  aZipMember* m = zip_openMemoryMember(reinterpret_cast<const unsigned char*>(good.data()), good.size(), "a.txt");
  EXPECT_NE(m, nullptr);
  zip_close(m);
}

TEST(ZipMemory, DeclaredSizeCapped) {
  std::string zip = makeZip({{"big.bin", std::string(100, 'b'), true}});
  // Overwrites the uncompressed size in the central directory entry, which lies 24 bytes after the
  // entry's signature, lowest byte first: 150 becomes 96 00 00 00 in hex. The string keeps its
  // length, so the pointer taken below stays valid between calls.
  auto setSize = [&](std::uint32_t size) {
    std::size_t at = zip.find("PK\x01\x02", 0, 4);
    for (int b = 0; b < 4; ++b) zip[at + 24 + b] = static_cast<char>((size >> (8 * b)) & 0xFF);
  };
  const auto* bytes = reinterpret_cast<const unsigned char*>(zip.data());
  setSize(static_cast<std::uint32_t>(kZipMaxMemberSize + 1));
  EXPECT_EQ(zip_openMemoryMember(bytes, zip.size(), "big.bin"), nullptr);
  setSize(0xFFFFFFF0u);  // negative as a signed size
  EXPECT_EQ(zip_openMemoryMember(bytes, zip.size(), "big.bin"), nullptr);
  setSize(150);  // within the cap: opens, but the data ends before the declared size
  aZipMember* m = zip_openMemoryMember(bytes, zip.size(), "big.bin");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(zip_size(m), 150);
  // Only 100 bytes are packed, so zip_size reports the declared 150 but reading ends earlier.
  // Callers must go by what zip_read returns.
  EXPECT_LT(readAll(m).size(), 150u);
  zip_close(m);
}

TEST(ZipMemory, SeekIsLazyAndChecked) {
  std::string text;
  // Each byte is the last digit of its offset, so the bytes read show where the cursor was.
  for (int i = 0; i < 2000; ++i) text += static_cast<char>('0' + i % 10);
  const std::string zip = makeZip({{"t.txt", text, true}});
  aZipMember* m = zip_openMemoryMember(reinterpret_cast<const unsigned char*>(zip.data()), zip.size(), "t.txt");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(zip_seek(m, 0, SEEK_END));
  EXPECT_EQ(zip_tell(m), 2000);
  // From 2000 back by 1995 is offset 5, so the next three bytes are "567" and the position becomes
  // 8.
  EXPECT_TRUE(zip_seek(m, -1995, SEEK_CUR));
  char buf[3];
  ASSERT_EQ(zip_read(m, buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "567");
  // The end itself, 2000, is a valid target, but one past it is not. The two extreme offsets would
  // overflow if simply added to the position or the size. A refused seek leaves the position at 8.
  EXPECT_FALSE(zip_seek(m, 2001, SEEK_SET));
  EXPECT_FALSE(zip_seek(m, LONG_MAX, SEEK_CUR));
  EXPECT_FALSE(zip_seek(m, LONG_MIN, SEEK_END));
  EXPECT_EQ(zip_tell(m), 8);
  zip_close(m);
  zip_close(nullptr);
  EXPECT_EQ(zip_tell(nullptr), -1);
}

TEST(ZipFile, ArchivePathMustCarryAnExtension) {
  // A missing archive, another extension and a null path all give null, so callers have one result
  // to test for.
  EXPECT_EQ(zip_openMember("/nonexistent/data.zip", "a.txt"), nullptr);
  EXPECT_EQ(zip_openMember("/nonexistent/data.tar", "a.txt"), nullptr);
  EXPECT_EQ(zip_openMember(nullptr, "a.txt"), nullptr);
}

}  // namespace
