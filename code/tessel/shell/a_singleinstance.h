// Keeps one running copy per user: a lock file, plus a local socket through which a second copy
// asks the running one to restore and raise its window.
#pragma once

#include <string>

class aSingleInstance {
 public:
  // name: the instance name ("Korvane"); dir: where the lock and socket live (default:
  // $XDG_RUNTIME_DIR, else /tmp with the user id in the file names).
  explicit aSingleInstance(const char* name, const char* dir = nullptr);
  ~aSingleInstance();

  // Takes the lock. False when another copy holds it; that copy has then been asked to raise
  // its window.
  bool acquire();
  // Serves the socket without waiting; true when a raise request arrived.
  bool pollRaiseRequest();
  void release();

  const std::string& lockPath() const { return m_lockPath; }
  const std::string& socketPath() const { return m_socketPath; }

 private:
  void sendRaise();

  std::string m_lockPath;
  std::string m_socketPath;
  int m_lockFd = -1;
  int m_listenFd = -1;
};
