// The screens and rules of play: one state machine over the game states and the window stack.
#include <cstdio>
#include <string>

#include "game/actors/c_hero.h"
#include "game/actors/c_levelstatus.h"
#include "game/config/c_config.h"
#include "game/flow/c_current.h"
#include "game/flow/c_game.h"
#include "game/flow/c_highscores.h"
#include "game/flow/c_profilemanager.h"
#include "game/config/c_textformat.h"
#include "game/world/c_level.h"
#include "tessel/audio/a_music.h"
#include "tessel/audio/a_sound.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/files/a_localeserver.h"
#include "tessel/graphics/a_imagemanager.h"
#include "tessel/graphics/a_particlesystem.h"
#include "tessel/gui/a_gui.h"
#include "tessel/gui/a_textinput.h"
#include "tessel/input/a_inputserver.h"
#include "tessel/input/a_keys.h"

namespace {

// Decides what each frame does with the player's input: moves between menus, story pages, level
// start and play, and carries score, lives and bonuses from one level to the next. Update asks the
// window stack for its top window and the activated element, then hands both to the handler of the
// current state. Handlers answer by changing the stack and the state. Lasting values live in the
// current player's progress; the level's status holds a working copy during play, written back
// when a level is completed or the hero is lost.
constexpr std::uint16_t kNothing = 0xFFFF;

// Restored by "Cancel" in the options window; first defaults, then the settings it opened with.
GameSettings& optionsBackup() {
  static GameSettings backup = [] {
    GameSettings s{};
    s.soundVolume = 0.8f;
    s.musicVolume = 0.4f;
    s.fullscreen = 1;
    s.cursor = 0;
    s.vsync = 0;
    return s;
  }();
  return backup;
}

// Without an input server every key reads as 0, not pressed.
int keyState(int key) {
  aInputServer* input = aInputServer::getSingleton();
  return input ? input->getKey(key) : 0;
}

bool keyDown(int key) {
  const int s = keyState(key);
  return s == 2 || s == 3;
}

void playSound(const char* name) {
  if (aSoundManager* sounds = aSoundManager::getSingleton())
    if (aSound* sound = sounds->find(name)) sound->play();
}

// A missing sound or sound manager counts as not playing, so waiting for a sound to end cannot
// hang.
bool soundPlaying(const char* name) {
  aSoundManager* sounds = aSoundManager::getSingleton();
  aSound* sound = sounds ? sounds->find(name) : nullptr;
  return sound && sound->isPlaying();
}

std::string localeFormat(const char* id, std::initializer_list<int> values) {
  aLocaleServer* locale = aLocaleServer::getSingleton();
  return FormatInts(locale ? locale->getString(id) : std::string(), values);
}

}  // namespace

// The window must still be on top of the stack. Several handlers may run in one Update with the
// same top and activated values, so once a handler has replaced or covered the window, the same
// press is not acted on again.
bool CGame::Activated(aGUI* window, std::uint16_t activated, const char* name) const {
  if (!window || activated == kNothing || window != m_stack.top()) return false;
  const std::uint16_t index = window->findElement(name);
  return index != kGuiNoIndex && index == activated;
}

void CGame::SetText(aGUI* window, const char* element, const std::string& text) {
  const std::uint16_t index = window->findElement(element);
  if (index < window->elementCount()) window->element(index).text = text;
}

// Visibility 0 also has a meaning for the rules: UpdateLevelComplete takes it as "not revealed
// yet".
void CGame::SetVisibility(aGUI* window, const char* element, std::uint8_t visibility) {
  const std::uint16_t index = window->findElement(element);
  if (index < window->elementCount()) window->element(index).visibility = visibility;
}

// The state tests run in sequence and not as alternatives. A handler that sets both m_state and
// m_nextState lets a state tested further down run in the same call, as from EnterMenu to Menu;
// one that sets m_nextState alone puts the change off to the next call.
bool CGame::Update(float dt) {
  m_state = m_nextState;
  const auto [top, activated] = m_stack.update(dt);

  // Handled ahead of the states because the options can be opened both from the main menu and
  // during play.
  if (top == w(W_Options)) UpdateOptions(top, activated);
  if (top == w(W_Score) && Activated(top, activated, "Ok")) {
    m_stack.remove(top);
    m_stack.push(m_mainMenu);
  }

  if (m_state == EnterMenu) UpdateEnterMenu();
  if (m_state == Menu && UpdateMenu(top, activated, dt)) return true;
  if (m_state == StartGame) UpdateStartGame(top, activated);
  if (m_state == Story) UpdateStory(top, activated, dt);
  if (m_state == LevelStart) UpdateLevelStart(top, activated, dt);
  if (m_state == Playing) UpdatePlaying(top, activated, dt);
  if (m_state == LeaveGame) {
    if (m_gameMusic) m_gameMusic->fadeOut(700);
    // LeaveGame lasts for a single Update; the level is drawn once more and the next call enters
    // the menus.
    m_nextState = EnterMenu;
  }
  return false;
}

void CGame::UpdateOptions(aGUI* top, std::uint16_t activated) {
  GameSettings& s = CurrentSettings();
  GameSettings& backup = optionsBackup();
  // The first call after the window opens saves the settings and sets the controls from them. This
  // has to come before the sliders are read, or their old positions would be taken for changes by
  // the player.
  if (!m_backupTaken) {
    backup = s;
    ShowSettings(backup);
    m_backupTaken = true;
  }
  // The sliders act at once so the player hears the change, while the check boxes wait for
  // "Apply". "Cancel" therefore has volumes to undo, which the backup does.
  const float sound = top->getSliderValue(top->findControl("Sound"));
  if (sound != s.soundVolume) {
    s.soundVolume = sound;
    ApplyVolumes(s);
  }
  const float music = top->getSliderValue(top->findControl("Music"));
  if (music != s.musicVolume) {
    s.musicVolume = music;
    ApplyVolumes(s);
  }
  if (Activated(top, activated, "Apply")) {
    s.fullscreen = top->isChecked(top->findControl("Fullscreen")) ? 1 : 0;
    s.vsync = top->isChecked(top->findControl("VSync")) ? 1 : 0;
    s.cursor = top->isChecked(top->findControl("Cursor")) ? 1 : 0;
  } else if (Activated(top, activated, "Cancel")) {
    s = backup;
  } else {
    // Neither button was pressed: the window stays open and the backup is kept.
    return;
  }
  ApplyVolumes(s);
  ApplyVideo(s);
  ApplyCursor(s);
  m_stack.remove(top);
  // Goes back to where the window was opened from: the main menu, or the in-game menu during play.
  m_stack.push(m_state == Menu ? m_mainMenu : w(W_Ingame));
  // Makes the next opening take a new backup.
  m_backupTaken = false;
}

void CGame::UpdateEnterMenu() {
  m_menuMusic->play(700);
  if (aInputServer* input = aInputServer::getSingleton()) input->resetMouse(true);
  m_stack.clear();
  ChooseMainMenu();
  // Without any profile the player must enter a name first; m_returnWindow then leads from the
  // name window to the main menu.
  if (m_profiles->IsEmpty()) {
    StartNameEntry();
    m_stack.push(w(W_ProfileNew));
    m_returnWindow = m_mainMenu;
  } else {
    SetText(m_mainMenu, "Name", CurrentName());
    m_stack.push(m_showScores ? w(W_Score) : m_mainMenu);
  }
  // The request to show the scores holds for one entry into the menus.
  m_showScores = false;
  m_state = m_nextState = Menu;
}

// Acts on the window that was on top when the frame began; returning true ends the program.
bool CGame::UpdateMenu(aGUI* top, std::uint16_t activated, float dt) {
  GameProgress& progress = CurrentProgress();
  if (top == m_mainMenu) {
    aGUI* profiles = w(W_Profiles);
    const std::uint16_t list = profiles->findControl("ProfilesList");
    if (Activated(top, activated, "Change")) {
      profiles->listSelectRow(list, profiles->listFindRow(list, CurrentName().c_str()));
      m_stack.remove(top);
      m_stack.push(profiles);
    } else if (top == w(W_MainContinue) && Activated(top, activated, "Continue")) {
      m_newGame = false;
      m_state = m_nextState = StartGame;
    } else if (Activated(top, activated, "New")) {
      m_stack.remove(top);
      m_stack.push(w(W_NewGame));
    } else if (Activated(top, activated, "Options")) {
      m_stack.remove(top);
      m_stack.push(w(W_Options));
    } else if (Activated(top, activated, "Score")) {
      m_stack.remove(top);
      m_stack.push(w(W_Score));
    } else if (Activated(top, activated, "Help")) {
      m_stack.remove(top);
      m_stack.push(w(W_Help));
    } else if (Activated(top, activated, "Exit")) {
      // The question goes on top without removing the main menu, so "No" only has to take it away
      // again.
      m_stack.push(w(W_Question));
    }
  } else if (top == w(W_Question)) {
    if (Activated(top, activated, "Yes")) return true;
    if (Activated(top, activated, "No")) m_stack.remove(top);
  } else if (top == w(W_Help)) {
    if (Activated(top, activated, "Ok")) {
      m_stack.remove(top);
      m_stack.push(m_mainMenu);
    }
  } else if (top == w(W_Profiles)) {
    const std::uint16_t list = top->findControl("ProfilesList");
    if (Activated(top, activated, "Select")) {
      // The order matters: the outgoing player's state is stored under the old name before the
      // name changes, and only then is the chosen player's record read over the live progress and
      // settings.
      m_profiles->SetData(CurrentName().c_str(), progress, CurrentSettings());
      CurrentName() = top->listGetRowText(list, top->listGetSelected(list));
      m_profiles->GetData(CurrentName().c_str(), progress, CurrentSettings());
      ChooseMainMenu();
      SetText(m_mainMenu, "Name", CurrentName());
      m_stack.remove(top);
      m_stack.push(m_mainMenu);
      // Settings belong to the profile, so changing the player can change video mode, volumes and
      // cursor.
      ApplyVideo(CurrentSettings());
      ApplyVolumes(CurrentSettings());
      ApplyCursor(CurrentSettings());
    } else if (Activated(top, activated, "Delete")) {
      aGUI* del = w(W_ProfileDel);
      // The profile list stays open beneath the question, so its selected row still tells which
      // profile to delete when "Yes" is pressed.
      SetText(del, "Name", top->listGetRowText(list, top->listGetSelected(list)));
      m_stack.push(del);
    } else if (Activated(top, activated, "New")) {
      StartNameEntry();
      m_stack.push(w(W_ProfileNew));
      // Null means the name window was opened from the profile list: the new profile is added and
      // selected there, but the current player does not change.
      m_returnWindow = nullptr;
    }
  } else if (top == w(W_ProfileDel)) {
    if (Activated(top, activated, "Yes")) {
      aGUI* profiles = w(W_Profiles);
      const std::uint16_t list = profiles->findControl("ProfilesList");
      const std::uint16_t row = profiles->listGetSelected(list);
      // The name is read from the row, so the profile has to be removed before the row is.
      m_profiles->Remove(profiles->listGetRowText(list, row).c_str());
      profiles->listRemoveRow(list, row);
      if (m_profiles->IsEmpty()) {
        StartNameEntry();
        m_stack.push(w(W_ProfileNew));
        m_returnWindow = nullptr;
      }
      // After the last profile was deleted the name window already lies above this one, which is
      // then taken out from beneath it.
      m_stack.remove(top);
    } else if (Activated(top, activated, "No")) {
      m_stack.remove(top);
    }
  } else if (top == w(W_ProfileNew)) {
    textInput_update(dt);
    if (Activated(top, activated, "Ok")) {
      const std::string name = textInput_getText();
      // An empty name or one already in use is ignored, and the window stays open for another try.
      if (!name.empty() && !m_profiles->Find(name.c_str())) {
        m_stack.remove(top);
        aGUI* profiles = w(W_Profiles);
        const std::uint16_t list = profiles->findControl("ProfilesList");
        profiles->listInsertRow(list, 0, name.c_str(), aGUI::findFont("Normal"), kProfileRowColour, false, true, 1.0f);
        profiles->listSelectRow(list, 0);
        m_profiles->Add(name.c_str());
        // A new profile starts with blank progress but takes over the settings now in force.
        m_profiles->SetData(name.c_str(), GameProgress{}, CurrentSettings());
        if (m_returnWindow) {
          CurrentName() = name;
          SetText(m_returnWindow, "Name", name);
          m_stack.push(m_returnWindow);
        }
      }
    } else if (Activated(top, activated, "Cancel") && !m_profiles->IsEmpty()) {
      // Reached only while a profile exists; otherwise "Cancel" does nothing and a name has to be
      // entered.
      m_stack.remove(top);
      if (m_returnWindow) m_stack.push(m_returnWindow);
    }
  } else if (top == w(W_NewGame)) {
    if (Activated(top, activated, "Back")) {
      m_stack.remove(top);
      m_stack.push(m_mainMenu);
    } else {
      static const char* const kDifficulties[3] = {"Easy", "Medium", "Hard"};
      // The index is the difficulty itself, so the order of the names matters: "Hard" stores 2.
      for (int d = 0; d < 3; ++d) {
        if (!Activated(top, activated, kDifficulties[d])) continue;
        // Zero lives tells UpdateStartGame to reset the score, the letters and the lives.
        progress.lives = 0;
        progress.level = 1;
        progress.difficulty = d;
        m_newGame = true;
        m_state = m_nextState = StartGame;
        break;
      }
    }
  }
  return false;
}

// A new game shows the help window first and stays in this state until its "Ok"; a continued game
// passes straight through in one call.
void CGame::UpdateStartGame(aGUI* top, std::uint16_t activated) {
  GameProgress& progress = CurrentProgress();
  if (m_newGame && top != w(W_Help)) {
    m_stack.clear();
    m_stack.push(w(W_Help));
    return;
  }
  if (m_newGame && !Activated(top, activated, "Ok")) return;
  m_stack.clear();
  // The config for the chosen difficulty is loaded before the story page is looked up, because
  // m_storyLines will point into a page of that config.
  if (CConfig* config = CConfig::Get()) config->Load(progress.difficulty);
  // Also true when continuing after a game over: the level is kept, but the score and letters
  // start from nothing with three lives.
  if (progress.lives == 0) {
    progress.letterMask = 0;
    progress.lives = 3;
    progress.score = 0;
  }
  m_storyPage = 0;
  m_lastRank = -1;
  if (LoadStoryPage(progress.level, 0))
    m_state = m_nextState = Story;
  else
    m_state = m_nextState = LevelStart;
}

// A page passes through three phases: fading in without a window, waiting with the story window on
// top, and fading out once that window is gone. At 2 * dt a fade takes half a second, which is 25
// frames of 20 ms.
void CGame::UpdateStory(aGUI* top, std::uint16_t activated, float dt) {
  aGUI* story = w(W_StoryPlay);
  if (m_storyFadingIn) {
    if (!m_menuMusic->isPlaying()) m_menuMusic->play(700);
    m_storyFade += 2 * dt;
    if (m_storyFade >= 1.0f) {
      story->setActiveElement(story->findElement("Next"));
      m_stack.push(story);
      m_storyFade = 1.0f;
      m_storyFadingIn = false;
    }
  } else if (top == story) {
    if (Activated(top, activated, "Next")) {
      m_stack.remove(story);
      // Removing the window is what starts the fade-out on the next call; the flag is remembered
      // until the fade has finished.
      m_storyAdvance = true;
    } else if (Activated(top, activated, "Skip")) {
      m_stack.remove(story);
      m_storyAdvance = false;
    }
  } else {
    m_storyFade -= 2 * dt;
    if (m_storyFade <= 0.0f) {
      m_storyFade = 0;
      if (m_storyAdvance) {
        ++m_storyPage;
        // A successful load turns fading in on again and sets the fade to zero, so the next page
        // runs through the same phases.
        if (LoadStoryPage(CurrentProgress().level, m_storyPage)) return;
      }
      m_state = m_nextState = LevelStart;
    }
  }
}

// The start window serves as the sign that the level is ready. While it is not on top,
// PrepareLevel builds the level and pushes it; later calls wait for "Start".
void CGame::UpdateLevelStart(aGUI* top, std::uint16_t activated, float dt) {
  if (top == w(W_LevelStart)) {
    if (m_level) m_level->Update(dt, false);
    if (Activated(top, activated, "Start")) {
      if (m_gameMusic) m_gameMusic->play(700);
      m_stack.remove(top);
      m_state = m_nextState = Playing;
    }
    return;
  }
  PrepareLevel();
}

void CGame::PrepareLevel() {
  GameProgress& progress = CurrentProgress();
  // The old level is kept up to this point, so that it could still be drawn and updated until its
  // replacement was due.
  delete m_level;
  m_level = CLevel::Create(progress.level, progress.difficulty);
  if (!m_level) {
    // Past the last level: the game is completed.
    m_lastRank = m_highScores->Add(CurrentName().c_str(), progress.score);
    m_showScores = true;
    // Level 0 marks the completed game, and makes ChooseMainMenu pick the menu without "Continue".
    progress.level = 0;
    // The EnterMenu test in Update has already been passed in this call, so the menus are entered
    // on the next one.
    m_state = m_nextState = EnterMenu;
    return;
  }
  m_menuMusic->fadeOut(700);
  NextTrack();

  aGUI* start = w(W_LevelStart);
  SetText(start, "Level", localeFormat("STR_LEVEL", {progress.level}));

  CConfig* config = CConfig::Get();
  const StoryLocation* location = nullptr;
  bool firstOfLocation = false;
  if (config) {
    // first is the number of the location's first level. With locations of 10 and 8 levels, level
    // 11 fails 11 < 11, first becomes 11, and 11 < 19 picks the second location as its opening
    // level.
    int first = 1;
    for (const StoryLocation& loc : config->GetStoryLocations()) {
      if (progress.level < first + loc.levelsNum) {
        location = &loc;
        firstOfLocation = progress.level == first;
        break;
      }
      first += loc.levelsNum;
    }
  }
  Rect16 storyIcon{};
  if (location) {
    // Story bonuses are counted per location, so the count starts again with the location's first
    // level.
    if (firstOfLocation) progress.storyBonusCount = 0;
    if (const BonusConfig* bonus = config->GetBonus(location->bonus.c_str())) storyIcon = bonus->staticRect;
    const std::uint16_t icon = start->findElement("Icon");
    if (icon < start->elementCount()) start->element(icon).pictureRect = location->iconRect;
    SetText(start, "Name", location->name);
  }

  char hintPath[64];
  std::snprintf(hintPath, sizeof hintPath, "gamedata:gui/Hint_%i.gui", progress.level);
  m_hint.reset();
  // Hints are optional: level 3 has one only if "Hint_3.gui" exists, otherwise m_hint stays null.
  if (file_exists(hintPath))
    m_hint = std::make_unique<aGUI>(hintPath, aImageManager::getSingleton(), aSoundManager::getSingleton());

  m_hintShown = false;
  m_level->Reset(true);

  CLevelStatus* status = m_level->GetStatus();
  // The shown values start out equal to the real ones, here and for the story bonuses and letters
  // below.
  status->lives = status->livesShown = progress.lives;
  status->score = progress.score;
  if (location) status->storyIconRect = storyIcon;
  status->storyCount = status->storyCountShown = progress.storyBonusCount;
  status->letters = status->lettersShown = progress.letterMask;

  m_stack.clear();
  m_stack.push(start);
  playSound("LevelStart");
}

// Expects progress.level to be the new level already. It sets m_nextState alone, so the rest of
// the current call still works on the old level.
void CGame::ToNextLevel() {
  m_storyPage = 0;
  m_nextState = LoadStoryPage(CurrentProgress().level, 0) ? Story : LevelStart;
}

// With Ctrl held, Q goes to the next level, A to the previous one but not below 1, and R restarts
// the level without its story. What was gained in the level is not written back to the progress. Q
// on the last level leads PrepareLevel to the end of the game.
void CGame::LevelKeys() {
  GameProgress& progress = CurrentProgress();
  if (!keyDown(DIK_LCONTROL) && !keyDown(DIK_RCONTROL)) return;
  if (keyState(DIK_Q) == 2) {
    if (m_gameMusic) m_gameMusic->stop();
    ++progress.level;
    ToNextLevel();
  } else if (keyState(DIK_A) == 2 && progress.level > 1) {
    if (m_gameMusic) m_gameMusic->stop();
    --progress.level;
    ToNextLevel();
  } else if (keyState(DIK_R) == 2) {
    if (m_gameMusic) m_gameMusic->stop();
    m_nextState = LevelStart;
  }
}

// The top window decides whether the level moves at all and who gets the input; with none of the
// known windows on top, the game itself is played.
void CGame::UpdatePlaying(aGUI* top, std::uint16_t activated, float dt) {
  GameProgress& progress = CurrentProgress();
  LevelKeys();
  if (!m_level) return;
  CLevelStatus* status = m_level->GetStatus();

  // Without a window top is null, and so is m_hint in a level without a hint. The first test keeps
  // these two nulls from matching, which would block play.
  if (top && top == m_hint.get()) {
    m_level->Update(dt, false);
    if (Activated(top, activated, "Ok")) m_stack.remove(top);
  } else if (top == w(W_Help)) {
    if (Activated(top, activated, "Ok")) {
      m_stack.remove(top);
      m_stack.push(w(W_Ingame));
    }
  } else if (top == w(W_Options)) {
    // The level stands still while the options are open.
  } else if (top == w(W_LifeLosed) || top == w(W_GameOver)) {
    m_level->Update(dt, true);
    if (Activated(top, activated, "Continue")) {
      m_stack.remove(top);
      // HeroLost has already taken the life off, so zero here means the game is over and the score
      // goes into the high scores; otherwise the same level is reset for another try.
      if (progress.lives == 0) {
        m_lastRank = m_highScores->Add(CurrentName().c_str(), progress.score);
        m_showScores = true;
        m_state = m_nextState = LeaveGame;
      } else {
        m_level->Reset(false);
      }
    }
  } else if (top == w(W_LevelComplete)) {
    UpdateLevelComplete(dt);
    m_level->Update(dt, true);
    if (Activated(top, activated, "ContButton")) {
      // Copied only now because the count-up adds its bonuses to status->score while this window
      // is open. It must be done before PrepareLevel, which deletes the status along with the
      // level and fills the new one from the progress.
      progress.score = status->score;
      progress.lives = status->lives;
      progress.storyBonusCount = status->storyCount;
      progress.letterMask = status->letters;
      ++progress.level;
      m_stack.remove(top);
      ToNextLevel();
    }
  } else if (top == w(W_Ingame)) {
    if (Activated(top, activated, "Continue") || keyState(DIK_ESCAPE) == 2) {
      m_stack.remove(top);
    } else if (Activated(top, activated, "Options")) {
      m_stack.remove(top);
      m_stack.push(w(W_Options));
    } else if (Activated(top, activated, "Help")) {
      m_stack.remove(top);
      m_stack.push(w(W_Help));
    } else if (Activated(top, activated, "Menu")) {
      // Laid over the in-game menu, which reappears after "No".
      m_stack.push(w(W_Question));
    }
  } else if (top == w(W_Question)) {
    if (Activated(top, activated, "Yes"))
      m_state = m_nextState = LeaveGame;
    else if (Activated(top, activated, "No"))
      m_stack.remove(top);
  } else {
    // The result tells how play stands: 0 goes on, 1 means the level is completed, 2 that the hero
    // was lost.
    const int result = m_level->Update(dt, true);
    if (result == 0) {
      aGUI* statusWindow = w(W_Status);
      // The status window is not on the stack, so it gets its update here, and its "Menu" button
      // works only while no other window is open.
      const std::uint16_t pressed = statusWindow->update(dt);
      const std::uint16_t menu = statusWindow->findElement("Menu");
      if ((menu != kGuiNoIndex && pressed == menu) || keyState(DIK_ESCAPE) == 2) {
        m_stack.push(w(W_Ingame));
      } else if (!m_hintShown) {
        CHero* hero = m_level->GetHero();
        if (hero && hero->GetState() == CHero::Walking) {
          if (m_hint) m_stack.push(m_hint.get());
          // Set even without a hint window, which ends the check for this level. Losing a life
          // does not clear it, so the hint comes once per prepared level.
          m_hintShown = true;
        }
      }
    } else if (result == 1) {
      LevelCompleted();
    } else if (result == 2) {
      HeroLost();
    }
  }
}

void CGame::LevelCompleted() {
  CLevelStatus* status = m_level->GetStatus();
  aGUI* complete = w(W_LevelComplete);
  const int t = static_cast<int>(status->GetLevelTime());
  // Whole seconds split into minutes and seconds: 125 gives 2 and 5.
  SetText(complete, "Time", localeFormat("STR_COMP_TIME", {t / 60, t % 60}));
  SetText(complete, "Fruit", localeFormat("STR_COMP_FRUIT", {status->GetFruitCollected(), status->GetFruitPlaced()}));
  SetText(complete, "Enemy", std::to_string(status->GetEnemiesKilled()));
  char total[32];
  std::snprintf(total, sizeof total, "+%i", status->score);
  SetText(complete, "TotalScore", total);
  // Hidden here so that UpdateLevelComplete can reveal them one after another; "TotalScore" stays
  // visible from the start with the score before bonuses.
  for (const char* name : {"FruitScore", "ClearScore", "EnemyScore", "ContButton", "ContText"})
    SetVisibility(complete, name, 0);
  SetVisibility(complete, "Clear", status->AllCollected() ? 1 : 0);
  if (m_gameMusic) m_gameMusic->fadeOut(300);
  m_stack.push(complete);
  playSound("LevelCompleted");
  if (m_scoreParticles) m_scoreParticles->reset();
  m_countUpTimer = 0;
}

void CGame::HeroLost() {
  GameProgress& progress = CurrentProgress();
  CLevelStatus* status = m_level->GetStatus();
  progress.score = status->score;
  // Taken from the status and not from the progress, so lives gained during the level count: three
  // lives in the status leave two in both records.
  progress.lives = status->lives - 1;
  progress.letterMask = status->letters;
  progress.storyBonusCount = status->storyCount;
  status->lives = status->livesShown = progress.lives;
  if (progress.lives == 0) {
    if (m_gameMusic) m_gameMusic->fadeOut(300);
    playSound("LevelGameover");
    m_stack.push(w(W_GameOver));
  } else {
    m_stack.push(w(W_LifeLosed));
  }
}

// Waits for the completion sound, then reveals at most one line per call: fruit at once, enemies
// at 0.3 s, the clear bonus at 0.6 s. The total follows at 0.9 s, or at 0.6 s when the level was
// not cleared. The visibility of the elements records how far it has got.
void CGame::UpdateLevelComplete(float dt) {
  if (soundPlaying("LevelCompleted")) return;
  m_countUpTimer += dt;
  if (m_scoreParticles) m_scoreParticles->update(dt);

  aGUI* complete = w(W_LevelComplete);
  CLevelStatus* status = m_level->GetStatus();
  const auto hidden = [complete](const char* name) {
    const std::uint16_t index = complete->findElement(name);
    return index < complete->elementCount() && complete->element(index).visibility == 0;
  };
  const MainSettings* main = CConfig::Get() ? &CConfig::Get()->GetMain() : nullptr;
  const float t = m_countUpTimer;
  const bool cleared = status->AllCollected();
  const char* line = nullptr;
  int value = 0;
  if (t >= 0.0f && hidden("FruitScore")) {
    line = "FruitScore";
    const int total = status->GetFruitPlaced();
    // The share of the fruit bonus that was earned: a full bonus of 1000 with 15 of 20 fruits
    // gives 750. A level without fruit gives 0 and avoids dividing by zero.
    value = total == 0 || !main ? 0 : main->bonus.fruitCollectScore * status->GetFruitCollected() / total;
  } else if (t >= 0.3f && hidden("EnemyScore")) {
    line = "EnemyScore";
    value = main ? main->enemy.scorePerEnemy * status->GetEnemiesKilled() : 0;
  } else if (t >= 0.6f && cleared && hidden("ClearScore")) {
    line = "ClearScore";
    value = main ? static_cast<int>(main->bonus.levelClearScore) : 0;
  } else if (t >= (cleared ? 0.9f : 0.6f) && hidden("ContButton")) {
    line = "TotalScore";
    value = status->score;
  }
  if (!line) return;

  char text[32];
  std::snprintf(text, sizeof text, "+%i", value);
  SetText(complete, line, text);
  SetVisibility(complete, line, 1);
  // Only "TotalScore" begins with T. It closes the count and brings up the button, and its value
  // is not added again because it is the score itself.
  if (line[0] == 'T') {
    SetVisibility(complete, "ContButton", 2);
    SetVisibility(complete, "ContText", 1);
    playSound("CountEnd");
  } else {
    // Added as the line appears, and just once since the line is no longer hidden. A score of 500
    // with 750 for fruit and 200 for enemies ends in a total of 1450.
    status->score += value;
    playSound("Count");
  }
  if (m_scoreParticles) {
    const std::uint16_t index = complete->findElement(line);
    if (index < complete->elementCount()) {
      const GuiElement& e = complete->element(index);
      const aParticleParams& p = m_scoreParticles->getParams();
      // Element positions are relative to the window, and half the emitter size is added: window x
      // 100, element x 40 and an emitter 60 wide give 170.
      m_scoreParticles->startAt(complete->rect().x + e.rect.x + p.emitterSizeX * 0.5f,
                                complete->rect().y + e.rect.y + p.emitterSizeY * 0.5f);
    }
  }
}
