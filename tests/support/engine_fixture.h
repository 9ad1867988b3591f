// The whole engine headless, for engine and game tests: a null platform installed, a virtual
// clock, a temporary home (with "data/" and "userdata/") and a file server assigning "gamedata"
// and "userdata" below it, the log captured. Everything is put back at the end.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/test_support.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/platform/null/a_nullplatform.h"
#include "tessel/shell/a_entry.h"
#include "tessel/shell/a_timer.h"

namespace test {

class HeadlessEngine {
 public:
  // app: what app_info() answers meanwhile (name, version line, window title).
  explicit HeadlessEngine(const aAppInfo& app = {"Test", "", "Test"});
  ~HeadlessEngine();
  HeadlessEngine(const HeadlessEngine&) = delete;
  HeadlessEngine& operator=(const HeadlessEngine&) = delete;

  // The home folder, with its trailing "/".
  const std::string& home() const { return m_home; }
  // Writes a file below home, making its folders ("data/levels/a.lev").
  void put(const std::string& relative, const std::string& data) const;

  aNullPlatform platform;
  aVirtualClock clock;
  LogCapture log;

 private:
  aPlatformInstall m_install{platform.parts()};
  TempDir m_root;
  std::string m_home;
  std::string m_oldHome;
  aAppInfo m_oldApp;

 public:
  std::unique_ptr<aFileServer> files;
};

class EngineFixture : public ::testing::Test {
 protected:
  HeadlessEngine engine;
};

}  // namespace test
