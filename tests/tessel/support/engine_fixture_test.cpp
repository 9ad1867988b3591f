// The headless engine fixture game tests build on: the whole engine runs on it, and it leaves
// nothing behind.
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tessel/graphics/a_graphserver.h"
#include "tessel/shell/a_log.h"

namespace {

class EngineFixtureTest : public test::EngineFixture {};

TEST_F(EngineFixtureTest, RunsTheGraphicsServerOnTheNullPlatformUnderTheVirtualClock) {
  engine.put("data/hello.txt", "hi");
  EXPECT_EQ(test::readFile(file_resolve("gamedata:hello.txt")), "hi");
  EXPECT_EQ(file_resolve("userdata:x"), engine.home() + "userdata/x");

  aTimer timer;
  timer.reset();
  // aTimer reads the virtual clock, so 2.5 seconds pass without waiting and the reading can be
  // compared directly.
  engine.clock.advance(2.5);
  EXPECT_FLOAT_EQ(timer.getSeconds(), 2.5f);

  {
    // The inner scope destroys the server before the recorded calls and the log are checked. One
    // beginFrame/endFrame pair accounts for the single present expected below.
    aGraphServer graphics(800, 600, false, true);
    graphics.beginFrame();
    graphics.endFrame();
  }
  const auto& calls = engine.platform.window.calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "createWindow"), calls.end());
  EXPECT_EQ(engine.platform.render.presents, 1);
  EXPECT_EQ(engine.platform.window.desc.title, "Test");
  EXPECT_TRUE(engine.log.contains("aGraphServer"));
}

TEST(HeadlessEngine, PutsBackWhatItChanged) {
  // Taken before the engine exists, with the home directory copied into a string for comparison
  // afterwards. A plain TEST keeps the fixture's own engine out of the way.
  const aPlatform* platform = platform_installed();
  const std::string home = app_homeDir();
  {
    // The closing brace runs the destructor, so the checks after it see the restored state.
    test::HeadlessEngine engine({"Korvane", "", "Korvane"});
    EXPECT_EQ(platform_installed(), &engine.platform.parts());
    EXPECT_STREQ(app_info().name, "Korvane");
    EXPECT_NE(app_homeDir(), home);
    EXPECT_TRUE(aFileServer::getSingleton());
  }
  EXPECT_EQ(platform_installed(), platform);
  EXPECT_EQ(app_homeDir(), home);
  EXPECT_STRNE(app_info().name, "Korvane");
  EXPECT_FALSE(aFileServer::getSingleton());
}

}  // namespace
