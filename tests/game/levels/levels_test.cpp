// The level sets, the hints and the story as the built game reads them: every level of every set
// loads with a hero and something to clear, the story's places add up to the sets, and a walk
// through the easy set shows every story page (the ending included) on its way to the scores.
// The walk writes review pictures of the story pages and of each place's first level under the
// test output directory (review/levels/); they are for looking at, not compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/actors/c_hero.h"
#include "game/actors/c_levelstatus.h"
#include "game/config/c_config.h"
#include "game/flow/c_current.h"
#include "game/flow/c_game.h"
#include "game/flow/game_fixture.h"
#include "game/world/c_level.h"
#include "tessel/base/a_picturedecoder.h"
#include "tessel/graphics/a_graphserver.h"
#include "tessel/graphics/a_image.h"
#include "tessel/input/a_keys.h"
#include "tessel/shell/a_random.h"

namespace {

int levelsInStory() {
  int total = 0;
  for (const StoryLocation& loc : CConfig::Get()->GetStoryLocations()) total += loc.levelsNum;
  return total;
}

// The level numbers that open a place: 1, then one past each place's last level.
std::vector<int> placeStarts() {
  std::vector<int> starts;
  int first = 1;
  for (const StoryLocation& loc : CConfig::Get()->GetStoryLocations()) {
    starts.push_back(first);
    first += loc.levelsNum;
  }
  return starts;
}

class GameLevelSets : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    CurrentName().clear();
    CurrentProgress() = GameProgress{};
    CurrentSettings() = GameSettings{};
    CurrentSettings().fullscreen = 0;
    a_srand(11);
  }
};

TEST_F(GameLevelSets, EveryLevelOfEverySetLoadsWithAHeroAndSomethingToClear) {
  open();
  ASSERT_NE(CConfig::Get(), nullptr);
  const char* sets[] = {"easy", "medium", "hard"};
  for (int difficulty = 0; difficulty < 3; ++difficulty) {
    CConfig::Get()->Load(difficulty);
    const int count = levelsInStory();
    ASSERT_GE(count, 20) << "the story's places hold the levels of a set";
    for (int n = 1; n <= count; ++n) {
      SCOPED_TRACE(std::string(sets[difficulty]) + " level " + std::to_string(n));
      CLevel* level = CLevel::Create(n, difficulty);
      ASSERT_NE(level, nullptr);
      EXPECT_NE(level->GetHero(), nullptr);
      EXPECT_GT(level->GetStatus()->Type(Bonus_Pellet).placed, 50);
      // One treasure of the place per level: the status panel counts them per place.
      EXPECT_EQ(level->GetStatus()->Type(Bonus_Story).placed, 1);
      delete level;
    }
    // The set ends where the story's places end, so the ending pages come after its last level.
    CLevel* past = CLevel::Create(count + 1, difficulty);
    EXPECT_EQ(past, nullptr) << sets[difficulty] << " has more levels than story.ini's places";
    delete past;
  }
}

TEST_F(GameLevelSets, StoryPagesHavePicturesAndTextsAndOpenEveryPlace) {
  open();
  ASSERT_NE(CConfig::Get(), nullptr);
  const std::vector<StoryPage>& pages = CConfig::Get()->GetStoryPages();
  std::set<int> levels;
  for (const StoryPage& page : pages) {
    SCOPED_TRACE(page.picture);
    levels.insert(page.level);
    const std::string path = std::string(KORVANE_GAME_DATA_DIR) + "/images/Story/" + page.picture;
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    aImage picture(("gamedata:images/Story/" + page.picture).c_str(), 23, 21);
    EXPECT_FALSE(picture.isEmpty());
    EXPECT_LE(picture.height(), 380) << "the page's lines start below the picture";
    EXPECT_GE(page.lines.size(), 2u);
    EXPECT_LE(page.lines.size(), 3u);
    for (const std::string& line : page.lines) EXPECT_FALSE(line.empty()) << "a line's locale text is missing";
  }
  for (int start : placeStarts()) EXPECT_TRUE(levels.count(start)) << "no page opens level " << start;
  EXPECT_TRUE(levels.count(levelsInStory() + 1)) << "no ending pages";
}

class GameLevelSetsReview : public GameLevelSets {
 protected:
  bool drawsPixels() const override { return true; }

  void shot(const std::string& name) {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(aGraphServer::getSingleton()->device().readPixels(pixels, width, height));
    const std::filesystem::path dir = std::filesystem::path(KORVANE_TEST_OUTPUT_DIR) / "review" / "levels";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(picture_writePng((dir / (name + ".png")).c_str(), pixels.data(), width, height));
  }

  // Pages through the story; returns how many pages showed.
  int readStory(int level) {
    int shown = 0;
    for (int i = 0; i < 600 && game().GetState() == Story; ++i) {
      if (topIs("StoryPlay")) {
        frames(4);
        shot("story_" + std::to_string(level) + "_" + std::to_string(++shown));
        click("Next");
      } else {
        frames(1);
      }
    }
    return shown;
  }

  void waitLevelStart() {
    for (int i = 0; i < 60 && !topIs("LevelStart"); ++i) frames(1);
  }
};

TEST_F(GameLevelSetsReview, AWalkThroughTheEasySetShowsEveryPageAndEndsAtTheScores) {
  open();
  ASSERT_TRUE(topIs("ProfileNew"));
  type("Juno");
  ASSERT_TRUE(click("Ok"));
  ASSERT_TRUE(click("New"));
  ASSERT_TRUE(click("Easy"));
  ASSERT_TRUE(click("Ok"));

  const int count = levelsInStory();
  const std::vector<int> starts = placeStarts();
  int pagesShown = 0;
  for (int n = 1; n <= count + 1; ++n) {
    SCOPED_TRACE(n);
    pagesShown += readStory(n);
    if (n > count) break;
    waitLevelStart();
    ASSERT_TRUE(topIs("LevelStart"));
    ASSERT_EQ(CurrentProgress().level, n);
    // A hint window, when the level has one, carries its text.
    if (aGUI* hint = game().GetHintWindow()) {
      bool text = false;
      for (std::uint16_t i = 0; i < hint->elementCount(); ++i) text = text || hint->element(i).text.size() > 40;
      EXPECT_TRUE(text) << "the hint of level " << n << " has no text";
    }
    ASSERT_TRUE(click("Start"));
    if (std::find(starts.begin(), starts.end(), n) != starts.end()) {
      CLevel* level = game().GetLevel();
      for (int i = 0; i < 300; ++i) {
        if (top() && top() == game().GetHintWindow()) {
          frames(20);
          shot("hint_" + std::to_string(n));
          click("Ok");
        }
        if (!top() && level->GetHero()->GetState() == CHero::Walking && i > 90) break;
        frames(1);
      }
      frames(30);
      shot("level_" + std::to_string(n));
    }
    chord(DIK_LCONTROL, DIK_Q);
  }
  EXPECT_EQ(pagesShown, static_cast<int>(CConfig::Get()->GetStoryPages().size()))
      << "every page of story.ini shows on the way, the ending too";
  for (int i = 0; i < 120 && game().GetState() != Menu; ++i) frames(1);
  EXPECT_EQ(game().GetState(), Menu) << "past the last level the game is complete";
  EXPECT_EQ(CurrentProgress().level, 0);
}

}  // namespace
