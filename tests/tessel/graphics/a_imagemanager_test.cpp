// The image registry: properties, lists, lookups and priorities.
#include "tessel/graphics/a_imagemanager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/graphics/fake_renderdevice.h"

namespace {

// Builds an image registry from text files and checks what it loads, finds and reports. The
// fixture maps a temporary directory to "gamedata", and the tests write properties, lists and
// pictures into it. The manager reads the properties while it is constructed, so that file must be
// written before the manager is made. Loading a list then creates images for the names that have
// properties, and lookups return them by name. Results are read from the manager, the fake
// device's records and the captured log.
class ImageManagerTest : public ::testing::Test {
 protected:
  ImageManagerTest() {
    std::filesystem::create_directories(dir.file("images"));
    files.assign("gamedata", dir.path().c_str());
  }
  // Writes the fake device's picture format whatever extension the name has.
  void picture(const std::string& name, int w = 30, int h = 30) {
    test::writeFile(dir.file("images/" + name), test::FakeRenderDevice::picture(w, h));
  }
  void text(const std::string& name, const std::string& content) {
    test::writeFile(dir.file("images/" + name), content);
  }
  std::unique_ptr<aImageManager> manager() {
    return std::make_unique<aImageManager>("gamedata:images", "gamedata:images/properties.txt", "gamedata:images");
  }

  test::TempDir dir;
  test::FakeRenderDevice device;
  aFileServer files;
};

// A format of 0 stands for a word that was not recognised. The log holds every expected message in
// order, so an extra one fails the case too.
struct PropertiesCase {
  const char* line;
  const char* file;
  const char* name;
  std::uint32_t format16, format32;
  std::vector<std::string> log;
};

void PrintTo(const PropertiesCase& c, std::ostream* out) { *out << c.line; }

// The name is the file without its last extension: "ghost.big.png" becomes "ghost.big", and a
// directory stays in front. A bad line is reported but still registered; "565" is unknown because
// the leading zero is part of the word.
const PropertiesCase kProperties[] = {
    {"hero.png 4444 8888", "hero.png", "hero", aFormat_A4R4G4B4, aFormat_A8R8G8B8, {}},
    {"tiles/wall.png 0565 1555", "tiles/wall.png", "tiles/wall", aFormat_R5G6B5, aFormat_A1R5G5B5, {}},
    {"ghost.big.png\t8888   8888", "ghost.big.png", "ghost.big", aFormat_A8R8G8B8, aFormat_A8R8G8B8, {}},
    {"hero.png 565 8888", "hero.png", "hero", 0, aFormat_A8R8G8B8, {"aImageManager. Unknown image format: hero.png"}},
    {"hero.png 8888 888", "hero.png", "hero", aFormat_A8R8G8B8, 0, {"aImageManager. Unknown image format: hero.png"}},
    {"noext 8888 8888",
     "noext",
     "noext",
     aFormat_A8R8G8B8,
     aFormat_A8R8G8B8,
     {"aImageManager. Image name don't have extension: noext"}},
    // Missing format words count as unknown ones.
    {"lonely.png",
     "lonely.png",
     "lonely",
     0,
     0,
     {"aImageManager. Unknown image format: lonely.png", "aImageManager. Unknown image format: lonely.png"}},
};

class ImageManagerProperties : public ImageManagerTest, public ::testing::WithParamInterface<PropertiesCase> {};

TEST_P(ImageManagerProperties, ParsesALine) {
  const PropertiesCase& c = GetParam();
  // Every case is followed by a line of blanks, which must add neither an entry nor a message.
  text("properties.txt", std::string(c.line) + "\n   \n");
  // Has to start before the manager is built, because the properties are parsed in its
  // constructor.
  test::LogCapture log;
  auto m = manager();
  ASSERT_EQ(m->properties().size(), 1u);
  const auto& p = m->properties()[0];
  EXPECT_EQ(p.file, c.file);
  EXPECT_EQ(p.name, c.name);
  EXPECT_EQ(p.format16, c.format16);
  EXPECT_EQ(p.format32, c.format32);
  EXPECT_EQ(log.lines(), c.log);
}

INSTANTIATE_TEST_SUITE_P(Lines, ImageManagerProperties, ::testing::ValuesIn(kProperties));

TEST_F(ImageManagerTest, LoadsAListAndFindsImagesByExactName) {
  // Two files share the name "hero"; the first entry is the one that gets loaded.
  text("properties.txt", "hero.png 0565 8888\nwall.png 4444 4444\nhero.jpg 8888 8888\nunused.png 8888 8888\n");
  // Only the first word of a line counts and empty lines are skipped, which leaves three entries.
  // One of them has no properties.
  text("load.txt", "hero extra words\n\nwall\nmissing\n");
  picture("hero.png", 40, 20);
  picture("wall.png");
  auto m = manager();
  int calls = 0;
  m->setProgressCallback([&](int v) {
    EXPECT_EQ(v, 0);
    ++calls;
  });
  EXPECT_EQ(m->countList("load.txt"), 3);
  m->loadList("load.txt");
  // Progress is reported for "missing" as well, although it adds no image.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(m->imageCount(), 2u);
  ASSERT_EQ(device.created.size(), 2u);
  EXPECT_EQ(device.created[0].format, aFormat_A8R8G8B8);  // the 32-bit format: no graphics server
  EXPECT_EQ(device.created[1].format, aFormat_A4R4G4B4);

  aImage* hero = m->getImage("hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->width(), 40);  // the first properties entry of that name
  EXPECT_EQ(hero->texture()->file(), "gamedata:images/hero.png");

  // Started only now, so that messages from loading the list do not mix with those of the lookups.
  test::LogCapture log;
  EXPECT_EQ(m->getImage("Hero"), nullptr);
  EXPECT_EQ(m->getImage("unused"), nullptr);  // in the properties but never loaded
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"aImageManager. Cannot find image: Hero",
                                                   "aImageManager. Cannot find image: unused"}));
}

TEST_F(ImageManagerTest, SameListTwiceDoesNothingAndABAOnlyRaisesPriorities) {
  text("properties.txt", "a1.png 8888 8888\na2.png 8888 8888\nb1.png 8888 8888\n");
  text("a.txt", "a1\na2\n");
  text("b.txt", "b1\na2\n");
  for (const char* p : {"a1.png", "a2.png", "b1.png"}) picture(p);
  auto m = manager();
  int calls = 0;
  m->setProgressCallback([&](int) { ++calls; });

  m->loadList("a.txt");
  // Repeating the list just loaded stops before any progress call, so the count below stays at 2.
  m->loadList("a.txt");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(device.created.size(), 2u);

  // Both lists contain "a2", so only "b1" needs a new texture. Images of the current list have
  // priority 100, and "a1", which is not on it, drops to 1.
  m->loadList("b.txt");
  EXPECT_EQ(device.created.size(), 3u);
  EXPECT_EQ(m->getImage("a1")->texture()->priority(), 1u);
  EXPECT_EQ(m->getImage("a2")->texture()->priority(), 100u);
  EXPECT_EQ(m->getImage("b1")->texture()->priority(), 100u);

  m->loadList("a.txt");
  EXPECT_EQ(device.created.size(), 3u);  // nothing new
  // Going back to the first list creates nothing but still reports each entry: 2 + 2 + 2 calls.
  EXPECT_EQ(calls, 6);
  EXPECT_EQ(m->getImage("a1")->texture()->priority(), 100u);
  EXPECT_EQ(m->getImage("a2")->texture()->priority(), 100u);
  EXPECT_EQ(m->getImage("b1")->texture()->priority(), 1u);
  EXPECT_EQ(m->countList("a.txt"), 2);
  EXPECT_EQ(m->countList("b.txt"), 2);
}

TEST_F(ImageManagerTest, ListFileIsReadOnceWhileItIsTheLastOneRead) {
  text("properties.txt", "x.png 8888 8888\n");
  text("load.txt", "x\n");
  picture("x.png");
  auto m = manager();
  EXPECT_EQ(m->countList("load.txt"), 1);
  text("load.txt", "x\nx\nx\n");  // changed on disk after being read
  // Answered from the list kept in memory, so the change on disk is not seen yet.
  EXPECT_EQ(m->countList("load.txt"), 1);
  m->loadList("load.txt");
  EXPECT_EQ(m->imageCount(), 1u);
  // Asking for another list replaces the kept one even though the file does not exist, so the next
  // call reads "load.txt" again and finds three lines.
  EXPECT_EQ(m->countList("other.txt"), 0);  // missing: empty
  EXPECT_EQ(m->countList("load.txt"), 3);
}

TEST_F(ImageManagerTest, FailedPictureStaysRegisteredWithoutTexture) {
  text("properties.txt", "broken.png 8888 8888\n");
  text("load.txt", "broken\n");
  text("broken.png", "garbage");
  test::LogCapture log;
  auto m = manager();
  m->loadList("load.txt");
  aImage* broken = m->getImage("broken");
  // A lookup that succeeds does not mean there is a picture: the image exists, but its width is 0.
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(broken->width(), 0);
  EXPECT_TRUE(log.contains("aImage. Error load texture: gamedata:images/broken.png"));
}

TEST_F(ImageManagerTest, DestructionReleasesEveryImage) {
  text("properties.txt", "x.png 8888 8888\ny.png 8888 8888\n");
  text("load.txt", "x\ny\n");
  picture("x.png");
  picture("y.png");
  // The texture list is global, so the test measures the change and does not assume an empty list.
  const std::size_t before = texture_list().size();
  {
    auto m = manager();
    m->loadList("load.txt");
    EXPECT_EQ(texture_list().size(), before + 2);
    EXPECT_EQ(aImageManager::getSingleton(), m.get());
  }
  EXPECT_EQ(texture_list().size(), before);
  // The device textures must be gone too, not just their entries in the list.
  EXPECT_TRUE(device.live.empty());
  EXPECT_EQ(aImageManager::getSingleton(), nullptr);
}

}  // namespace
