// Named roots for paths and the whole-file helpers.
#include "tessel/files/a_fileserver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tessel/files/a_file.h"
#include "tessel/shell/a_entry.h"
#include "tessel/shell/a_log.h"

// Turns root-prefixed paths into platform paths and reads or replaces whole files through them.
// Roots sit in three parallel vectors (name, path, search base) that assign keeps at equal length;
// resolve looks a root up there, swaps in a redirect target and works out how high an archive
// search may climb. Reading goes through aFile, which asks the server for the path and that bound,
// so an archive member reads like a plain file. Writing goes straight to the disk, so it cannot
// replace an archive member.
aFileServer::aFileServer() : aSingleton<aFileServer>("aFileServer") { assign("home", app_homeDir()); }

aFileServer::~aFileServer() { unregisterSingleton(); }

void aFileServer::assign(const char* name, const char* path) { assign(name, path, nullptr); }

void aFileServer::assign(const char* name, const char* path, const char* searchBase) {
  if (!name || std::strlen(name) < 2) {
    writeLog("aFileServer. Assign \"%s\" less than 2 chars, ignored", name ? name : "");
    return;
  }
  // The path may itself start with a root assigned earlier. The result is stored as plain text, so
  // redefining that earlier root later does not move this one.
  std::string resolved = resolvePath(path ? path : "");
  std::string base = searchBase ? resolvePath(searchBase) : std::string();
  if (resolved.compare(0, base.size(), base) != 0) base.clear();
  for (std::size_t i = 0; i < m_names.size(); ++i) {
    if (m_names[i] != name) continue;
    // The constructor's own assign finds no entry yet and falls through to the push below; a later
    // "home" is refused here.
    if (m_names[i] == "home") {
      writeLog("aFileServer. Cannot override \"home:\" assign");
      return;
    }
    m_paths[i] = resolved;
    m_searchBases[i] = base;
    return;
  }
  m_names.emplace_back(name);
  m_paths.push_back(resolved);
  m_searchBases.push_back(base);
}

std::string aFileServer::resolvePath(const char* path) const { return resolvePath(path, nullptr); }

void aFileServer::redirect(const char* from, const char* to) {
  // Passing false keeps existing redirects out of both names, so the stored source is the same
  // text that resolve compares its result with.
  const std::string source = resolve(from, nullptr, false), target = resolve(to, nullptr, false);
  if (source.empty() || source == target) return;
  for (auto& r : m_redirects)
    if (r.first == source) {
      r.second = target;
      return;
    }
  m_redirects.emplace_back(source, target);
}

std::string aFileServer::resolvePath(const char* path, long* searchBound) const {
  return resolve(path, searchBound, true);
}

std::string aFileServer::resolve(const char* path, long* searchBound, bool followRedirects) const {
  std::string p = path ? path : "";
  std::string result = p;
  const std::string* rootDir = nullptr;
  const std::string* searchBase = nullptr;
  std::size_t colon = p.find(':');
  // The index is taken as a 16-bit number; below 2 keeps drive letters out of the mechanism.
  if (colon != std::string::npos && static_cast<std::uint16_t>(colon) >= 2) {
    std::string root = p.substr(0, colon);
    for (std::size_t i = 0; i < m_names.size(); ++i) {
      if (m_names[i] == root) {
        // The two parts are joined with no separator, so an assigned directory must end in "/":
        // with "gamedata" set to "/d/data/", "gamedata:config/main.ini" becomes
        // "/d/data/config/main.ini".
        result = m_paths[i] + p.substr(colon + 1);
        rootDir = &m_paths[i];
        if (!m_searchBases[i].empty()) searchBase = &m_searchBases[i];
        break;
      }
    }
  }
  // The second pass works the bound out for the target, not for the root first asked for, and
  // passing false keeps two redirects that point at each other from looping.
  if (followRedirects)
    for (const auto& r : m_redirects)
      if (r.first == result) return resolve(r.second.c_str(), searchBound, false);  // one step only
  if (searchBound) {
    std::string home = app_homeDir();
    for (std::size_t i = 0; i < m_names.size(); ++i)
      if (m_names[i] == "home") home = m_paths[i];
    // The home directory goes first, even for a path given by another root. Outside it a search
    // base lowers the bound: for root "/d/data/" the bound is 8, which leaves out the slash at
    // index 7, while base "/d/" gives 3, so the search can cut there and try "/d/data.zip".
    if (!home.empty() && result.compare(0, home.size(), home) == 0)
      *searchBound = static_cast<long>(home.size());
    else if (searchBase)
      *searchBound = static_cast<long>(searchBase->size());
    else if (rootDir)
      *searchBound = static_cast<long>(rootDir->size());
    else if (!result.empty() && result[0] != '/')
      *searchBound = 0;  // relative: stays below the working directory
    else
      *searchBound = -1;
  }
  return result;
}

std::string file_resolve(const char* path) {
  if (aFileServer* fs = aFileServer::getSingleton()) return fs->resolvePath(path);
  return path ? path : "";
}

std::string file_resolveFromHome(const char* path) {
  const std::string p = path ? path : "";
  const std::size_t colon = p.find(':');
  if (colon != std::string::npos && colon >= 2) return file_resolve(p.c_str());
  return std::string(app_homeDir()) + p;
}

unsigned char* file_readFullAndMalloc(const char* path, unsigned* size) {
  if (size) *size = 0;
  aFile file;
  if (!file.open(path)) {
    writeLog("file_readFullAndMalloc. Error open file: %s", path ? path : "");
    return nullptr;
  }
  long length = -1;
  if (file.seek(0, SEEK_END)) length = file.tell();
  if (!file.seek(0, SEEK_SET)) length = -1;
  // An empty file gives null without a log line, unlike the failures around it.
  if (length == 0) return nullptr;
  // Sizes are 32-bit signed for the holders of file data; anything else is not a file we read.
  if (length < 0 || length > INT32_MAX) {
    writeLog("file_readFullAndMalloc. Error open file: %s", path ? path : "");
    return nullptr;
  }
  unsigned char* buffer = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(length)));
  if (!buffer) {
    writeLog("file_readFullAndMalloc. Error open file: %s", path ? path : "");
    return nullptr;
  }
  long done = 0;
  // A read may return fewer bytes than asked for, so it repeats until the length is reached; an
  // end or error leaves done short for the check below.
  while (done < length) {
    long n = file.read(buffer + done, length - done);
    if (n <= 0) break;
    done += n;
  }
  // A member whose data ends before its declared size (or a file cut while read) is a failed open.
  if (done != length) {
    std::free(buffer);
    writeLog("file_readFullAndMalloc. Error open file: %s", path ? path : "");
    return nullptr;
  }
  if (size) *size = static_cast<unsigned>(length);
  return buffer;
}

bool file_exists(const char* path) {
  aFile file;
  return file.open(path);
}

std::string file_firstFreeNumbered(const std::string& prefix, const char* suffix, int limit) {
  for (int n = 0; n < limit; ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", n);
    // The name comes back with its root prefix still in place, so whoever opens it must resolve
    // it.
    std::string path = prefix + number + (suffix ? suffix : "");
    if (!file_exists(path.c_str())) return path;
  }
  return std::string();
}

namespace {

// The mask can be read only by setting it, so it is set to 0 and put straight back. A mask of 022
// gives 0644.
mode_t newFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

// The bytes go to a temporary file beside the target, reach the disk, and only then replace the
// target by a rename: a failed or interrupted write leaves the old file whole.
bool file_writeFull(const char* path, const void* data, unsigned count) {
  // Null data is accepted with a count of 0, which leaves an empty file.
  if (count > 0 && !data) return false;
  std::string target = file_resolve(path);
  if (target.empty()) return false;
  // The temporary file shares the target's directory because rename cannot cross file systems.
  std::string temp = target + ".tmpXXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // mkostemp creates the file readable and writable by its owner alone, so the mode is set by
  // hand: that of the file being replaced, or the usual one for a new file.
  mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : newFileMode();
  bool ok = ::fchmod(fd, mode) == 0;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  while (ok && done < count) {
    ssize_t n = ::write(fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // The data must be on disk before the rename, or a crash could leave the new name on incomplete
  // contents.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the directory.
  std::size_t slash = target.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  // The target is already replaced by now, so a failure to open or sync the directory does not
  // change the result.
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

std::string file_getDir(const char* path) {
  std::string resolved = file_resolve(path);
  std::size_t cut = resolved.find_last_of("/\\");
  if (cut == std::string::npos) return {};
  return resolved.substr(0, cut + 1);
}
