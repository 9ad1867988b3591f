// Where a program's data, the player's files and the log live.
//
// Portable layout: the executable's folder holds "data/" (or "data.zip"), or there is no
// installed data folder either; everything stays beside the executable. Installed layout: the
// executable's folder has no data and "../share/games/<app>/" exists; the data is read there, the player's files go to
// $XDG_DATA_HOME/<app>/ and the log to $XDG_STATE_HOME/<app>/ (with the XDG defaults below
// $HOME).
#pragma once

#include <functional>
#include <string>

struct aFolders {
  bool installed = false;
  std::string home;      // the executable's folder, with its trailing "/"
  std::string gamedata;  // what the "gamedata" root is assigned to
  std::string userdata;  // what the "userdata" root is assigned to
  // Where the archive lookup for "gamedata" may start ("" for the root's own folder): set when
  // the installed data is one "data.zip" archive.
  std::string gamedataSearchBase;
  std::string userDir;  // the player's folder as a real path, with its trailing "/"
  std::string logFile;  // the log's real path
};

using aEnvLookup = std::function<const char*(const char*)>;

// The rule itself. exeDir ends in "/"; app is the folder name below the XDG folders.
aFolders folders_resolve(const std::string& exeDir, const std::string& app, const aEnvLookup& env);

// The folders of this process, from app_homeDir(), the application name (lower case, blanks as
// "-") and the environment; resolved again only when the home directory changes (tests).
const aFolders& app_folders();

// Makes the directory and its missing parents with mode 0700; true when it exists afterwards.
bool folders_makePrivate(const std::string& dir);

// Makes the player's folder (mode 0700 when new) and, when installed, the log's folder.
void folders_prepare(const aFolders& folders);
