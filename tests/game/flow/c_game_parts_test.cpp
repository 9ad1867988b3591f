// Parts of the game flow that need no game data: the playlist, the loading bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/_tumbler.h"
#include "game/flow/c_current.h"
#include "game/flow/c_game.h"
#include "support/test_support.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/graphics/a_imagemanager.h"
#include "tessel/platform/null/a_nullplatform.h"
#include "tessel/shell/a_entry.h"

namespace {

// A home with only the files a test writes; the game's windows are then missing (logged).
class BareGame : public ::testing::Test {
 protected:
  // The home directory is process-wide, so the old one is kept for TearDown. The new one is set
  // before the file server maps its aliases onto "home:", and the file server exists before the
  // two managers that are given "gamedata:" paths. The playlist outlives CGame objects, so it is
  // forgotten here as well.
  void SetUp() override {
    m_oldHome = app_homeDir();
    std::filesystem::create_directories(m_dir.path() + "data/music");
    app_setHomeDir(m_dir.path().c_str());
    m_files = std::make_unique<aFileServer>();
    m_files->assign("gamedata", "home:data/");
    m_files->assign("userdata", "home:userdata/");
    m_sounds = std::make_unique<aSoundManager>("gamedata:sounds", "gamedata:sounds/properties.txt", "gamedata:sounds");
    m_images = std::make_unique<aImageManager>("gamedata:images", "gamedata:images/properties.txt", "gamedata:images");
    CGame::ForgetPlaylist();
  }
  // Undoes SetUp in reverse: the managers go while the file server still exists, and the old home
  // returns last.
  void TearDown() override {
    CGame::ForgetPlaylist();
    m_images.reset();
    m_sounds.reset();
    m_files.reset();
    app_setHomeDir(m_oldHome.c_str());
  }
  void playlist(const std::string& text) { test::writeFile(m_dir.path() + "data/music/playlist.txt", text); }

  aNullPlatform m_platform;
  // Built from m_platform.parts(), so it must stay declared after m_platform; reverse destruction
  // then removes it first.
  aPlatformInstall m_install{m_platform.parts()};
  test::TempDir m_dir;
  std::string m_oldHome;
  test::LogCapture m_log;
  std::unique_ptr<aFileServer> m_files;
  std::unique_ptr<aSoundManager> m_sounds;
  std::unique_ptr<aImageManager> m_images;
};

// The position in the list belongs to no single CGame. With a, b and c the first game takes all
// three, and the second starts at a again and goes on to b.
TEST_F(BareGame, PlaylistGivesTracksInFileOrderAndWrapsAround) {
  const struct {
    const char* file;
    std::vector<std::string> tracks;
  } cases[] = {
      {"one.ogg\n", {"one.ogg", "one.ogg", "one.ogg"}},
      {"a.ogg\nb.ogg\nc.ogg\n", {"a.ogg", "b.ogg", "c.ogg", "a.ogg", "b.ogg"}},
  };
  for (const auto& c : cases) {
    // Drops the previous row's list and position, so this row starts at the first track of its own
    // file.
    CGame::ForgetPlaylist();
    playlist(c.file);
    std::vector<std::string> got;
    {
      // The inner scope destroys this game before the next one is made, so the position can't be
      // carried by a living object.
      CGame game;
      for (std::size_t i = 0; i < 3; ++i) {
        game.NextTrack();
        got.push_back(game.GetGameTrack());
        EXPECT_NE(game.GetGameMusic(), nullptr);
      }
    }
    // A new game object (a return to the menus) goes on where the list stood.
    CGame again;
    // Starts at 3 because the first game took three tracks; the one-track row has nothing left to
    // ask for here.
    for (std::size_t i = 3; i < c.tracks.size(); ++i) {
      again.NextTrack();
      got.push_back(again.GetGameTrack());
    }
    std::vector<std::string> expected(c.tracks.begin(), c.tracks.end());
    if (expected.size() < 3) expected.resize(3, expected.back());
    EXPECT_EQ(got, expected) << c.file;
  }
}

// An empty text writes an empty file, while null leaves the playlist removed. Both must end with
// no music object and an empty track name.
TEST_F(BareGame, EmptyOrMissingPlaylistGivesNoGameMusic) {
  for (const char* file : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
    CGame::ForgetPlaylist();
    std::filesystem::remove(m_dir.path() + "data/music/playlist.txt");
    if (file) playlist(file);
    CGame game;
    game.NextTrack();
    // The second call checks that moving on from an empty list, where there is nothing to wrap
    // around to, is harmless too.
    game.NextTrack();
    EXPECT_EQ(game.GetGameMusic(), nullptr);
    EXPECT_TRUE(game.GetGameTrack().empty());
  }
}

// The step is counter * 8 / total in whole numbers: 13 of 100 gives 104 / 100 = 1, hence 0.22.
// Step 0 is empty, steps 1 to 6 give 0.10 + 0.12 * step, and step 7 already shows a full bar.
TEST(LoadingBar, EightCoarseStepsFullInTheLastEighth) {
  const struct {
    int counter, total;
    float fraction;
  } cases[] = {{0, 8, 0.0f},    {1, 8, 0.22f},  {2, 8, 0.34f},  {3, 8, 0.46f}, {4, 8, 0.58f},
               {5, 8, 0.70f},   {6, 8, 0.82f},  {7, 8, 1.0f},   {8, 8, 1.0f},  {1, 100, 0.0f},
               {13, 100, 0.22f}, {99, 100, 1.0f}, {100, 100, 1.0f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(loading_barFraction(c.counter, c.total), c.fraction) << c.counter << "/" << c.total;
}

// Ten calls against a total of 3 stop at 3. A total of 0 must then bring the count down to 0 and
// hold it there.
TEST(LoadingBar, CounterNeverPassesTheTotal) {
  loading_forgetImages();
  loading_setTotal(3);
  for (int i = 0; i < 10; ++i) drawLoadingScreen(0);  // no graphics server: counts only
  EXPECT_EQ(loading_counter(), 3);
  loading_setTotal(0);
  drawLoadingScreen(0);
  EXPECT_EQ(loading_counter(), 0);
}

// Both limits belong to the lower side: exactly 0.02 passes unchanged, and exactly 1.0 is still
// capped to 0.02. Just above 1.0 the frame counts as a stall and gives 0.
TEST(CGameFrameTime, StallsCountNothingAndLongFramesAreCapped) {
  const struct {
    float dt, expected;
  } cases[] = {{0.0f, 0.0f}, {0.016f, 0.016f}, {0.02f, 0.02f}, {0.0201f, 0.02f},
               {1.0f, 0.02f}, {1.0001f, 0.0f}, {5.0f, 0.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(CGame::ClampFrameTime(c.dt), c.expected) << c.dt;
}

}  // namespace
