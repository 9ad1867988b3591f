// Entry point of every tessel program.
#include "tessel/shell/a_entry.h"

#include <unistd.h>

#include <climits>
#include <ctime>
#include <string>

#include "tessel/platform/a_windowsystem.h"
#include "tessel/shell/a_exception.h"
#include "tessel/shell/a_folders.h"
#include "tessel/shell/a_log.h"
#include "tessel/shell/a_messagepump.h"
#include "tessel/shell/a_singleinstance.h"

namespace {
// Runs a program from start to finish: it admits one instance, opens the log, calls gameMain and
// turns an escaping exception into a log entry, an error box and exit code 1. Normal and failed
// runs share the same teardown. The globals back the app_ accessors, and a platform must already
// be installed because the window system is used throughout.
std::string g_homeDir;
aAppInfo g_app;
int g_argc = 0;
char** g_argv = nullptr;
const char kRule[] = "-----------------------------------------------------------------";

std::string executableDir() {
  char path[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
  if (n <= 0) return "./";
  // readlink does not terminate the string; the extra byte in the buffer leaves room for this.
  // "/opt/game/run" is then cut to "/opt/game/".
  path[n] = 0;
  std::string s(path);
  return s.substr(0, s.rfind('/') + 1);
}

// Gets a full-screen window out of the way so that it does not cover the error box.
void minimiseIfFullscreen() {
  aShellServices& services = shell_services();
  if (services.fullscreen && services.fullscreen()) platform_windowSystem().minimize();
}
}  // namespace

// The pointer stays valid until the directory is set again. Setting null or an empty string brings
// back the executable's directory on the next call.
const char* app_homeDir() {
  if (g_homeDir.empty()) g_homeDir = executableDir();
  return g_homeDir.c_str();
}

void app_setHomeDir(const char* dir) { g_homeDir = dir ? dir : ""; }
const aAppInfo& app_info() { return g_app; }
// Null strings become empty ones so they can be logged and dereferenced. Only pointers are stored,
// so the caller's strings must outlive the run.
void app_setInfo(const aAppInfo& app) {
  g_app.name = app.name ? app.name : "";
  g_app.versionLine = app.versionLine ? app.versionLine : "";
  g_app.windowTitle = app.windowTitle ? app.windowTitle : "";
}
int app_argc() { return g_argc; }
char** app_argv() { return g_argv; }

int tessel_entry(int argc, char** argv, const aAppInfo& app, void (*gameMain)()) {
  app_setInfo(app);
  aSingleInstance instance(g_app.name);
  // Leaving before log_open keeps a second copy from touching the log of the running one.
  if (!instance.acquire()) return 0;  // the running copy was asked to come to the front
  g_argc = argc;
  g_argv = argv;

  // Beside the executable in the portable layout, in the player's state folder when installed.
  const aFolders& folders = app_folders();
  folders_prepare(folders);
  log_open(folders.logFile.c_str());

  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  writeLog("%s", "");
  writeLog("tessel Engine %s started", "v1.1");
  writeLog("%s", kRule);
  writeLog("Application: %s", g_app.name);
  writeLog("Launched on: %.2u.%.2u.%.4u, %.2u:%.2u:%.2u", unsigned(local.tm_mday), unsigned(local.tm_mon + 1),
           unsigned(local.tm_year + 1900), unsigned(local.tm_hour), unsigned(local.tm_min), unsigned(local.tm_sec));
  writeLog("%s", kRule);

  shell_services().onPump = [&instance] {
    if (instance.pollRaiseRequest()) platform_windowSystem().restoreAndRaise();
  };

  bool failed = false;
  try {
    if (*g_app.versionLine) {
      writeLog("%s", g_app.versionLine);
      writeLog("%s", "");
    }
    gameMain();
  } catch (aException& e) {
    writeLog("\n\n%s\n", e.getText());
    minimiseIfFullscreen();
    platform_windowSystem().showErrorBox("Error", e.getText());
    failed = true;
  } catch (...) {
    writeLog("\n\nNoncatched critical error!\n");
    minimiseIfFullscreen();
    platform_windowSystem().showErrorBox("Error", "Noncatched critical error!\nTry to see 'tessel.log' for details");
    failed = true;
  }

  if (shell_services().destroyInput) shell_services().destroyInput();
  // The callback refers to the local instance and must be gone before that object is.
  shell_services().onPump = nullptr;
  platform_windowSystem().destroyWindow();

  writeLog("%s", kRule);
  writeLog("tessel Engine stopped");
  writeLog("%s", "");
  log_close();
  instance.release();
  // Unlike the original design, a run that ended in an error is not reported as a success.
  return failed ? 1 : 0;
}
