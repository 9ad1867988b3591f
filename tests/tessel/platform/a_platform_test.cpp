// Installing whole platforms, standing a double in for one part, and the run-time choice.
#include "tessel/platform/a_platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "support/test_support.h"
#include "tessel/platform/null/a_nullplatform.h"
#include "tessel/platform/select/a_platformselect.h"
#include "tessel/shell/a_log.h"
#include "tessel/shell/a_messagepump.h"

namespace {

// Checks how a platform, meaning one set of window, render, input, audio and keyboard parts, is
// installed, overridden in part and chosen by name. The installed platform is state of the whole
// process: aPlatformInstall sets it for a scope and puts the previous one back, and a part set on
// its own hides the platform's part until it is set to nullptr. The last test runs tessel_main()
// with the backend named in the environment and looks at what it leaves behind.
TEST(aPlatform, AnInstalledPlatformHandsOutItsOwnParts) {
  aNullPlatform platform;
  const aPlatform* before = platform_installed();
  {
    aPlatformInstall install(platform.parts());
    EXPECT_EQ(platform_installed(), &platform.parts());
    EXPECT_EQ(&platform_windowSystem(), &platform.window);
    EXPECT_EQ(&platform_renderDevice(), &platform.render);
    EXPECT_EQ(&platform_inputDevices(), &platform.input);
    EXPECT_EQ(&platform_audioDevice(), &platform.audio);
    EXPECT_EQ(&platform_keyboardLayout(), &platform.keyboard);
    EXPECT_STREQ(platform_installed()->name, "null");
  }
  EXPECT_EQ(platform_installed(), before) << "the scope puts the previous platform back";
}

TEST(aPlatform, ATestDoubleStandsInForOnePartUntilTakenBack) {
  aNullPlatform platform;
  aPlatformInstall install(platform.parts());
  aNullRenderDevice other;
  platform_setRenderDevice(&other);
  EXPECT_EQ(&platform_renderDevice(), &other);
  EXPECT_EQ(&platform_windowSystem(), &platform.window) << "the other parts stay the platform's";
  platform_setRenderDevice(nullptr);
  EXPECT_EQ(&platform_renderDevice(), &platform.render);
}

TEST(aPlatform, ANullPlatformCanUseTheTestsOwnRecordingDevice) {
  // Declared before the platform that refers to it, so it is destroyed after it.
  aNullRenderDevice mine;
  aNullPlatform platform(&mine);
  EXPECT_EQ(&platform.render, &mine);
  EXPECT_EQ(&platform.parts().render, &mine);
}

TEST(aPlatformDeathTest, UsingAPartWithoutAPlatformStopsWithAMessage) {
  // The block runs in a child process, so removing the platform there does not affect the other
  // tests.
  EXPECT_DEATH(
      {
        platform_install(nullptr);
        platform_windowSystem();
      },
      "window system was used before a platform was installed");
}

struct MakeCase {
  const char* name;
  const char* made;  // nullptr: no backend of that name
};

TEST(platform_make, BuildsTheNamedBackend) {
  // Names are matched exactly, case included; an unknown, empty or null name gives an empty result
  // instead of a default.
  const MakeCase cases[] = {{"sdl", "sdl"}, {"null", "null"}, {"SDL", nullptr}, {"", nullptr}, {nullptr, nullptr}};
  for (const MakeCase& c : cases) {
    auto backend = platform_make(c.name);
    if (!c.made) {
      // A null name cannot be streamed as text, hence the replacement.
      EXPECT_FALSE(backend) << (c.name ? c.name : "(null)");
      continue;
    }
    ASSERT_TRUE(backend) << c.name;
    EXPECT_STREQ(backend->parts().name, c.made);
  }
}

TEST(tessel_main, RunsTheGameOnTheChosenPlatformAndTakesItDownAfter) {
  test::TempDir home, runtime;
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  app_setHomeDir(home.path().c_str());
  setenv("TESSEL_PLATFORM", "null", 1);
  EXPECT_STREQ(platform_chosenName(), "null");
  const aPlatform* before = platform_installed();
  // Static, so that the callback can write to it without capturing anything.
  static std::string seen;
  seen.clear();
  const int rc = tessel_main(0, nullptr, {"Platformtest", "", ""}, [] {
    seen = platform_installed()->name;
    // The null window system records the calls of the run.
    platform_windowSystem().createWindow({});
  });
  unsetenv("TESSEL_PLATFORM");
  EXPECT_STREQ(platform_chosenName(), "sdl");
  // Clears the home folder, flags and shell hooks that the run used, before later tests see them.
  app_setHomeDir(nullptr);
  app_resetFlags();
  shell_services() = {};
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(seen, "null");
  EXPECT_EQ(platform_installed(), before);
  EXPECT_NE(test::readFile(home.file("tessel.log")).find("Application: Platformtest"), std::string::npos);
}

}  // namespace
