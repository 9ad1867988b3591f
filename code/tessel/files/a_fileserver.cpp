// Named roots for paths and the whole-file helpers.
#include "tessel/files/a_fileserver.h"

aFileServer::aFileServer() : aSingleton<aFileServer>("aFileServer") {}
aFileServer::~aFileServer() = default;
void aFileServer::assign(const char*, const char*) {}
std::string aFileServer::resolvePath(const char* path) const { return path ? path : ""; }
std::string aFileServer::resolvePath(const char* path, long* searchBound) const {
  if (searchBound) *searchBound = -1;
  return resolvePath(path);
}
std::string file_resolve(const char* path) { return path ? path : ""; }
unsigned char* file_readFullAndMalloc(const char*, unsigned* size) {
  if (size) *size = 0;
  return nullptr;
}
bool file_exists(const char*) { return false; }
bool file_writeFull(const char*, const void*, unsigned) { return false; }
std::string file_getDir(const char*) { return {}; }
