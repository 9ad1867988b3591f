// The whole game on the null platform: menus, profiles, a new game, play, the global keys and the
// files that outlive a run.
#include "game/flow/c_game.h"

#include <gtest/gtest.h>

#include "game/actors/c_bonus.h"
#include "game/config/c_config.h"

#include "game/actors/c_hero.h"
#include "game/actors/c_levelstatus.h"
#include "game/flow/c_current.h"
#include "game/flow/c_highscores.h"
#include "game/flow/c_profilemanager.h"
#include "game/world/c_level.h"
#include "tessel/audio/a_music.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/gui/a_gui.h"
#include "tessel/input/a_keys.h"
#include "game_fixture.h"

namespace {

// Plays the real game through scripted keys and clicks and checks which window is on top, the game
// state and the current name, progress and settings. A test calls open() first, then normally
// createProfile(), startNewGame() and play(), each of which starts from the screen the one before
// it left. The current name, progress and settings are globals that live longer than a
// CGameDriver, so they are reset for every test and wiped by hand in the restart test. An ASSERT
// inside a helper ends only that helper, so the test goes on after it.
class GameFlow : public test::GameFixture {
 protected:
  // The base comes first, as it installs the platform and makes the home directory. The globals
  // are cleared here and not in open(), so a test can set progress of its own before the game
  // starts.
  void SetUp() override {
    GameFixture::SetUp();
    CurrentName().clear();
    CurrentProgress() = GameProgress{};
    CurrentSettings() = GameSettings{};
  }

  // First start: the name entry, a new profile, the main menu.
  void createProfile(const char* name) {
    // This window is on top only while the home directory holds no profile, so the helper fits the
    // first start alone.
    ASSERT_TRUE(topIs("ProfileNew"));
    type(name);
    ASSERT_TRUE(click("Ok"));
    ASSERT_TRUE(top() == game().GetMainMenu()) << "after the first profile the main menu opens";
  }

  // From the main menu to the level-start window of a new game at a difficulty.
  void startNewGame(const char* difficulty) {
    ASSERT_TRUE(click("New"));
    ASSERT_TRUE(topIs("NewGame"));
    ASSERT_TRUE(click(difficulty));
    ASSERT_TRUE(topIs("Help")) << "a new game shows the help first";
    ASSERT_TRUE(click("Ok"));
    skipStory();
    // The state has already changed at this point, but the window is looked for only after one
    // more frame.
    ASSERT_EQ(game().GetState(), LevelStart);
    frames(1);
    ASSERT_TRUE(topIs("LevelStart"));
  }

  // click() runs three frames (pointer moved, button down, button up), so the new state can be
  // read straight after it.
  void play() {
    ASSERT_TRUE(click("Start"));
    ASSERT_EQ(game().GetState(), Playing);
  }
};

TEST_F(GameFlow, FirstStartAsksForANameThatCannotBeCancelled) {
  open();
  EXPECT_EQ(game().GetState(), Menu);
  ASSERT_TRUE(topIs("ProfileNew"));
  // The result of click() says only that the button was found and pressed. Whether the game
  // accepted the press shows in the window that is on top afterwards.
  click("Cancel");
  EXPECT_TRUE(topIs("ProfileNew")) << "the first profile cannot be cancelled";
  click("Ok");
  EXPECT_TRUE(topIs("ProfileNew")) << "an empty name is refused";
  createProfile("Mira");
  EXPECT_EQ(CurrentName(), "Mira");
  // The main menu is one of two windows, chosen by the progress. A fresh profile gets "MainNew",
  // and progress at level 2 gets "MainContinue".
  aGUI* menu = game().GetMainMenu();
  EXPECT_EQ(menu, window("MainNew"));
  EXPECT_EQ(menu->element(menu->findElement("Name")).text, "Mira");

  // A second profile with the same name is refused; Cancel now works.
  ASSERT_TRUE(click("Change"));
  ASSERT_TRUE(topIs("Profiles"));
  ASSERT_TRUE(click("New"));
  type("Mira");
  click("Ok");
  EXPECT_TRUE(topIs("ProfileNew"));
  click("Cancel");
  EXPECT_TRUE(topIs("Profiles"));
}

TEST_F(GameFlow, NewGameStartsAtLevelOneWithThreeLives) {
  open();
  createProfile("Tove");
  CurrentProgress().score = 999;  // left from an earlier game
  // All three rounds run in one game, so each has to end in the main menu, where startNewGame()
  // finds its "New" button.
  for (const char* difficulty : {"Easy", "Medium", "Hard"}) {
    SCOPED_TRACE(difficulty);
    startNewGame(difficulty);
    const GameProgress& p = CurrentProgress();
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.lives, 3);
    EXPECT_EQ(p.score, 0);
    EXPECT_EQ(p.letterMask, 0);
    // The first letters differ, so they are enough to tell the names apart: E gives 0, M gives 1
    // and H gives 2.
    EXPECT_EQ(p.difficulty, difficulty[0] == 'E' ? 0 : difficulty[0] == 'M' ? 1 : 2);
    ASSERT_NE(game().GetLevel(), nullptr);
    // The level has a status with its own lives count, which must agree with the progress when the
    // level is made.
    EXPECT_EQ(game().GetLevel()->GetStatus()->lives, 3);
    // Back to the menus through the in-game menu.
    play();
    tap(DIK_ESCAPE);
    ASSERT_TRUE(topIs("Ingame"));
    click("Menu");
    ASSERT_TRUE(topIs("Question"));
    click("Yes");
    frames(2);
    ASSERT_EQ(game().GetState(), Menu);
  }
  // Leaving keeps the progress: level 1 still has no Continue.
  EXPECT_EQ(game().GetMainMenu(), window("MainNew"));
}

TEST_F(GameFlow, EscapeOpensAndClosesTheInGameMenu) {
  open();
  createProfile("Esc");
  startNewGame("Easy");
  play();
  frames(5);
  // A hint may have opened during the five frames and would stay on top. The first test of top()
  // matters, because a null top would otherwise equal a null hint window.
  if (top() && top() == game().GetHintWindow()) click("Ok");
  ASSERT_EQ(top(), nullptr);
  tap(DIK_ESCAPE);
  EXPECT_TRUE(topIs("Ingame"));
  tap(DIK_ESCAPE);
  EXPECT_FALSE(topIs("Ingame"));
  EXPECT_EQ(game().GetState(), Playing);
  // The in-game menu's own buttons: Help and back, then Continue.
  tap(DIK_ESCAPE);
  ASSERT_TRUE(click("Help"));
  ASSERT_TRUE(topIs("Help"));
  ASSERT_TRUE(click("Ok"));
  ASSERT_TRUE(topIs("Ingame"));
  ASSERT_TRUE(click("Continue"));
  EXPECT_FALSE(topIs("Ingame"));
}

TEST_F(GameFlow, ContinueKeepsLivesAndScoreAndShowsNoHelp) {
  // Set before open() because there is no save file to read them from. Creating the profile must
  // leave them in place, and level 2 is what brings up the menu with Continue.
  CurrentProgress().level = 2;
  CurrentProgress().lives = 2;
  CurrentProgress().score = 4200;
  CurrentProgress().difficulty = 1;
  open();
  createProfile("Cont");
  ASSERT_EQ(game().GetMainMenu(), window("MainContinue"));
  ASSERT_TRUE(click("Continue"));
  EXPECT_FALSE(topIs("Help")) << "only a new game shows the help first";
  skipStory();
  frames(2);
  ASSERT_TRUE(topIs("LevelStart"));
  EXPECT_EQ(game().GetLevel()->GetLevelNumber(), 2);
  EXPECT_EQ(CurrentProgress().lives, 2);
  EXPECT_EQ(CurrentProgress().score, 4200);
  // The score has to reach the level's own status as well as stay in the progress.
  EXPECT_EQ(game().GetLevel()->GetStatus()->score, 4200);
}

TEST_F(GameFlow, LevelKeysMoveBetweenLevels) {
  open();
  createProfile("Keys");
  startNewGame("Easy");
  play();
  // Ctrl+A goes one level back and Ctrl+Q one level on. There is nothing before level 1, so
  // neither the level nor the state may change.
  chord(DIK_LCONTROL, DIK_A);  // level 1: nothing
  EXPECT_EQ(CurrentProgress().level, 1);
  EXPECT_EQ(game().GetState(), Playing);
  chord(DIK_LCONTROL, DIK_Q);
  EXPECT_EQ(CurrentProgress().level, 2);
  skipStory();
  frames(2);
  EXPECT_TRUE(topIs("LevelStart"));
  EXPECT_EQ(game().GetLevel()->GetLevelNumber(), 2);
  play();
  // The right Ctrl key is used here, so both Ctrl keys are covered.
  chord(DIK_RCONTROL, DIK_A);
  EXPECT_EQ(CurrentProgress().level, 1);
  skipStory();
  frames(2);
  EXPECT_EQ(game().GetLevel()->GetLevelNumber(), 1);
  play();
  chord(DIK_LCONTROL, DIK_R);
  frames(2);
  EXPECT_TRUE(topIs("LevelStart")) << "Ctrl+R prepares the same level again";
  EXPECT_EQ(CurrentProgress().level, 1);
  // The level is asked for again after the restart instead of using a pointer from before it.
  ASSERT_NE(game().GetLevel(), nullptr);
  EXPECT_EQ(game().GetLevel()->GetLevelNumber(), 1);
}

TEST_F(GameFlow, OptionsCancelRestoresTheVolumesAfterTheSlidersMoved) {
  open();
  createProfile("Opt");
  // This has to be a copy, since the sliders write to CurrentSettings() while the window is open.
  const GameSettings before = CurrentSettings();
  ASSERT_TRUE(click("Options"));
  ASSERT_TRUE(topIs("Options"));
  frames(1);
  aGUI* options = top();
  // The slider is set directly, without the mouse. The frame that follows lets the window pass the
  // values on to the settings, the sound manager and the menu music.
  options->setSliderValue(options->findControl("Sound"), 0.1f);
  options->setSliderValue(options->findControl("Music"), 0.9f);
  frames(1);
  EXPECT_FLOAT_EQ(CurrentSettings().soundVolume, 0.1f) << "volumes follow the sliders at once";
  EXPECT_FLOAT_EQ(CurrentSettings().musicVolume, 0.9f);
  EXPECT_FLOAT_EQ(aSoundManager::getSingleton()->getVolume(), 0.1f);
  EXPECT_FLOAT_EQ(game().GetMenuMusic()->getVolume(), 0.9f);
  ASSERT_TRUE(click("Cancel"));
  // The whole record is compared, so Cancel may not leave any other setting changed either.
  EXPECT_TRUE(CurrentSettings() == before);
  EXPECT_FLOAT_EQ(aSoundManager::getSingleton()->getVolume(), before.soundVolume);
  EXPECT_FLOAT_EQ(game().GetMenuMusic()->getVolume(), before.musicVolume);
  EXPECT_EQ(top(), game().GetMainMenu());
}

TEST_F(GameFlow, AltEnterSwitchesOncePerPressAndF12IsTheElseBranch) {
  open();
  createProfile("Alt");
  const bool fullscreen = CurrentSettings().fullscreen != 0;
  m_platform.input.setKey(DIK_LMENU, true);
  m_platform.input.setKey(DIK_RETURN, true);
  frames(5);  // both held: one switch
  EXPECT_EQ(CurrentSettings().fullscreen != 0, !fullscreen);
  // Only Enter is released and Alt stays down, so a second press of Enter is enough to switch
  // back.
  m_platform.input.setKey(DIK_RETURN, false);
  frames(1);
  m_platform.input.setKey(DIK_RETURN, true);
  frames(1);
  EXPECT_EQ(CurrentSettings().fullscreen != 0, fullscreen) << "a new press switches again";
  m_platform.input.setKey(DIK_RETURN, false);
  // Alt has to be up for a whole frame before Enter goes down again, or the press would still
  // count as Alt+Enter.
  m_platform.input.setKey(DIK_LMENU, false);
  frames(1);
  m_platform.input.setKey(DIK_RETURN, true);
  frames(1);
  m_platform.input.setKey(DIK_RETURN, false);
  EXPECT_EQ(CurrentSettings().fullscreen != 0, fullscreen) << "Enter alone does not switch";

  // Alt+Enter and F12 in one frame: only the switch.
  frames(1);
  // Counts the recorded render calls that begin with "screenshot ". Searching backwards from
  // position 0 can match only at the start of the text, and each match adds 1.
  const auto shots = [this] {
    int n = 0;
    for (const std::string& call : m_platform.render.calls) n += call.rfind("screenshot ", 0) == 0;
    return n;
  };
  // The right Alt key this time. All three keys go down before the same frame, so the game has to
  // choose between the switch and the screenshot.
  m_platform.input.setKey(DIK_RMENU, true);
  m_platform.input.setKey(DIK_RETURN, true);
  m_platform.input.setKey(DIK_F12, true);
  frames(1);
  m_platform.input.setKey(DIK_RMENU, false);
  m_platform.input.setKey(DIK_RETURN, false);
  m_platform.input.setKey(DIK_F12, false);
  // F12 is seen as released for one frame, so the tap below is a new press.
  frames(1);
  EXPECT_EQ(CurrentSettings().fullscreen != 0, !fullscreen);
  EXPECT_EQ(shots(), 0);
  // F12 alone takes a picture, which shows that the count of 0 above came from the switch and not
  // from a key that does nothing.
  tap(DIK_F12);
  EXPECT_EQ(shots(), 1);
}

TEST_F(GameFlow, ProfilesSettingsAndScoresSurviveARestart) {
  open();
  createProfile("Ada");
  startNewGame("Medium");
  play();
  // Changed in the running game without the Options window, so it has to be written out by the
  // time close() returns. The default is 0.4, so 0.25 can't come from there.
  CurrentSettings().musicVolume = 0.25f;
  tap(DIK_ESCAPE);
  click("Menu");
  click("Yes");
  frames(3);
  // Only the driver is destroyed. The home directory belongs to the fixture, so the second open()
  // finds the files the first run wrote.
  close();

  // With the globals back at their defaults, the values checked below can come only from the
  // files. Difficulty 1 and 3 lives both differ from the zeros of an empty progress.
  CurrentName().clear();
  CurrentProgress() = GameProgress{};
  CurrentSettings() = GameSettings{};
  open();
  EXPECT_EQ(CurrentName(), "Ada");
  EXPECT_EQ(CurrentProgress().difficulty, 1);
  EXPECT_EQ(CurrentProgress().lives, 3);
  EXPECT_FLOAT_EQ(CurrentSettings().musicVolume, 0.25f);
  EXPECT_FALSE(game().GetProfiles().IsEmpty());
  EXPECT_TRUE(game().GetProfiles().Find("Ada"));
  EXPECT_TRUE(top() == game().GetMainMenu());
  EXPECT_EQ(game().GetHighScores().GetEntries().size(), 13u);
}

TEST_F(GameFlow, LastLifeLostEntersTheHighScoreAndMenusOpenOnTheScores) {
  open();
  createProfile("Zed");
  startNewGame("Easy");
  play();
  // life is the count before the hero dies. Lives 3 and 2 end in "LifeLosed" and leave 2 and 1,
  // while the last one ends in "GameOver" and leaves 0.
  for (int life = 3; life >= 1; --life) {
    SCOPED_TRACE(life);
    CLevel* level = game().GetLevel();
    ASSERT_NE(level, nullptr);
    // The score goes into the level's status, and the game has to carry it from there to the
    // high-score entry checked below.
    level->GetStatus()->score = 12345;
    ASSERT_TRUE(killHeroUntil(life > 1 ? "LifeLosed" : "GameOver"));
    EXPECT_EQ(CurrentProgress().lives, life - 1);
    click("Continue");
  }
  frames(3);
  EXPECT_EQ(game().GetState(), Menu);
  EXPECT_TRUE(topIs("Score")) << "the menus open on the score screen";
  EXPECT_GE(game().GetLastRank(), 0);
  const auto& entries = game().GetHighScores().GetEntries();
  // The cast turns a rank of -1 into a huge number, so this assertion also stops the test before a
  // negative rank is used as an index.
  ASSERT_LT(static_cast<std::size_t>(game().GetLastRank()), entries.size());
  EXPECT_EQ(entries[game().GetLastRank()].name, "Zed");
  EXPECT_EQ(entries[game().GetLastRank()].score, 12345);
  click("Ok");
  EXPECT_TRUE(top() == game().GetMainMenu());
}

TEST_F(GameFlow, LevelCompleteCountsUpAfterTheJingleOneLinePerFrame) {
  open();
  createProfile("Quick");
  startNewGame("Easy");
  play();
  CLevelStatus* status = game().GetLevel()->GetStatus();
  // Everything eaten at once: the hero leaves and the level is complete.
  ASSERT_TRUE(completeLevel());
  aGUI* w = top();
  // An element with visibility 0 is hidden. The lines count as shown at any other value, the
  // button only at 2.
  const auto visible = [w](const char* name) { return w->element(w->findElement(name)).visibility; };
  for (const char* line : {"FruitScore", "EnemyScore", "ClearScore", "ContButton", "ContText"})
    EXPECT_EQ(visible(line), 0) << line;

  // Taken right after the level is completed, while the jingle is still the last sound started.
  // The 30 frames below are half a second in which the count-up must wait for it.
  const aAudioHandle jingle = m_platform.audio.lastHandle();
  frames(30);
  EXPECT_FLOAT_EQ(game().GetCountUpTimer(), 0.0f) << "nothing moves while the jingle plays";
  EXPECT_EQ(visible("FruitScore"), 0);
  m_platform.audio.finish(jingle);

  const int scoreBefore = status->score;
  int revealed = 0;
  // At most 120 frames, or two seconds, so a count-up that stalls fails at the assertion below
  // instead of looping for ever.
  for (int i = 0; i < 120 && visible("ContButton") != 2; ++i) {
    int before = 0, after = 0;
    for (const char* line : {"FruitScore", "EnemyScore", "ClearScore"}) before += visible(line) != 0;
    const bool contBefore = visible("ContButton") == 2;
    frames(1);
    for (const char* line : {"FruitScore", "EnemyScore", "ClearScore"}) after += visible(line) != 0;
    const bool contAfter = visible("ContButton") == 2;
    // The button counts as one more line. Going from 1 to 2 lines gives 1 and passes, but a line
    // and the button in the same frame give 2 and fail.
    EXPECT_LE(after - before + (contAfter && !contBefore), 1) << "at most one line per frame";
    revealed = after;
  }
  ASSERT_EQ(visible("ContButton"), 2);
  // "ClearScore" appears only when everything was collected. The timer bounds fit 0.3 seconds a
  // line: 3 lines make 0.9 and 2 make 0.6.
  EXPECT_EQ(revealed, status->AllCollected() ? 3 : 2);
  EXPECT_GE(game().GetCountUpTimer(), status->AllCollected() ? 0.9f : 0.6f);
  EXPECT_EQ(w->element(w->findElement("FruitScore")).text, "+0") << "no fruit collected: no fruit bonus";
  EXPECT_GE(status->score, scoreBefore);

  // Copied before the click, because the button leads to another level with its own status.
  const int score = status->score;
  ASSERT_TRUE(click("ContButton"));
  EXPECT_EQ(CurrentProgress().level, 2);
  EXPECT_EQ(CurrentProgress().score, score);
  skipStory();
  frames(2);
  EXPECT_TRUE(topIs("LevelStart"));
  EXPECT_EQ(game().GetLevel()->GetStatus()->score, score) << "the score goes on into the next level";
}

TEST_F(GameFlow, StoryPagesWithNextAndSkip) {
  open();
  createProfile("Tale");
  int pages = 0;
  // Counted from the configuration, so the expected number follows the data. Two pages are the
  // least that can tell Next, which shows them all, from Skip, which shows one.
  for (const StoryPage& page : CConfig::Get()->GetStoryPages()) pages += page.level == 1;
  ASSERT_GE(pages, 2) << "the first level opens the story";

  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "Skip" : "Next");
    ASSERT_TRUE(click("New"));
    ASSERT_TRUE(click("Easy"));
    ASSERT_TRUE(click("Ok"));
    ASSERT_EQ(game().GetState(), Story);
    int shown = 0;
    // Each pass runs one frame or clicks one page. The limit of 600 keeps a story that never ends
    // from hanging the test.
    for (int i = 0; i < 600 && game().GetState() == Story; ++i) {
      if (!topIs("StoryPlay")) {
        frames(1);
        continue;
      }
      EXPECT_FLOAT_EQ(game().GetStoryFade(), 1.0f) << "the window opens once the page has faded in";
      EXPECT_EQ(game().GetStoryPage(), shown) << "pages in file order";
      ++shown;
      ASSERT_TRUE(click(skip ? "Skip" : "Next"));
    }
    EXPECT_EQ(shown, skip ? 1 : pages);
    frames(2);
    EXPECT_TRUE(topIs("LevelStart"));
    // Back to the menus for the second round.
    ASSERT_TRUE(click("Start"));
    tap(DIK_ESCAPE);
    ASSERT_TRUE(click("Menu"));
    ASSERT_TRUE(click("Yes"));
    frames(3);
    ASSERT_EQ(game().GetState(), Menu);
  }
}

TEST_F(GameFlow, ExitAsksAndYesEndsTheLoop) {
  open();
  createProfile("Bye");
  ASSERT_TRUE(click("Exit"));
  ASSERT_TRUE(topIs("Question"));
  click("No");
  EXPECT_TRUE(top() == game().GetMainMenu());
  click("Exit");
  aGUI* q = top();
  const GuiElement& yes = q->element(q->findElement("Yes"));
  // The click is made by hand because click() runs its frames without passing on their result, and
  // the test needs the frame that ends the loop. The pointer goes to the middle of the button: a
  // window at 100 with a button at 20 that is 60 wide gives 150.
  m_platform.input.pointerX = q->rect().x + yes.rect.x + yes.rect.width / 2;
  m_platform.input.pointerY = q->rect().y + yes.rect.y + yes.rect.height / 2;
  frames(1);
  m_platform.input.mouse.buttons[0] = 0x80;
  frames(1);
  m_platform.input.mouse.buttons[0] = 0;
  // frames() returns false as soon as a step reports the end.
  EXPECT_FALSE(frames(1)) << "the loop ends";
  EXPECT_TRUE(m_driver->Ended());
}

}  // namespace
