// Every screen of the game as a picture: the real data drawn by the software renderer, reached
// through the game flow with scripted input on a virtual clock and a fixed seed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/actors/c_bonus.h"
#include "game/actors/c_hero.h"
#include "game/actors/c_levelstatus.h"
#include "game/config/c_config.h"
#include "game/flow/c_current.h"
#include "game/flow/c_game.h"
#include "game/world/c_level.h"
#include "game_fixture.h"
#include "support/image_compare.h"
#include "tessel/graphics/a_graphserver.h"
#include "tessel/input/a_keys.h"
#include "tessel/shell/a_random.h"

namespace {

class GameScreens : public test::GameFixture {
 protected:
  // matches() reads the back buffer, so these tests need a device that really draws.
  bool drawsPixels() const override { return true; }

  // Name, progress and settings are globals shared by the tests. The empty name makes the flow ask
  // for a profile first, which firstProfile() relies on. The seed is set after the base set-up, so
  // random numbers drawn there can't shift the sequence behind the pictures.
  void SetUp() override {
    GameFixture::SetUp();
    CurrentName().clear();
    CurrentProgress() = GameProgress{};
    CurrentSettings() = GameSettings{};
    CurrentSettings().fullscreen = 0;
    a_srand(7);
  }

  ::testing::AssertionResult matches(const std::string& name) {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    // The device fills in the width and height as well, so the comparison uses the size really
    // drawn.
    if (!aGraphServer::getSingleton()->device().readPixels(pixels, width, height))
      return ::testing::AssertionFailure() << "no back buffer";
    test::ImageCompareOptions options;
    options.tolerance = 3;
    return test::compareWithReference(pixels, width, height, "game/screens/" + name + ".png", options);
  }

  // Needs the name window on top, as it is after open() with an empty name. A failed ASSERT leaves
  // only this helper; the calling test carries on.
  void firstProfile() {
    ASSERT_TRUE(topIs("ProfileNew"));
    type("Juno");
    ASSERT_TRUE(click("Ok"));
  }

  // Starts from the main menu with a profile chosen and ends with the level loaded but waiting for
  // Start.
  void toLevelStart(const char* difficulty) {
    ASSERT_TRUE(click("New"));
    ASSERT_TRUE(click(difficulty));
    ASSERT_TRUE(click("Ok"));
    skipStory();
    frames(2);
    ASSERT_TRUE(topIs("LevelStart"));
  }

  // Plays until the hero walks and the hint, if any, is closed.
  void playUntilWalking() {
    ASSERT_TRUE(click("Start"));
    CLevel* level = game().GetLevel();
    for (int i = 0; i < 300; ++i) {
      // A hint can open at any point of the wait, so it is looked for on each pass.
      if (top() && top() == game().GetHintWindow()) click("Ok");
      // The hero may walk before a hint appears, so at least 91 frames are played before the wait
      // can end. The loop stops at 300 frames in any case.
      if (!top() && level->GetHero()->GetState() == CHero::Walking && i > 90) break;
      frames(1);
    }
  }
};

TEST_F(GameScreens, LoadingScreen) {
  // The driver is opened directly and no frame is run afterwards, so the back buffer still holds
  // what loading drew last.
  m_driver = std::make_unique<CGameDriver>(m_home.path());
  ASSERT_TRUE(m_driver->Open()) << m_driver->Error();
  // The last frame the loading screen drew: the bar full.
  EXPECT_TRUE(matches("loading"));
}

TEST_F(GameScreens, MenusAndTheirWindows) {
  open();
  frames(2);
  EXPECT_TRUE(matches("profile_new_first"));
  firstProfile();
  frames(30);
  EXPECT_TRUE(matches("main_new"));

  // Each window is closed by its back button so that the next click finds the main menu again.
  // Change comes last with no back button, because the steps after the loop go on from the open
  // profile list.
  const struct {
    const char* button;
    const char* shot;
    const char* back;
  } windows[] = {
      {"Options", "options", "Cancel"}, {"Score", "score", "Ok"},   {"Help", "help", "Ok"},
      {"Exit", "question", "No"},       {"New", "new_game", "Back"}, {"Change", "profiles", nullptr},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.shot);
    ASSERT_TRUE(click(w.button));
    // A fixed number of frames puts the picture at the same moment of the virtual clock in every
    // run.
    frames(30);
    EXPECT_TRUE(matches(w.shot));
    if (w.back) {
      ASSERT_TRUE(click(w.back));
    }
    frames(10);
  }
  ASSERT_TRUE(topIs("Profiles"));
  ASSERT_TRUE(click("New"));
  type("Kai");
  frames(20);
  EXPECT_TRUE(matches("profile_new"));
  ASSERT_TRUE(click("Ok"));
  // The new profile has been accepted by now; answering No below closes the question without
  // deleting.
  ASSERT_TRUE(click("Delete"));
  frames(20);
  EXPECT_TRUE(matches("profile_delete"));
  ASSERT_TRUE(click("No"));
}

TEST_F(GameScreens, ContinueMenu) {
  // A game in progress: the menu offers Continue.
  CurrentProgress().level = 3;
  // Progress is set while no name is current, so the name window still comes first and the new
  // profile then meets a game in progress.
  CurrentProgress().lives = 2;
  open();
  firstProfile();
  frames(30);
  ASSERT_EQ(top(), window("MainContinue"));
  EXPECT_TRUE(matches("main_continue"));
}

TEST_F(GameScreens, PlayScreens) {
  open();
  firstProfile();
  toLevelStart("Easy");
  frames(20);
  EXPECT_TRUE(matches("level_start"));
  playUntilWalking();
  frames(60);
  EXPECT_TRUE(matches("level_playing"));
  tap(DIK_ESCAPE);
  frames(20);
  EXPECT_TRUE(matches("ingame_menu"));
  // The second Escape closes the menu again, so that play goes on and the hero can be killed.
  tap(DIK_ESCAPE);

  ASSERT_TRUE(killHeroUntil("LifeLosed"));
  frames(20);
  EXPECT_TRUE(matches("life_lost"));
  ASSERT_TRUE(click("Continue"));

  ASSERT_TRUE(completeLevel());
  // The count-up waits for the level-complete jingle. The sound started last is ended by hand
  // here, so the 90 frames that follow can show the count-up.
  m_platform.audio.finish(m_platform.audio.lastHandle());
  frames(90);
  EXPECT_TRUE(matches("level_complete"));
}

TEST_F(GameScreens, GameOver) {
  open();
  firstProfile();
  toLevelStart("Hard");
  playUntilWalking();
  CurrentProgress().lives = 1;
  // Lives are held both in the saved progress and in the running level's status, so both are set
  // to 1 to make the next death the last.
  game().GetLevel()->GetStatus()->lives = 1;
  ASSERT_TRUE(killHeroUntil("GameOver"));
  frames(20);
  EXPECT_TRUE(matches("game_over"));
}

TEST_F(GameScreens, StoryPage) {
  open();
  firstProfile();
  ASSERT_TRUE(click("New"));
  ASSERT_TRUE(click("Easy"));
  ASSERT_TRUE(click("Ok"));
  // Waits frame by frame instead of calling skipStory(), which would pass the page to be pictured.
  for (int i = 0; i < 200 && !topIs("StoryPlay"); ++i) frames(1);
  ASSERT_TRUE(topIs("StoryPlay"));
  frames(10);
  EXPECT_TRUE(matches("story"));
}

// The first level of every story location: each has its own tileset and background.
TEST_F(GameScreens, EveryTilesetInPlay) {
  open();
  firstProfile();
  toLevelStart("Easy");
  // Number of the current location's first level, advanced by each location's level count: a first
  // location of five levels would put the second at 6.
  int first = 1;
  for (const StoryLocation& location : CConfig::Get()->GetStoryLocations()) {
    SCOPED_TRACE(first);
    if (first > 1) {
      // The key chord moves on to the level after the current one, so progress is set one short of
      // the wanted level; for level 6 it is set to 5.
      CurrentProgress().level = first - 1;
      chord(DIK_LCONTROL, DIK_Q);
      skipStory();
      frames(2);
      ASSERT_TRUE(topIs("LevelStart"));
      ASSERT_EQ(game().GetLevel()->GetLevelNumber(), first);
    }
    playUntilWalking();
    frames(30);
    EXPECT_TRUE(matches("level_" + std::to_string(first)));
    first += location.levelsNum;
  }
  // After the loop first is one past the last level, so 16 stands for at least 15 levels in all.
  EXPECT_GE(first, 16) << "four locations at least";
}

}  // namespace
