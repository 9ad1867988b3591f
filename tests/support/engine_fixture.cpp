// The headless engine's set-up and teardown.
#include "support/engine_fixture.h"

#include <filesystem>

#include "tessel/shell/a_messagepump.h"

namespace test {

// Points the process-wide app info, timer and home folder at test ones. The old home and info are
// saved in the initialiser list, before anything replaces them, and the home is set before the
// file server gets its "home:" assigns. The destructor drops the server first, then restores the
// rest.
HeadlessEngine::HeadlessEngine(const aAppInfo& app) : m_oldHome(app_homeDir()), m_oldApp(app_info()) {
  app_setInfo(app);
  timer_setSource(&clock);
  m_home = m_root.path() + "game/";
  std::filesystem::create_directories(m_home + "data");
  std::filesystem::create_directories(m_home + "userdata");
  app_setHomeDir(m_home.c_str());
  files = std::make_unique<aFileServer>();
  files->assign("gamedata", "home:data/");
  files->assign("userdata", "home:userdata/");
}

HeadlessEngine::~HeadlessEngine() {
  files.reset();
  app_setHomeDir(m_oldHome.c_str());
  app_setInfo(m_oldApp);
  timer_setSource(nullptr);
  app_resetFlags();
  shell_services() = {};
}

void HeadlessEngine::put(const std::string& relative, const std::string& data) const {
  const std::filesystem::path p(m_home + relative);
  std::filesystem::create_directories(p.parent_path());
  writeFile(p.string(), data);
}

}  // namespace test
