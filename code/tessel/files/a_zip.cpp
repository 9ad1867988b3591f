// Zip archive members through zziplib. The library is handed an I/O of our own: it never maps
// files (so every read it makes is a plain read we can see), it admits exactly the one archive
// the caller chose, and it checks an archive's trailer before the library parses it.
#include "tessel/files/a_zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zzip/plugin.h>
#include <zzip/zzip.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#ifndef O_BINARY
#define O_BINARY 0
#endif

const char* const kZipExtensions[3] = {".zip", ".vlt", ".pak"};

namespace {

zzip_strings_t g_extensions[] = {".zip", ".vlt", ".pak", nullptr};

// The archive file name the library may open during the current zip_open* call.
thread_local const char* t_admitted = nullptr;

// Reads exactly count bytes; false on error or early end.
template <class ReadFn>
bool readExactly(ReadFn readFn, int fd, unsigned char* buffer, long count) {
  long done = 0;
  while (done < count) {
    zzip_ssize_t n = readFn(fd, buffer + done, static_cast<zzip_size_t>(count - done));
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

// zziplib 0.13.72 scans the trailer area backwards for "PK\5\6" (and "PK\6\6") and then reads the
// whole record at the spot it found, even when the file ends before the record does: such a
// signature within the last 22 (56) bytes makes it read past its stack buffer. An archive like
// that is damaged anyway, so it is refused here, before the library sees it.
bool trailerIsSafe(int fd, const zzip_plugin_io& io) {
  zzip_off_t size = io.filesize(fd);
  if (size < 22) return false;
  unsigned char tail[56];
  long n = size < 56 ? static_cast<long>(size) : 56;
  if (io.seeks(fd, size - n, SEEK_SET) < 0) return false;
  if (!readExactly(io.read, fd, tail, n)) return false;
  for (long i = 0; i + 4 <= n; ++i) {
    if (tail[i] != 'P' || tail[i + 1] != 'K') continue;
    zzip_off_t pos = size - n + i;
    if (tail[i + 2] == 5 && tail[i + 3] == 6 && pos > size - 22) return false;
    if (tail[i + 2] == 6 && tail[i + 3] == 6 && pos > size - 56) return false;
  }
  return io.seeks(fd, 0, SEEK_SET) == 0;
}

// --- the file system, read with read(2), never mapped

zzip_ssize_t fsRead(int fd, void* buffer, zzip_size_t count) {
  for (;;) {
    ssize_t n = ::read(fd, buffer, count);
    if (n >= 0 || errno != EINTR) return n;
  }
}

zzip_off_t fsSeek(int fd, zzip_off_t offset, int whence) { return ::lseek(fd, offset, whence); }

zzip_off_t fsSize(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return -1;
  return st.st_size;
}

int fsClose(int fd) { return ::close(fd); }

zzip_plugin_io_handlers makeFsIo();
const zzip_plugin_io_handlers g_fsIo = makeFsIo();

int fsOpen(zzip_char_t* name, int, ...) {
  if (!t_admitted || std::strcmp(name, t_admitted) != 0) {
    errno = ENOENT;
    return -1;
  }
  int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !trailerIsSafe(fd, g_fsIo.fd)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

zzip_plugin_io_handlers makeFsIo() {
  zzip_plugin_io_handlers io;
  std::memset(&io, 0, sizeof io);
  io.fd.open = fsOpen;
  io.fd.close = fsClose;
  io.fd.read = fsRead;
  io.fd.seeks = fsSeek;
  io.fd.filesize = fsSize;
  io.fd.sys = 0;  // no mmap
  io.fd.type = 0;
  return io;
}

// --- archives held in memory: descriptors index a small table

struct MemorySlot {
  const unsigned char* data = nullptr;
  zzip_off_t size = 0;
  zzip_off_t pos = 0;
  bool used = false;
};

constexpr int kMemoryFdBase = 1 << 20;
std::mutex g_memoryLock;
std::vector<MemorySlot> g_memorySlots;
thread_local const unsigned char* t_memoryData = nullptr;
thread_local std::size_t t_memorySize = 0;
const char kMemoryArchive[] = "\x01memory.zip";
const char kMemoryBase[] = "\x01memory";

MemorySlot* memorySlot(int fd) {
  std::size_t i = static_cast<std::size_t>(fd - kMemoryFdBase);
  if (fd < kMemoryFdBase || i >= g_memorySlots.size() || !g_memorySlots[i].used) return nullptr;
  return &g_memorySlots[i];
}

zzip_ssize_t memRead(int fd, void* buffer, zzip_size_t count) {
  std::lock_guard<std::mutex> lock(g_memoryLock);
  MemorySlot* s = memorySlot(fd);
  if (!s) {
    errno = EBADF;
    return -1;
  }
  zzip_off_t left = s->size - s->pos;
  if (left <= 0) return 0;
  zzip_size_t n = count < static_cast<zzip_size_t>(left) ? count : static_cast<zzip_size_t>(left);
  std::memcpy(buffer, s->data + s->pos, n);
  s->pos += static_cast<zzip_off_t>(n);
  return static_cast<zzip_ssize_t>(n);
}

zzip_off_t memSeek(int fd, zzip_off_t offset, int whence) {
  std::lock_guard<std::mutex> lock(g_memoryLock);
  MemorySlot* s = memorySlot(fd);
  if (!s) {
    errno = EBADF;
    return -1;
  }
  zzip_off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->pos : whence == SEEK_END ? s->size : -1;
  if (base < 0 || offset < -base) {
    errno = EINVAL;
    return -1;
  }
  s->pos = base + offset;
  return s->pos;
}

zzip_off_t memSize(int fd) {
  std::lock_guard<std::mutex> lock(g_memoryLock);
  MemorySlot* s = memorySlot(fd);
  return s ? s->size : -1;
}

int memClose(int fd) {
  std::lock_guard<std::mutex> lock(g_memoryLock);
  MemorySlot* s = memorySlot(fd);
  if (!s) return -1;
  *s = MemorySlot();
  return 0;
}

zzip_plugin_io_handlers makeMemoryIo();
const zzip_plugin_io_handlers g_memoryIo = makeMemoryIo();

int memOpen(zzip_char_t* name, int, ...) {
  if (!t_admitted || std::strcmp(name, t_admitted) != 0 || !t_memoryData) {
    errno = ENOENT;
    return -1;
  }
  int fd;
  {
    std::lock_guard<std::mutex> lock(g_memoryLock);
    std::size_t i = 0;
    while (i < g_memorySlots.size() && g_memorySlots[i].used) ++i;
    if (i == g_memorySlots.size()) g_memorySlots.emplace_back();
    g_memorySlots[i] = MemorySlot{t_memoryData, static_cast<zzip_off_t>(t_memorySize), 0, true};
    fd = kMemoryFdBase + static_cast<int>(i);
  }
  if (!trailerIsSafe(fd, g_memoryIo.fd)) {
    memClose(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

zzip_plugin_io_handlers makeMemoryIo() {
  zzip_plugin_io_handlers io;
  std::memset(&io, 0, sizeof io);
  io.fd.open = memOpen;
  io.fd.close = memClose;
  io.fd.read = memRead;
  io.fd.seeks = memSeek;
  io.fd.filesize = memSize;
  io.fd.sys = 0;
  io.fd.type = 0;
  return io;
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

class aZipMember {
 public:
  ZZIP_FILE* file = nullptr;
  long size = 0;
  long pos = 0;      // where the caller is
  long realPos = 0;  // where the library's stream is; seeks are made when reading
};

bool zip_isSafeMemberName(const char* name) {
  if (!name || !*name || isSeparator(name[0])) return false;
  const char* part = name;
  for (const char* p = name;; ++p) {
    if (*p == 0 || isSeparator(*p)) {
      if (p - part == 2 && part[0] == '.' && part[1] == '.') return false;
      if (*p == 0) break;
      part = p + 1;
    }
  }
  return true;
}

namespace {

// zziplib searches "base/member" backwards for an archive "base" + extension; the I/O admits only
// the chosen archive, so the search ends there.
aZipMember* openThrough(const char* base, const char* admitted, const char* member, const zzip_plugin_io_handlers& io) {
  if (!zip_isSafeMemberName(member)) return nullptr;
  std::string name = std::string(base) + "/" + member;
  t_admitted = admitted;
  ZZIP_FILE* file =
      zzip_open_ext_io(name.c_str(), O_RDONLY | O_BINARY, ZZIP_CASELESS | ZZIP_ONLYZIP, g_extensions, &io);
  t_admitted = nullptr;
  if (!file) return nullptr;
  ZZIP_STAT st;
  // The declared size comes from the archive unchecked: cap it before anyone allocates for it.
  if (zzip_fstat(file, &st) != 0 || st.st_size < 0 || st.st_size > kZipMaxMemberSize) {
    zzip_close(file);
    return nullptr;
  }
  aZipMember* m = new aZipMember;
  m->file = file;
  m->size = st.st_size;
  return m;
}

}  // namespace

aZipMember* zip_openMember(const char* archivePath, const char* member) {
  if (!archivePath) return nullptr;
  std::size_t len = std::strlen(archivePath);
  for (const char* ext : kZipExtensions) {
    std::size_t extLen = std::strlen(ext);
    if (len > extLen && std::strcmp(archivePath + len - extLen, ext) == 0) {
      std::string base(archivePath, len - extLen);
      return openThrough(base.c_str(), archivePath, member, g_fsIo);
    }
  }
  return nullptr;
}

aZipMember* zip_openMemoryMember(const unsigned char* data, std::size_t size, const char* member) {
  if (!data) return nullptr;
  t_memoryData = data;
  t_memorySize = size;
  aZipMember* m = openThrough(kMemoryBase, kMemoryArchive, member, g_memoryIo);
  t_memoryData = nullptr;
  t_memorySize = 0;
  return m;
}

long zip_read(aZipMember* m, void* buffer, long count) {
  if (!m || !buffer || count < 0) return -1;
  if (count == 0 || m->pos >= m->size) return 0;
  if (m->pos != m->realPos) {
    if (zzip_seek(m->file, m->pos, SEEK_SET) != m->pos) return -1;
    m->realPos = m->pos;
  }
  long want = count < m->size - m->pos ? count : m->size - m->pos;
  zzip_ssize_t n = zzip_read(m->file, buffer, static_cast<zzip_size_t>(want));
  if (n < 0) return -1;
  if (n > want) n = want;
  m->pos += n;
  m->realPos = m->pos;
  return n;
}

bool zip_seek(aZipMember* m, long offset, int whence) {
  if (!m) return false;
  long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->size : -1;
  if (base < 0 || offset < -base || offset > m->size - base) return false;
  m->pos = base + offset;
  return true;
}

long zip_tell(const aZipMember* m) { return m ? m->pos : -1; }

long zip_size(const aZipMember* m) { return m ? m->size : -1; }

void zip_close(aZipMember* m) {
  if (!m) return;
  zzip_close(m->file);
  delete m;
}
