// The game application object: windows, frame loop, drawing, playlist and story pages.
#include "game/flow/c_game.h"

#include <cstdio>
#include <cstring>

#include "game/actors/game_random.h"
#include "game/config/c_config.h"
#include "game/flow/c_current.h"
#include "game/flow/c_highscores.h"
#include "game/flow/c_profilemanager.h"
#include "game/world/c_level.h"
#include "tessel/audio/a_music.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/files/a_stringlist.h"
#include "tessel/graphics/a_font.h"
#include "tessel/graphics/a_frameset.h"
#include "tessel/graphics/a_graphserver.h"
#include "tessel/graphics/a_image.h"
#include "tessel/graphics/a_imagemanager.h"
#include "tessel/graphics/a_particlesystem.h"
#include "tessel/gui/a_gui.h"
#include "tessel/gui/a_textinput.h"
#include "tessel/input/a_inputserver.h"
#include "tessel/input/a_keys.h"
#include "tessel/shell/a_messagepump.h"
#include "tessel/shell/a_timer.h"

namespace {

// File names of the windows, in the order they are loaded.
const char* const kWindowFiles[CGame::W_Count] = {
    "MainNew",    "MainContinue", "NewGame",   "Ingame",     "Status",        "Help",
    "Options",    "Score",        "Profiles",  "ProfileNew", "ProfileDel",    "Question",
    "LevelStart", "LevelComplete", "LifeLosed", "GameOver",   "StoryPlay",
};

constexpr int kHighScoreCapacity = 13;

// The playlist lasts for the whole run: a new game does not restart it.
struct Playlist {
  aStringList lines;
  // Kept apart from the lines themselves, so that an empty or missing file is not read again for
  // the next level.
  bool loaded = false;
};

Playlist& playlist() {
  static Playlist list;
  return list;
}

}  // namespace

// Assigning a fresh Playlist also clears the loaded flag, which makes the next NextTrack read the
// file again from its first line.
void CGame::ForgetPlaylist() { playlist() = Playlist{}; }

// kWindowFiles and WindowId must keep the same order, since the index of a file name becomes the
// window's id: entry 0 loads "gamedata:gui/MainNew.gui" and is later fetched as W_MainNew.
CGame::CGame() {
  aImageManager* images = aImageManager::getSingleton();
  aSoundManager* sounds = aSoundManager::getSingleton();
  for (int i = 0; i < W_Count; ++i) {
    char path[128];
    std::snprintf(path, sizeof path, "gamedata:gui/%s.gui", kWindowFiles[i]);
    m_windows[i] = std::make_unique<aGUI>(path, images, sounds);
  }

  m_cursor = std::make_unique<aFrameSet>();
  if (images) m_cursor->addGridFrames(1, images->getImage("GuiCursor"), 1, 1, 1);

  m_highScores = std::make_unique<CHighScores>(kHighScoreCapacity);
  m_profiles = std::make_unique<CProfileManager>();
  m_menuMusic = std::make_unique<aMusic>("gamedata:music/menu.ogg", 1.0f);
  // Stays null without a config, so users of the particles test the pointer first.
  if (CConfig* config = CConfig::Get()) m_scoreParticles = config->GetParticleSys("BonusScore");
  m_mainMenu = w(W_MainNew);
}

// m_level is a raw pointer owned by this object, so it has to be deleted by hand. The stack holds
// plain pointers to the windows and is emptied before they are destroyed.
CGame::~CGame() {
  CLevel::ForgetShared();  // the background kept between levels
  delete m_level;
  m_level = nullptr;
  m_gameMusic.reset();
  m_menuMusic.reset();
  m_storyPicture.reset();
  m_hint.reset();
  m_stack.clear();
  m_profiles.reset();
  // The input server keeps a copy of the cursor, but drop the reference before the frames go.
  if (aInputServer* input = aInputServer::getSingleton()) input->setCursor(nullptr, 0, 0, 0);
  m_cursor.reset();
  m_highScores.reset();
  for (auto& window : m_windows) window.reset();
}

// The match is exact, including upper and lower case; an unknown name gives null.
aGUI* CGame::Window(const char* name) const {
  for (int i = 0; i < W_Count; ++i)
    if (std::strcmp(kWindowFiles[i], name) == 0) return w(static_cast<WindowId>(i));
  return nullptr;
}

// A step of 1.5 s becomes 0, 0.5 s becomes 0.02 and 0.016 s passes unchanged. Below 50 frames a
// second the game therefore slows down instead of taking larger steps.
float CGame::ClampFrameTime(float dt) {
  if (dt > 1.0f) return 0.0f;
  if (dt > 0.02f) return 0.02f;
  return dt;
}

void CGame::FillProfiles() {
  m_profiles->FillList(w(W_Profiles), "ProfilesList", "Normal", kProfileRowColour, 1.0f);
}

// The timer is reset after Begin, so the time spent loading is not counted as play.
void CGame::Run() {
  Begin();
  aTimer timer;
  timer.reset();
  while (!Frame(timer)) {
  }
  End();
}

// Leaves m_last at zero, which fits only a timer that is reset afterwards; both Run and
// CGameDriver::Open do so.
void CGame::Begin() {
  m_profiles->Load("userdata:profiles.save");
  FillProfiles();
  // The default table's names are drawn after seeding from the time source, which headless runs fix.
  if (!m_highScores->Load("userdata:highscore.save")) m_highScores->MakeDefault(1000, 1000, GameTimeSeed());

  GameSettings& settings = CurrentSettings();
  ApplyVideo(settings);
  ApplyVolumes(settings);
  ApplyCursor(settings);

  // Update starts by copying m_nextState into m_state, so setting m_state alone would be lost.
  m_state = m_nextState = EnterMenu;
  m_showScores = false;
  m_lastRank = -1;
  m_storyFade = 0;
  m_last = 0;
}

bool CGame::Frame(const aTimer& timer, bool draw) {
  aInputServer* input = aInputServer::getSingleton();
  aGraphServer* graphics = aGraphServer::getSingleton();
  if (input) input->update();
  const auto key = [input](int k) { return input ? input->getKey(k) : 0; };
  // Key states 2 and 3 both count as held. The shortcuts below test the Return and F12 keys for 2
  // alone.
  const auto down = [&key](int k) { return key(k) == 2 || key(k) == 3; };
  if ((down(DIK_LMENU) || down(DIK_RMENU)) && key(DIK_RETURN) == 2) {
    GameSettings& s = CurrentSettings();
    s.fullscreen = s.fullscreen ? 0 : 1;
    ApplyVideo(s);
    ShowSettings(s);
    // Reads the input again, so that Update works on what is there after the mode switch and not
    // on the state that triggered it.
    if (input) input->update();
    m_last = timer.getSeconds();  // the switch itself is no game time
  } else if (key(DIK_F12) == 2) {
    if (graphics) graphics->screenshot("userdata:screenshot");
    m_last = timer.getSeconds();
  }
  const float now = timer.getSeconds();
  float dt = now - m_last;
  // m_last takes the whole elapsed time, before clamping, so time cut off is dropped and not
  // caught up later. With m_last at 10.0 and a reading of 10.5, m_last becomes 10.5 while the game
  // moves on by 0.02.
  m_last += dt;
  dt = ClampFrameTime(dt);

  const bool quit = Update(dt);
  if (graphics && draw) {
    graphics->beginFrame();
    Draw();
    graphics->endFrame();
  }
  return quit || app_isQuit();
}

// The live name, progress and settings must go into the profile record before Save, or the file
// would hold the values from the last SetData.
void CGame::End() {
  m_profiles->SetData(CurrentName().c_str(), CurrentProgress(), CurrentSettings());
  m_profiles->Save("userdata:profiles.save");
  m_highScores->Save("userdata:highscore.save");
}

// Paints from back to front: the backdrop or level for the state, then the window stack, then
// whatever belongs on top of the uppermost window. It goes by m_state, so a change made only to
// m_nextState is not seen until the next Update.
void CGame::Draw() {
  aGraphServer* graphics = aGraphServer::getSingleton();
  switch (m_state) {
    case EnterMenu:
    case Menu:
    case StartGame:
      if (aImageManager* images = aImageManager::getSingleton())
        if (aImage* back = images->getImage("MenuBack")) back->drawWhole(0, 0);
      break;
    case Story:
      DrawStory();
      break;
    case LevelStart:
    case Playing:
    case LeaveGame:
      // The level object outlives play until the next one is prepared, so it can still be drawn in
      // LeaveGame; before the first PrepareLevel it is null.
      if (m_level) m_level->Draw();
      w(W_Status)->draw();
      // A window above the level darkens it, except for the hint, which leaves the level at full
      // brightness.
      if (!m_stack.empty() && m_stack.top() != m_hint.get() && graphics) {
        m_overlay.colour = 0xA0000000;
        m_overlay.DrawFilled(0, 0, graphics->width(), graphics->height());
      }
      break;
  }
  m_stack.draw();
  aGUI* top = m_stack.top();
  if (top == w(W_ProfileNew)) textInput_draw(0xFFFFFF00, 0xFFFFFFFF);
  if (top == w(W_Score)) m_highScores->Draw(m_lastRank);
  if (top == w(W_LevelComplete) && m_scoreParticles) m_scoreParticles->draw();
}

// Changes the controls only; the settings take effect through the Apply methods.
void CGame::ShowSettings(const GameSettings& s) {
  aGUI* options = w(W_Options);
  options->setSliderValue(options->findControl("Sound"), s.soundVolume);
  options->setSliderValue(options->findControl("Music"), s.musicVolume);
  options->setChecked(options->findControl("Cursor"), s.cursor != 0);
  options->setChecked(options->findControl("Fullscreen"), s.fullscreen != 0);
  options->setChecked(options->findControl("VSync"), s.vsync != 0);
}

void CGame::ApplyVideo(const GameSettings& s) {
  if (aGraphServer* graphics = aGraphServer::getSingleton()) graphics->setMode(s.fullscreen != 0, true, s.vsync != 0);
}

void CGame::ApplyCursor(const GameSettings& s) {
  if (aInputServer* input = aInputServer::getSingleton()) input->setCursor(s.cursor ? m_cursor.get() : nullptr, 0, 0, 0);
}

void CGame::ApplyVolumes(const GameSettings& s) {
  if (aSoundManager* sounds = aSoundManager::getSingleton()) sounds->setVolume(s.soundVolume);
  if (m_menuMusic) m_menuMusic->setVolume(s.musicVolume);
  if (m_gameMusic) m_gameMusic->setVolume(s.musicVolume);
}

// Level 0 (nothing played yet, or the game completed) and level 1 offer no "Continue"; from level
// 2 on there is something to continue.
void CGame::ChooseMainMenu() { m_mainMenu = CurrentProgress().level < 2 ? w(W_MainNew) : w(W_MainContinue); }

void CGame::StartNameEntry() {
  textInput_start("", aGUI::findFont("Normal"), 230, 275, 340, 15, 1.0f, true, true, nullptr, 0, '_',
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
}

// Tracks follow one another through the file and wrap round: with three lines the fourth call gets
// the first again. The music is only created here; UpdateLevelStart plays it when "Start" is
// pressed.
void CGame::NextTrack() {
  Playlist& list = playlist();
  if (!list.loaded) {
    list.lines.load("gamedata:music/playlist.txt");
    list.lines.first();
    list.loaded = true;
  }
  m_gameMusic.reset();
  m_gameTrack.clear();
  // An empty or missing playlist leaves the level without music.
  if (list.lines.isEnd()) return;
  m_gameTrack = list.lines.getCurrent();
  const std::string path = "gamedata:music/" + m_gameTrack;
  m_gameMusic = std::make_unique<aMusic>(path.c_str(), 1.0f);
  m_gameMusic->setVolume(CurrentSettings().musicVolume);
  list.lines.next();
  if (list.lines.isEnd()) list.lines.first();
}

// n counts from zero among the pages of this level alone. With pages for levels 3, 5 and 3, asking
// for level 3 and n = 1 finds the third entry. On false the previous picture and lines are already
// gone.
bool CGame::LoadStoryPage(int level, int n) {
  m_storyPicture.reset();
  m_storyLines = nullptr;
  const CConfig* config = CConfig::Get();
  if (!config) return false;
  const StoryPage* found = nullptr;
  int count = 0;
  for (const StoryPage& page : config->GetStoryPages()) {
    if (page.level != level) continue;
    if (count++ == n) {
      found = &page;
      break;
    }
  }
  if (!found) return false;
  m_storyFadingIn = true;
  const std::string path = "gamedata:images/Story/" + found->picture;
  m_storyPicture = std::make_unique<aImage>(path.c_str(), 23, 21);
  // Borrowed from the page, not copied, so the page must stay in place while the story is shown.
  m_storyLines = &found->lines;
  m_storyFade = 0;
  return true;
}

void CGame::DrawStory() {
  aGraphServer* graphics = aGraphServer::getSingleton();
  if (!graphics) return;
  std::uint32_t alpha = 0;
  if (m_storyFade >= 1.0f)
    alpha = 255;
  else if (m_storyFade > 0.0f)
    alpha = static_cast<std::uint32_t>(m_storyFade * 255.0f + 0.5f);
  // The fade goes into the top byte over white: a fade of 0.5 gives alpha 128 and the colour
  // 0x80FFFFFF, used for both picture and text.
  const std::uint32_t colour = (alpha << 24) + 0xFFFFFFu;
  if (m_storyPicture && !m_storyPicture->isEmpty())
    m_storyPicture->drawWhole(static_cast<std::int16_t>((graphics->width() - m_storyPicture->width()) / 2), 50,
                              colour);
  if (!m_storyLines) return;
  if (!m_storyFont) m_storyFont = aGUI::getFont("Normal");
  if (!m_storyFont) return;
  m_storyFont->setScale(0.7f);
  m_storyFont->setColour(colour);
  // The text is centred as a block, with one left edge for its lines. On a screen 800 wide, lines
  // of 300 and 400 both start at x = 200.
  float widest = 0;
  for (const std::string& line : *m_storyLines) {
    const float width = m_storyFont->measure(line.c_str()).x;
    if (width > widest) widest = width;
  }
  const float x = (graphics->width() - widest) * 0.5f;
  float y = 440;
  for (const std::string& line : *m_storyLines) {
    m_storyFont->print(x, y, line.c_str(), aFont_Pixel);
    y += 30;
  }
}
