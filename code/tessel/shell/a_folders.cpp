// The portable-or-installed folder rule.
#include "tessel/shell/a_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "tessel/shell/a_entry.h"

namespace {

bool isDir(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string withSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// "a/b/../c/" as "a/c/" when the folder exists; unchanged otherwise.
std::string canonicalDir(const std::string& dir) {
  char buffer[PATH_MAX];
  if (::realpath(dir.c_str(), buffer)) return withSlash(buffer);
  return dir;
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be
// ignored), else the default below the home folder.
std::string xdgDir(const aEnvLookup& env, const char* variable, const char* fallback) {
  const char* value = env(variable);
  if (value && value[0] == '/') return withSlash(value);
  std::string home;
  if (const char* h = env("HOME"); h && *h) {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  } else {
    home = "/tmp";
  }
  return withSlash(home) + fallback;
}

std::string appFolderName() {
  std::string name = app_info().name;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '-';
  return name.empty() ? "tessel" : name;
}

}  // namespace

aFolders folders_resolve(const std::string& exeDir, const std::string& app, const aEnvLookup& env) {
  aFolders f;
  f.home = withSlash(exeDir);
  const std::string share = canonicalDir(f.home + "../share/games/" + app + "/");
  // Data beside the executable, or no installed data either (a bare copy, a test): portable.
  const bool portable = isDir(f.home + "data") || isFile(f.home + "data.zip") || !isDir(share);
  if (portable) {
    f.gamedata = "home:data/";
    f.userdata = "home:userdata/";
    f.userDir = f.home + "userdata/";
    f.logFile = f.home + "tessel.log";
    return f;
  }
  f.installed = true;
  if (!isDir(share + "images") && isFile(share + "data.zip")) {
    f.gamedata = share + "data/";
    f.gamedataSearchBase = share;
  } else {
    f.gamedata = share;
  }
  f.userDir = xdgDir(env, "XDG_DATA_HOME", ".local/share/") + app + "/";
  f.userdata = f.userDir;
  f.logFile = xdgDir(env, "XDG_STATE_HOME", ".local/state/") + app + "/tessel.log";
  return f;
}

const aFolders& app_folders() {
  static aFolders folders;
  static std::string resolvedFor;
  static bool resolved = false;
  const std::string home = app_homeDir();
  if (!resolved || home != resolvedFor) {
    folders = folders_resolve(home, appFolderName(), [](const char* name) { return std::getenv(name); });
    resolvedFor = home;
    resolved = true;
  }
  return folders;
}

bool folders_makePrivate(const std::string& dir) {
  if (dir.empty()) return false;
  std::string path;
  std::size_t from = 0;
  while (from <= dir.size()) {
    std::size_t slash = dir.find('/', from);
    if (slash == std::string::npos) slash = dir.size();
    path = dir.substr(0, slash);
    if (!path.empty() && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    from = slash + 1;
  }
  return isDir(dir);
}

void folders_prepare(const aFolders& folders) {
  // The player's folder is made in both layouts: without it every save would fail.
  folders_makePrivate(folders.userDir);
  if (!folders.installed) return;
  const std::size_t slash = folders.logFile.rfind('/');
  if (slash != std::string::npos) folders_makePrivate(folders.logFile.substr(0, slash + 1));
}
