// Helpers shared by the tests: temporary directories, a captured log, file contents. A program
// linking the test support runs on a whole null platform until a test installs another.
#pragma once

#include <string>
#include <vector>

class aNullPlatform;

namespace test {

// The null platform installed for the whole test program.
aNullPlatform& defaultPlatform();

// A fresh directory removed with everything in it at the end of the scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory path with a trailing "/".
  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + name; }

 private:
  std::string m_path;
};

// Opens the engine log in a temporary file for the scope.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  // The whole log so far.
  std::string text() const;
  // The messages without their time stamps.
  std::vector<std::string> lines() const;
  bool contains(const std::string& fragment) const;
  void clear();

 private:
  TempDir m_dir;
  std::string m_path;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& data);

}  // namespace test
