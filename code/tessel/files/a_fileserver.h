// Named roots for paths ("gamedata:config/main.ini") and the whole-file helpers every reader uses.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tessel/shell/a_singleton.h"

class aFileServer : public aSingleton<aFileServer> {
 public:
  // Registers itself and assigns the home directory to the root "home".
  aFileServer();
  ~aFileServer();

  // Defines or redefines a root; the path is resolved now, against the assigns that exist.
  void assign(const char* name, const char* path);
  // The same; the archive lookup below this root may also start at searchBase, a folder above
  // it (so that "<base>/data.zip" stands in for the root "<base>/data/"). A searchBase that is
  // not a leading part of the resolved path is ignored.
  void assign(const char* name, const char* path, const char* searchBase);
  // From now on a path that resolves to `from` resolves to `to` instead (both resolved now): a
  // stand-in for a damaged file.
  void redirect(const char* from, const char* to);
  // The platform path for a root-prefixed path; anything else comes back unchanged.
  std::string resolvePath(const char* path) const;
  // As resolvePath; also gives the length of the leading directory the archive search must not
  // climb above (the home directory, or the directory the root was assigned to), or -1 when the
  // path may not be searched for archives at all.
  std::string resolvePath(const char* path, long* searchBound) const;

 private:
  std::string resolve(const char* path, long* searchBound, bool followRedirects) const;

  std::vector<std::string> m_names;
  std::vector<std::string> m_paths;
  std::vector<std::string> m_searchBases;  // "" for the root's own folder
  std::vector<std::pair<std::string, std::string>> m_redirects;
};

// Resolves through the file server when one exists; the path unchanged otherwise.
std::string file_resolve(const char* path);
// A root-prefixed path resolved ("userdata:shot"); any other path taken below the home
// directory, as the numbered outputs (screenshots, input logs) always were.
std::string file_resolveFromHome(const char* path);
// The whole file in a buffer from malloc (the caller frees it), exactly its bytes, no terminator.
// Null with size 0 on a missing or empty file.
unsigned char* file_readFullAndMalloc(const char* path, unsigned* size = nullptr);
// True when the file can be opened for reading, as a plain file or as an archive member.
bool file_exists(const char* path);
// Replaces the plain file with count bytes; the old file stays whole when writing fails.
// Directories are not created.
bool file_writeFull(const char* path, const void* data, unsigned count);
// The first of "<prefix>000<suffix>", "<prefix>001<suffix>", ... below `limit` numbers that does
// not exist (file_exists); empty when every one is taken. Numbers past 999 get more digits.
std::string file_firstFreeNumbered(const std::string& prefix, const char* suffix, int limit);
// The resolved path up to and including its last "/" or "\"; empty when it has neither.
std::string file_getDir(const char* path);
