// A temporary home directory with a file server assigning "gamedata" and "userdata" below it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/test_support.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/shell/a_entry.h"

namespace test {

class HomeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oldHome = app_homeDir();
    m_home = m_root.path() + "game/";
    std::filesystem::create_directories(m_home + "data");
    std::filesystem::create_directories(m_home + "userdata");
    app_setHomeDir(m_home.c_str());
    m_fs = std::make_unique<aFileServer>();
    m_fs->assign("gamedata", "home:data/");
    m_fs->assign("userdata", "home:userdata/");
  }
  void TearDown() override {
    m_fs.reset();
    app_setHomeDir(m_oldHome.c_str());
  }

  // Writes a file below home, making its directories.
  void put(const std::string& relative, const std::string& data) {
    std::filesystem::path p(m_home + relative);
    std::filesystem::create_directories(p.parent_path());
    writeFile(p.string(), data);
  }

  TempDir m_root;  // home is a directory inside it, so its parent can hold archives too
  std::string m_home;
  std::string m_oldHome;
  std::unique_ptr<aFileServer> m_fs;
};

}  // namespace test
