// Cache outputs that exist but are damaged: made again, or replaced by the colour picture where
// they cannot be made again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/jpeg_writer.h"
#include "support/render_fixture.h"
#include "support/test_support.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/graphics/a_cacheserver.h"
#include "tessel/graphics/a_picturedecoder.h"
#include "tessel/shell/a_entry.h"

namespace {

namespace fs = std::filesystem;

// Builds a temporary home folder with a red colour JPEG, a grey mask PNG and a one-line cache
// list, lets the cache merge them once, and keeps the resulting bytes as the reference. The
// CacheOutputTest cases then damage that output, run the cache again and check the file, the log
// or the picture read back through the file server. The home folder is set first, because the file
// server's alias points into it, and the file server must exist before a run. The last test checks
// the file server's path redirects by themselves.
class CacheOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldHome = app_homeDir();
    app_setHomeDir(dir.path().c_str());
    fs::create_directories(dir.file("data/images"));
    files = std::make_unique<aFileServer>();
    files->assign("gamedata", "home:data/");
    std::vector<std::uint32_t> red(8 * 8, 0xFFFF0000), grey(8 * 8, 0xFF808080);
    test::writeFile(image("c.jpg"), test::jpegBytes(red, 8, 8));
    test::writeFile(image("m.png"), test::pngBytes(grey, 8, 8));
    test::writeFile(image("cache.txt"), "out.png c.jpg m.png\n");
    // A whole output, made by the cache itself.
    run();
    whole = test::readFile(image("out.png"));
    // A fatal failure in SetUp keeps the test body from running, so no test cuts up a reference
    // that is not whole.
    ASSERT_TRUE(cache_outputIsWhole(image("out.png").c_str()));
  }
  void TearDown() override {
    files.reset();
    app_setHomeDir(oldHome.c_str());
  }
  std::string image(const char* name) const { return dir.file(std::string("data/images/") + name); }
  bool run() {
    aCacheServer cache;
    cache.readList("gamedata:images/cache.txt", "gamedata:images");
    return cache.process();
  }
  // The picture the image registry would load for the output.
  aPicture loaded() {
    aPicture picture;
    unsigned size = 0;
    // Reads by alias, not by real path, so that a redirect in the file server can take effect. The
    // buffer belongs to the caller, and free() accepts null after a failed read.
    unsigned char* data = file_readFullAndMalloc("gamedata:images/out.png", &size);
    EXPECT_NE(data, nullptr);
    if (data) {
      EXPECT_TRUE(picture_decode(data, size, picture));
    }
    std::free(data);
    return picture;
  }

  test::TempDir dir;
  test::LogCapture log;
  std::string oldHome, whole;
  std::unique_ptr<aFileServer> files;
};

// The first 33 bytes of a PNG are its 8-byte signature and the 25-byte IHDR chunk, so "header
// only" has valid dimensions but no pixels. The JPEG decodes well but has the wrong type for its
// name.
TEST_F(CacheOutputTest, DamagedOutputsAreMadeAgain) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut in half", whole.substr(0, whole.size() / 2)},
      {"header only", whole.substr(0, 33)},
      {"not a picture", "already here"},
      {"a JPEG under the name", test::jpegBytes(std::vector<std::uint32_t>(4, 0xFF00FF00), 2, 2)},
  };
  for (const Case& c : cases) {
    test::writeFile(image("out.png"), c.bytes);
    EXPECT_TRUE(run()) << c.name;
    EXPECT_EQ(test::readFile(image("out.png")), whole) << c.name;
    EXPECT_TRUE(log.contains("aCacheManager. Broken cache output prepared again: " + image("out.png"))) << c.name;
    EXPECT_FALSE(fs::exists(image("out.png.part.png"))) << c.name;
  }
  // A whole output is skipped without a word.
  const std::size_t before = log.lines().size();
  EXPECT_TRUE(run());
  EXPECT_EQ(log.lines().size(), before);
}

TEST_F(CacheOutputTest, UnrepairableOutputIsReplacedByTheColourPicture) {
  // Drops the 12-byte IEND chunk and the 8 bytes before it; the header stays intact.
  test::writeFile(image("out.png"), whole.substr(0, whole.size() - 20));
  fs::remove(image("m.png"));  // cannot be made again
  EXPECT_TRUE(run());
  EXPECT_TRUE(log.contains("aCacheManager. Broken cache output, colour picture used: " + image("out.png")));
  const aPicture p = loaded();
  EXPECT_EQ(p.width, 8);
  EXPECT_EQ(p.height, 8);
  ASSERT_FALSE(p.pixels.empty());
  EXPECT_GT((p.pixels[0] >> 16) & 0xFF, 0xE0u);  // the red colour picture
  EXPECT_FALSE(fs::exists(image("out.png.part.png")));
}

TEST_F(CacheOutputTest, ReadOnlyFolderWithATruncatedOutputStartsWithTheColourPicture) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root writes into read-only folders; the install test covers this as another user";
  test::writeFile(image("out.png"), whole.substr(0, whole.size() / 3));
  fs::permissions(dir.file("data/images"), fs::perms::owner_write, fs::perm_options::remove);
  const bool ok = run();
  // Write permission returns before the checks, since files cannot be deleted from a read-only
  // folder.
  fs::permissions(dir.file("data/images"), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(log.contains("aCacheManager. Broken cache output, colour picture used: " + image("out.png")));
  EXPECT_EQ(loaded().width, 8);
}

TEST(FileServerRedirect, OneStepAndNoLoops) {
  test::TempDir dir;
  const std::string old = app_homeDir();
  app_setHomeDir(dir.path().c_str());
  {
    aFileServer files;
    files.assign("dd", "home:");
    test::writeFile(dir.file("a"), "A");
    test::writeFile(dir.file("b"), "B");
    files.redirect("dd:a", "dd:b");
    files.redirect("dd:b", "dd:a");
    // dd:a leads to b, and b's own redirect back to a is not followed, which would never end.
    EXPECT_EQ(files.resolvePath("dd:a"), dir.file("b"));
    EXPECT_EQ(files.resolvePath("dd:b"), dir.file("a"));
    EXPECT_EQ(files.resolvePath("dd:c"), dir.file("c"));
    files.redirect("dd:a", "dd:c");  // a later redirect of the same path replaces the first
    EXPECT_EQ(files.resolvePath("dd:a"), dir.file("c"));
  }
  app_setHomeDir(old.c_str());
}

}  // namespace
