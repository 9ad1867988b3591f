// The archive-aware read handle: a plain file first, else a member of the nearest archive that
// stands in for one of the path's directories.
#include "tessel/files/a_file.h"

#include <sys/stat.h>

#include <climits>
#include <string>

#include "tessel/files/a_fileserver.h"
#include "tessel/files/a_zip.h"
#include "tessel/shell/a_entry.h"

namespace {

bool isRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether the part of the path below the search bound climbs with "..": such a path is not
// searched for archives, so an archive is never looked for above the bound.
bool climbs(const std::string& path, std::size_t from) {
  std::size_t start = from;
  for (std::size_t i = from; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/' || path[i] == '\\') {
      if (i - start == 2 && path[start] == '.' && path[start + 1] == '.') return true;
      start = i + 1;
    }
  }
  return false;
}

// Cuts the path at each "/" from the right, below the bound only; the first archive file found
// decides, whether or not it holds the member.
aZipMember* openFromArchive(const std::string& path, long bound) {
  if (bound < 0 || static_cast<std::size_t>(bound) > path.size() || climbs(path, bound)) return nullptr;
  for (std::size_t i = path.size(); i-- > static_cast<std::size_t>(bound);) {
    if (path[i] == '\\') return nullptr;
    if (path[i] != '/' || i == 0) continue;
    std::string base = path.substr(0, i);
    for (const char* ext : kZipExtensions) {
      std::string archive = base + ext;
      if (isRegularFile(archive)) return zip_openMember(archive.c_str(), path.c_str() + i + 1);
    }
  }
  return nullptr;
}

}  // namespace

aFile::~aFile() { close(); }

bool aFile::open(const char* path) {
  close();
  if (!path) return false;
  long bound = -1;
  std::string resolved;
  if (aFileServer* fs = aFileServer::getSingleton()) {
    resolved = fs->resolvePath(path, &bound);
  } else {
    resolved = path;
    std::string home = app_homeDir();
    if (!home.empty() && resolved.compare(0, home.size(), home) == 0)
      bound = static_cast<long>(home.size());
    else if (!resolved.empty() && resolved[0] != '/')
      bound = 0;
  }
  if (resolved.empty()) return false;
  // Only regular files are opened as plain files (a directory or a pipe is not a data file).
  if (isRegularFile(resolved)) m_plain = std::fopen(resolved.c_str(), "rb");
  if (m_plain) {
    struct stat st;
    if (::fstat(fileno(m_plain), &st) == 0 && S_ISREG(st.st_mode)) return true;
    std::fclose(m_plain);
    m_plain = nullptr;
  }
  m_member = openFromArchive(resolved, bound);
  return m_member != nullptr;
}

long aFile::read(void* buffer, long count) {
  if (!buffer || count < 0) return -1;
  if (m_member) return zip_read(m_member, buffer, count);
  if (!m_plain) return -1;
  if (count == 0) return 0;
  std::size_t n = std::fread(buffer, 1, static_cast<std::size_t>(count), m_plain);
  if (n == 0 && std::ferror(m_plain)) return -1;
  return static_cast<long>(n);
}

bool aFile::seek(long offset, int whence) {
  if (m_member) return zip_seek(m_member, offset, whence);
  if (!m_plain) return false;
  struct stat st;
  if (::fstat(fileno(m_plain), &st) != 0) return false;
  long size = st.st_size > LONG_MAX ? LONG_MAX : static_cast<long>(st.st_size);
  long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? std::ftell(m_plain) : whence == SEEK_END ? size : -1;
  if (base < 0 || offset < -base || offset > size - base) return false;
  return std::fseek(m_plain, base + offset, SEEK_SET) == 0;
}

long aFile::tell() const {
  if (m_member) return zip_tell(m_member);
  if (m_plain) return std::ftell(m_plain);
  return -1;
}

void aFile::close() {
  if (m_plain) std::fclose(m_plain);
  if (m_member) zip_close(m_member);
  m_plain = nullptr;
  m_member = nullptr;
}
