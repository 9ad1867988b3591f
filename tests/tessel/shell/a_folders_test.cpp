// The portable-or-installed folder rule, the private folders it makes, and the file server's
// archive lookup for data installed as one "data.zip".
#include "tessel/shell/a_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "support/test_support.h"
#include "support/zip_writer.h"
#include "tessel/files/a_file.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/shell/a_entry.h"

namespace {

namespace fs = std::filesystem;

// A prefix with "games/" for the executable and optionally "share/games/korvane/" or data
// beside the executable.
class FoldersTest : public ::testing::Test {
 protected:
  // Creates the executable's folder but not the share folder. A test that wants an installed copy
  // has to make the share folder itself.
  void SetUp() override {
    exe = root.path() + "prefix/games/";
    share = root.path() + "prefix/share/games/korvane/";
    fs::create_directories(exe);
  }
  // Reads variables from the env map instead of the process environment, so the result does not
  // depend on the user's own settings. A name missing from the map gives null, as getenv does.
  aFolders resolve() const {
    return folders_resolve(exe, "korvane", [this](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    });
  }

  test::TempDir root;
  std::string exe, share;
  std::map<std::string, std::string> env;
};

// The first two cases have installed data as well, so they show that data beside the executable
// wins. The last case shows that a copy without data counts as portable too.
TEST_F(FoldersTest, PortableWhenDataIsBesideTheExecutable) {
  struct Case {
    const char* name;
    const char* beside;  // "folder", "archive" or "" (nothing)
    bool installedData;  // ../share/games/korvane/ exists
  } cases[] = {{"folder", "folder", true}, {"archive", "archive", true}, {"no data anywhere (a bare copy)", "", false}};
  for (const Case& c : cases) {
    // The cases share one root. Without this clearing, the folder of the first case would still be
    // there and decide the second.
    fs::remove_all(exe + "data");
    fs::remove(exe + "data.zip");
    fs::remove_all(share);
    if (c.installedData) fs::create_directories(share + "images");
    if (std::string(c.beside) == "archive")
      test::writeFile(exe + "data.zip", test::makeZip({{"a.txt", "x"}}));
    else if (std::string(c.beside) == "folder")
      fs::create_directories(exe + "data");
    env["XDG_DATA_HOME"] = root.path() + "xdg";  // not used by a portable copy
    const aFolders f = resolve();
    EXPECT_FALSE(f.installed) << c.name;
    EXPECT_EQ(f.home, exe) << c.name;
    // Game data and user data are named through the "home:" alias, while userDir and logFile are
    // real paths on disk.
    EXPECT_EQ(f.gamedata, "home:data/") << c.name;
    EXPECT_EQ(f.userdata, "home:userdata/") << c.name;
    EXPECT_EQ(f.userDir, exe + "userdata/") << c.name;
    EXPECT_EQ(f.logFile, exe + "tessel.log") << c.name;
  }
}

TEST_F(FoldersTest, InstalledUsesShareAndTheXdgFolders) {
  // Nothing lies beside the executable and the share folder exists, which together make the copy
  // an installed one.
  fs::create_directories(share + "images");
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::string user, log;
  };
  const std::string h = root.path() + "home";
  // One XDG value comes without a closing slash and one with it; both must end up with a single
  // slash before "korvane". A relative value such as "rel/data" falls back to the default below
  // HOME, just as an empty one does.
  const Case cases[] = {
      {"xdg set",
       {{"HOME", h}, {"XDG_DATA_HOME", h + "/d"}, {"XDG_STATE_HOME", h + "/s/"}},
       h + "/d/korvane/",
       h + "/s/korvane/tessel.log"},
      {"defaults below HOME", {{"HOME", h}}, h + "/.local/share/korvane/", h + "/.local/state/korvane/tessel.log"},
      {"relative and empty XDG values are ignored",
       {{"HOME", h}, {"XDG_DATA_HOME", "rel/data"}, {"XDG_STATE_HOME", ""}},
       h + "/.local/share/korvane/",
       h + "/.local/state/korvane/tessel.log"},
  };
  for (const Case& c : cases) {
    env = c.env;
    const aFolders f = resolve();
    EXPECT_TRUE(f.installed) << c.name;
    EXPECT_EQ(f.gamedata, share) << c.name;  // "../" resolved
    // The data is a plain folder here, so no archive lookup above it is needed and the search base
    // stays empty.
    EXPECT_EQ(f.gamedataSearchBase, "") << c.name;
    EXPECT_EQ(f.userdata, c.user) << c.name;
    EXPECT_EQ(f.userDir, c.user) << c.name;
    EXPECT_EQ(f.logFile, c.log) << c.name;
  }
}

TEST_F(FoldersTest, InstalledDataAsOneArchiveIsServedThroughTheFileServer) {
  fs::create_directories(share);
  test::writeFile(share + "data.zip", test::makeZip({{"images/cache.txt", "list"}}));
  env["HOME"] = root.path() + "home";
  const aFolders f = resolve();
  ASSERT_TRUE(f.installed);
  // No folder of this name exists on disk. The path stands for the contents of data.zip in the
  // share folder, and the search base tells the file server how far up it may look for that
  // archive.
  EXPECT_EQ(f.gamedata, share + "data/");
  EXPECT_EQ(f.gamedataSearchBase, share);

  // The home directory is process-wide, so the old value is copied here and put back at the end
  // for the tests that follow.
  const std::string oldHome = app_homeDir();
  app_setHomeDir(exe.c_str());
  {
    // Lives in an inner block so that the server is gone before the home directory is restored.
    aFileServer files;
    files.assign("gamedata", f.gamedata.c_str(), f.gamedataSearchBase.c_str());
    unsigned size = 0;
    unsigned char* data = file_readFullAndMalloc("gamedata:images/cache.txt", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "list");
    // The buffer comes from malloc and belongs to the caller.
    std::free(data);
    // Without the search base the lookup stays below the root and finds nothing.
    files.assign("gamedata", f.gamedata.c_str());
    EXPECT_FALSE(file_exists("gamedata:images/cache.txt"));
    // A base that is not above the root is ignored.
    files.assign("gamedata", f.gamedata.c_str(), (root.path() + "elsewhere/").c_str());
    EXPECT_FALSE(file_exists("gamedata:images/cache.txt"));
  }
  app_setHomeDir(oldHome.c_str());
}

mode_t modeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  // Keeps the nine permission bits and drops the file type, so the result compares directly with
  // values such as 0700.
  return st.st_mode & 0777;
}

TEST_F(FoldersTest, PrepareMakesThePlayersFolderAndWhenInstalledTheLogsFolder) {
  const std::string h = root.path() + "home";
  env = {{"HOME", h}};
  fs::create_directories(exe + "data");
  folders_prepare(resolve());
  EXPECT_FALSE(fs::exists(h));  // a portable copy leaves the home folder alone
  EXPECT_TRUE(fs::is_directory(exe + "userdata"));

  // Moving from data beside the executable to an existing share folder turns the next resolve()
  // into an installed copy.
  fs::remove_all(exe + "data");
  fs::create_directories(share);
  const aFolders f = resolve();
  ASSERT_TRUE(f.installed);
  // With a zero mask the mode asked for reaches the disk unchanged. Under a mask of 077 even a
  // request for 0777 would give 0700, and the check below would prove nothing.
  const mode_t old = ::umask(0);  // the mode must not depend on a permissive umask
  folders_prepare(f);
  ::umask(old);
  // The parents made on the way, such as .local, must be private as well, not just the last folder
  // of each path.
  for (const std::string& dir : {h + "/.local", h + "/.local/share", h + "/.local/share/korvane", h + "/.local/state",
                                 h + "/.local/state/korvane"})
    EXPECT_EQ(modeOf(dir), 0700u) << dir;
  // An existing folder keeps its mode.
  fs::permissions(h + "/.local/share/korvane", fs::perms(0750));
  // A second run finds the folders in place and must leave the wider 0750 chosen above alone.
  folders_prepare(f);
  EXPECT_EQ(modeOf(h + "/.local/share/korvane"), 0750u);
  // A file where a folder should be: reported, not replaced.
  test::writeFile(root.path() + "blocker", "x");
  // "blocker" is a regular file, so no folder can be made below it.
  EXPECT_FALSE(folders_makePrivate(root.path() + "blocker/sub/"));
  EXPECT_EQ(test::readFile(root.path() + "blocker"), "x");
}

// Changes the home directory between two prefixes, one portable and one installed, and expects
// app_folders() to answer for the current one each time rather than keep its first result.
TEST_F(FoldersTest, ProcessFoldersFollowTheHomeDirectory) {
  const std::string oldHome = app_homeDir();
  app_setInfo({"Korvane", "", "Korvane"});
  fs::create_directories(exe + "data");
  app_setHomeDir(exe.c_str());
  EXPECT_FALSE(app_folders().installed);
  EXPECT_EQ(app_folders().logFile, exe + "tessel.log");
  fs::remove_all(exe + "data");
  const std::string other = root.path() + "other/games/";
  fs::create_directories(other);
  fs::create_directories(root.path() + "other/share/games/korvane");
  app_setHomeDir(other.c_str());
  EXPECT_TRUE(app_folders().installed);
  // The name was set as "Korvane" but the folder is in lower case, which matters on a file system
  // that tells the two apart.
  EXPECT_EQ(app_folders().gamedata, root.path() + "other/share/games/korvane/");
  app_setHomeDir(oldHome.c_str());
  app_setInfo({});
}

}  // namespace
