// The game application object: its windows, the frame loop, the screens and rules of play,
// the playlist and the story pages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/c_rectdrawer.h"
#include "game/flow/c_windowstack.h"

class aFont;
class aFrameSet;
class aGUI;
class aImage;
class aMusic;
class aTimer;
class aParticleSystem;
class CHighScores;
class CLevel;
class CProfileManager;
struct GameSettings;

enum GameState : int { EnterMenu = 0, Menu = 1, StartGame = 2, Story = 3, LevelStart = 4, Playing = 5, LeaveGame = 6 };

class CGame {
 public:
  CGame();
  ~CGame();
  CGame(const CGame&) = delete;
  CGame& operator=(const CGame&) = delete;

  // The frame loop: Begin, Frame until it returns true, End.
  void Run();
  // Loads profiles and high scores, applies the settings, enters the menus.
  void Begin();
  // One turn of the loop on the loop's timer: input, the global keys, the clamped step, update
  // and (unless draw is off, for headless runs) draw. True when the loop must end.
  bool Frame(const aTimer& timer, bool draw = true);
  // Stores the player's state in the profile and saves profiles and high scores.
  void End();
  // One frame of the screens and rules; true when the program must end.
  bool Update(float dt);
  void Draw();
  void UpdateLevelComplete(float dt);
  void StartNameEntry();

  void ShowSettings(const GameSettings& settings);
  void ApplyVideo(const GameSettings& settings);
  void ApplyCursor(const GameSettings& settings);
  void ApplyVolumes(const GameSettings& settings);
  void ChooseMainMenu();

  void NextTrack();
  // The playlist is read once per process; a new data set in the same process (tests) reads it anew.
  static void ForgetPlaylist();
  bool LoadStoryPage(int level, int n);
  void DrawStory();

  // Colour of the rows of the profile list.
  static constexpr std::uint32_t kProfileRowColour = 0xFFC0C0C0;

  // The frame loop's time step: a stall above one second counts nothing, else at most 20 ms.
  static float ClampFrameTime(float dt);

  // For tests and tools that drive the game frame by frame.
  GameState GetState() const { return m_state; }
  GameState GetNextState() const { return m_nextState; }
  CLevel* GetLevel() const { return m_level; }
  aGUI* GetTopWindow() const { return m_stack.top(); }
  const WindowStack& GetWindowStack() const { return m_stack; }
  aGUI* GetMainMenu() const { return m_mainMenu; }
  aGUI* GetHintWindow() const { return m_hint.get(); }
  CProfileManager& GetProfiles() const { return *m_profiles; }
  CHighScores& GetHighScores() const { return *m_highScores; }
  aMusic* GetMenuMusic() const { return m_menuMusic.get(); }
  aMusic* GetGameMusic() const { return m_gameMusic.get(); }
  // The playlist line the game music was made from; empty without game music.
  const std::string& GetGameTrack() const { return m_gameTrack; }
  int GetLastRank() const { return m_lastRank; }
  int GetStoryPage() const { return m_storyPage; }
  float GetStoryFade() const { return m_storyFade; }
  bool IsStoryFadingIn() const { return m_storyFadingIn; }
  const std::vector<std::string>* GetStoryLines() const { return m_storyLines; }
  float GetCountUpTimer() const { return m_countUpTimer; }
  // The game's windows by their file name without path and extension ("MainNew", "Options", ...).
  aGUI* Window(const char* name) const;

  // Every window, in the order of loading.
  enum WindowId : int {
    W_MainNew,
    W_MainContinue,
    W_NewGame,
    W_Ingame,
    W_Status,
    W_Help,
    W_Options,
    W_Score,
    W_Profiles,
    W_ProfileNew,
    W_ProfileDel,
    W_Question,
    W_LevelStart,
    W_LevelComplete,
    W_LifeLosed,
    W_GameOver,
    W_StoryPlay,
    W_Count
  };

 private:
  bool Activated(aGUI* window, std::uint16_t activated, const char* name) const;
  void UpdateOptions(aGUI* top, std::uint16_t activated);
  void UpdateEnterMenu();
  bool UpdateMenu(aGUI* top, std::uint16_t activated, float dt);
  void UpdateStartGame(aGUI* top, std::uint16_t activated);
  void UpdateStory(aGUI* top, std::uint16_t activated, float dt);
  void UpdateLevelStart(aGUI* top, std::uint16_t activated, float dt);
  void UpdatePlaying(aGUI* top, std::uint16_t activated, float dt);
  void PrepareLevel();
  void LevelKeys();
  void LevelCompleted();
  void HeroLost();
  void ToNextLevel();  // deferred: the story of the new level, or its start
  void SetText(aGUI* window, const char* element, const std::string& text);
  void SetVisibility(aGUI* window, const char* element, std::uint8_t visibility);
  void FillProfiles();

  aGUI* w(WindowId id) const { return m_windows[id].get(); }

  std::unique_ptr<aGUI> m_windows[W_Count];
  bool m_newGame = false;
  bool m_showScores = false;
  bool m_hintShown = false;
  std::int32_t m_lastRank = -1;
  CRectDrawer m_overlay;
  float m_countUpTimer = 0;
  aGUI* m_returnWindow = nullptr;
  aGUI* m_mainMenu = nullptr;
  std::unique_ptr<aGUI> m_hint;
  GameState m_state = EnterMenu;
  GameState m_nextState = EnterMenu;
  std::unique_ptr<aFrameSet> m_cursor;
  aParticleSystem* m_scoreParticles = nullptr;
  std::unique_ptr<CProfileManager> m_profiles;
  std::unique_ptr<CHighScores> m_highScores;
  WindowStack m_stack;
  CLevel* m_level = nullptr;
  std::unique_ptr<aMusic> m_menuMusic;
  std::unique_ptr<aMusic> m_gameMusic;
  std::string m_gameTrack;
  std::unique_ptr<aImage> m_storyPicture;
  const std::vector<std::string>* m_storyLines = nullptr;
  std::int32_t m_storyPage = 0;
  bool m_storyFadingIn = false;
  float m_storyFade = 0;

  // Values the screens keep between calls.
  bool m_backupTaken = false;
  bool m_storyAdvance = true;
  float m_last = 0;  // the loop timer's reading already counted as game time
  aFont* m_storyFont = nullptr;
};
