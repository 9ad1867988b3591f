// Temporary directories and a captured log for the tests.
#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tessel/platform/null/a_nullplatform.h"
#include "tessel/shell/a_log.h"

namespace {
// Every test program runs on a whole null platform unless a test installs another one
// (aPlatformInstall) or stands a double in for one part (platform_set...).
struct DefaultPlatform {
  DefaultPlatform() { platform_install(&platform.parts()); }
  ~DefaultPlatform() {
    if (platform_installed() == &platform.parts()) platform_install(nullptr);
  }
  aNullPlatform platform;
} g_defaultPlatform;
}  // namespace

namespace test {

aNullPlatform& defaultPlatform() { return g_defaultPlatform.platform; }

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "korvane-test-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  m_path = std::string(made ? made : tmpl.c_str()) + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
}

LogCapture::LogCapture() : m_path(m_dir.file("tessel.log")) { log_open(m_path.c_str()); }

LogCapture::~LogCapture() { log_close(); }

std::string LogCapture::text() const { return readFile(m_path); }

std::vector<std::string> LogCapture::lines() const {
  std::vector<std::string> out;
  std::istringstream in(text());
  std::string line;
  while (std::getline(in, line)) {
    // "[hh:mm:ss:mmm] " is 15 characters; continuation lines of a multi-line message have none.
    if (line.size() >= 15 && line[0] == '[' && line[13] == ']')
      out.push_back(line.substr(15));
    else
      out.push_back(line);
  }
  return out;
}

bool LogCapture::contains(const std::string& fragment) const { return text().find(fragment) != std::string::npos; }

void LogCapture::clear() {
  log_close();
  std::ofstream(m_path, std::ios::trunc).close();
  log_open(m_path.c_str());
}

}  // namespace test
