// flock-based instance lock; the kernel drops the lock of a crashed copy, so it never goes stale.
#include "tessel/shell/a_singleinstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
const char kRaise[] = "raise\n";

bool fillAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}
}  // namespace

aSingleInstance::aSingleInstance(const char* name, const char* dir) {
  std::string base;
  if (dir && *dir) {
    base = std::string(dir) + "/" + name;
  } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    base = std::string(runtime) + "/" + name;
  } else {
    base = std::string("/tmp/") + name + "-" + std::to_string(getuid());
  }
  m_lockPath = base + ".lock";
  m_socketPath = base + ".sock";
}

aSingleInstance::~aSingleInstance() { release(); }

bool aSingleInstance::acquire() {
  if (m_lockFd >= 0) return true;
  int fd = open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // cannot guard: run anyway rather than refuse to start
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    if (errno == EWOULDBLOCK) {
      sendRaise();
      return false;
    }
    return true;
  }
  m_lockFd = fd;

  // We own the lock, so any socket file left behind is stale.
  sockaddr_un addr;
  if (fillAddress(m_socketPath, addr)) {
    unlink(m_socketPath.c_str());
    int s = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      chmod(m_socketPath.c_str(), 0600);
      m_listenFd = s;
    } else if (s >= 0) {
      close(s);
    }
  }
  return true;
}

void aSingleInstance::sendRaise() {
  sockaddr_un addr;
  if (!fillAddress(m_socketPath, addr)) return;
  int s = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) return;
  (void)!sendto(s, kRaise, sizeof kRaise - 1, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  close(s);
}

bool aSingleInstance::pollRaiseRequest() {
  if (m_listenFd < 0) return false;
  bool raise = false;
  // The socket is the user's own (mode 0600); still take nothing but the one known request.
  char buf[sizeof kRaise];
  for (;;) {
    ssize_t n = recv(m_listenFd, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (n == static_cast<ssize_t>(sizeof kRaise - 1) && std::memcmp(buf, kRaise, n) == 0) raise = true;
  }
  return raise;
}

void aSingleInstance::release() {
  if (m_listenFd >= 0) {
    close(m_listenFd);
    unlink(m_socketPath.c_str());
    m_listenFd = -1;
  }
  if (m_lockFd >= 0) {
    close(m_lockFd);
    m_lockFd = -1;
  }
}
