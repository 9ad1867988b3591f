// The game's main function: the engine servers in their order, the loading screen, the game,
// and the teardown that writes the player's settings.
#include "game/_tumbler.h"

#include "game/config/c_config.h"
#include "game/flow/c_current.h"
#include "game/flow/c_game.h"
#include "game/flow/c_settingsfile.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/files/a_localeserver.h"
#include "tessel/graphics/a_cacheserver.h"
#include "tessel/graphics/a_graphserver.h"
#include "tessel/graphics/a_imagemanager.h"
#include "tessel/input/a_inputserver.h"
#include "tessel/shell/a_exception.h"
#include "tessel/shell/a_folders.h"
#include "tessel/shell/a_log.h"
#include "tessel/shell/a_timer.h"

namespace {

struct LoadingScreen {
  int counter = 0;
  int total = 0;
  bool looked = false;
  aImage* loading = nullptr;
  aImage* logoPub = nullptr;
  aImage* logoDev = nullptr;
};

LoadingScreen& loadingScreen() {
  static LoadingScreen screen;
  return screen;
}

}  // namespace

void loading_setTotal(int total) {
  loadingScreen().counter = 0;
  loadingScreen().total = total;
}

// The images belong to the image manager: forgotten with it, so a second start in one process
// (tests, the headless runner) looks them up anew.
void loading_forgetImages() { loadingScreen() = LoadingScreen{}; }

int loading_counter() { return loadingScreen().counter; }

float loading_barFraction(int counter, int total) {
  // Eight coarse steps; full in the last eighth.
  static const float kSteps[9] = {0.0f, 0.22f, 0.34f, 0.46f, 0.58f, 0.70f, 0.82f, 1.0f, 1.0f};
  if (total <= 0) return 1.0f;
  const unsigned step = static_cast<unsigned>(counter) * 8u / static_cast<unsigned>(total);
  return kSteps[step < 9 ? step : 8];
}

void drawLoadingScreen(int) {
  LoadingScreen& s = loadingScreen();
  aImageManager* images = aImageManager::getSingleton();
  if (!s.looked && images) {
    s.loading = images->getImage("Loading");
    s.logoPub = images->getImage("LogoPub");
    s.logoDev = images->getImage("LogoDev");
    s.looked = true;
  }
  if (s.counter < s.total) ++s.counter;
  const float fraction = loading_barFraction(s.counter, s.total);

  aGraphServer* graphics = aGraphServer::getSingleton();
  if (!graphics) return;
  const int W = graphics->width(), H = graphics->height();
  const int loadW = s.loading ? s.loading->width() : 0, loadH = s.loading ? s.loading->height() : 0;
  const int devW = s.logoDev ? s.logoDev->width() : 0, devH = s.logoDev ? s.logoDev->height() : 0;
  const int pubW = s.logoPub ? s.logoPub->width() : 0, pubH = s.logoPub ? s.logoPub->height() : 0;
  const int filled = static_cast<int>(loadW * fraction);
  int y = H / 2 - (loadH / 2 + devH + pubH + 70) / 2;

  graphics->beginFrame();
  if (s.logoDev) s.logoDev->drawWhole(static_cast<std::int16_t>((W - devW) / 2), static_cast<std::int16_t>(y));
  y += devH + 25;
  if (s.logoPub) s.logoPub->drawWhole(static_cast<std::int16_t>((W - pubW) / 2), static_cast<std::int16_t>(y));
  y += pubH + 45;
  if (s.loading) {
    const int left = (W - loadW) / 2;
    const int half = loadH / 2;
    const auto s16 = [](int v) { return static_cast<std::int16_t>(v); };
    const auto u16 = [](int v) { return static_cast<std::uint16_t>(v < 0 ? 0 : v); };
    if (filled > 0) s.loading->drawRect(s16(left), s16(y), Rect16{0, s16(half), u16(filled), u16(half)});
    if (loadW - filled > 0)
      s.loading->drawRect(s16(left + filled), s16(y), Rect16{s16(filled), 0, u16(loadW - filled), u16(half)});
  }
  graphics->endFrame();
}

namespace {

// The servers a_main creates, in the order it destroys them.
struct Servers {
  aFileServer* files = nullptr;
  aLocaleServer* locale = nullptr;
  aGraphServer* graphics = nullptr;
  aInputServer* input = nullptr;
  aSoundManager* sounds = nullptr;
  aImageManager* images = nullptr;
  aCacheServer* cache = nullptr;
  CConfig* config = nullptr;
};

Servers& servers() {
  static Servers s;
  return s;
}

}  // namespace

const aAppInfo& game_appInfo() {
  // The entry point logs the version line and an empty line just before a_main runs.
  static const aAppInfo info{"Korvane", "Build: 1338", "Korvane"};
  return info;
}

void game_open() {
  Servers& s = servers();

  // "home:data/" and "home:userdata/" in the portable layout; the system data folder and the
  // player's XDG folder when installed.
  const aFolders& folders = app_folders();
  folders_prepare(folders);
  s.files = new aFileServer();
  s.files->assign("gamedata", folders.gamedata.c_str(),
                  folders.gamedataSearchBase.empty() ? nullptr : folders.gamedataSearchBase.c_str());
  s.files->assign("userdata", folders.userdata.c_str());

  s.locale = new aLocaleServer();
  s.locale->load("gamedata:gui/locale/default.txt");

  if (file_exists("userdata:settings.save")) {
    SettingsRecord record;
    if (settings_load("userdata:settings.save", record)) {
      CurrentName() = record.name;
      CurrentProgress() = record.progress;
      CurrentSettings() = record.settings;
    }
  }

  const GameSettings& settings = CurrentSettings();
  s.graphics = new aGraphServer(800, 600, settings.fullscreen != 0, true, nullptr, 100, settings.vsync != 0);
  if (file_exists("gamedata:icons/korvane-64.png")) s.graphics->setWindowIcon("gamedata:icons/korvane-64.png");
  s.input = new aInputServer();
  s.sounds = new aSoundManager("gamedata:sounds", "gamedata:sounds/properties.txt", "gamedata:sounds");
  s.images = new aImageManager("gamedata:images", "gamedata:images/properties.txt", "gamedata:images");
  s.images->loadList("preload.txt");

  s.images->setProgressCallback(drawLoadingScreen);
  s.sounds->setProgressCallback(drawLoadingScreen);

  s.cache = new aCacheServer();
  s.cache->readList("gamedata:images/cache.txt", "gamedata:images");
  s.cache->setProgressCallback(drawLoadingScreen);

  loading_setTotal(static_cast<int>(s.sounds->countList("load.txt")) + s.images->countList("load.txt") +
                   static_cast<int>(s.cache->entries().size()));

  aTimer timer;
  timer.reset();
  if (!s.cache->process())
    throw aException("Game images precache error!", "a_main", sourceLocation("code\\game\\_tumbler", 91));
  s.images->loadList("load.txt");
  s.sounds->loadList("load.txt");
  // The loading screen stays at least four seconds; the rest is slept in one wait, not spun.
  if (timer.getWholeSeconds() < 4) timer.waitFor(4.0 - timer.getSeconds());
  while (timer.getWholeSeconds() < 4) timer.wait(1);

  s.config = new CConfig();
}

namespace {

// The teardown of a_main; the settings file is written only after a normal end of the game.
void destroyServers(bool writeSettings) {
  Servers& s = servers();
  loading_forgetImages();
  delete s.config;
  delete s.input;
  delete s.images;
  delete s.sounds;
  delete s.graphics;
  if (writeSettings)
    settings_save("userdata:settings.save", SettingsRecord{CurrentName(), CurrentProgress(), CurrentSettings()});
  delete s.cache;
  delete s.locale;
  delete s.files;
  s = Servers{};
}

}  // namespace

void game_close() { destroyServers(true); }

// What a start-up that threw left behind, for callers that go on in the same process (tests, the
// headless runner); a_main itself leaves it to the entry point.
void game_abandon() { destroyServers(false); }

void a_main() {
  game_open();
  {
    CGame game;
    game.Run();
  }
  game_close();
}
