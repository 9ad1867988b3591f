// The game's sound as it is heard: the real game over the built data, mixed by SDL's disk driver
// into a file while the flow goes from the menus into a level and through its completion.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/actors/c_bonus.h"
#include "game/actors/c_levelstatus.h"
#include "game/flow/c_current.h"
#include "game/flow/c_game.h"
#include "game/world/c_level.h"
#include "game_fixture.h"
#include "tessel/audio/a_music.h"
#include "tessel/platform/sdl/a_sdlaudiodevice.h"

namespace {

class GameAudio : public test::GameFixture {
 protected:
  aAudioDevice* soundDevice() override { return &m_device; }

  void SetUp() override {
    m_output = m_home.path() + "mixed.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", m_output.c_str(), 1);
    GameFixture::SetUp();
    CurrentName().clear();
    CurrentProgress() = GameProgress{};
    CurrentSettings() = GameSettings{};
    CurrentSettings().fullscreen = 0;
  }
  void TearDown() override {
    GameFixture::TearDown();
    m_device.close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  // Frames at the pace the mixer plays, so the output file follows the game's time.
  void realFrames(int n) {
    for (int i = 0; i < n; ++i) {
      frames(1);
      SDL_Delay(16);
    }
  }
  // Loudness of the last `seconds` of output mixed so far (16-bit stereo, 44100 Hz).
  double recentDb(double seconds) {
    const std::string pcm = test::readFile(m_output);
    const std::size_t samples = pcm.size() / 2;
    const std::size_t want = std::size_t(seconds * 44100) * 2;
    if (samples < want) return -200.0;
    const auto* s = reinterpret_cast<const std::int16_t*>(pcm.data());
    double sum = 0;
    for (std::size_t i = samples - want; i < samples; ++i) sum += double(s[i]) * s[i];
    const double rms = std::sqrt(sum / double(want)) / 32768.0;
    return rms > 0 ? 20 * std::log10(rms) : -200.0;
  }

  aSdlAudioDevice m_device;
  std::string m_output;
};

TEST_F(GameAudio, MenuMusicLevelTrackJingleAndEffectsAreHeard) {
  open();
  realFrames(60);
  EXPECT_GT(recentDb(0.5), -45.0) << "the menu music plays under the name entry";
  type("Echo");
  ASSERT_TRUE(click("Ok"));
  ASSERT_TRUE(click("New"));
  ASSERT_TRUE(click("Easy"));
  ASSERT_TRUE(click("Ok"));
  skipStory();
  frames(2);
  ASSERT_TRUE(topIs("LevelStart"));
  ASSERT_TRUE(click("Start"));
  ASSERT_NE(game().GetGameMusic(), nullptr);
  realFrames(90);
  EXPECT_TRUE(game().GetGameMusic()->isPlaying());
  EXPECT_FALSE(game().GetMenuMusic()->isPlaying()) << "the menu music faded out for the level";
  EXPECT_GT(recentDb(0.5), -45.0) << "the level's track is heard";

  ASSERT_TRUE(completeLevel());
  realFrames(30);
  EXPECT_GT(recentDb(0.4), -45.0) << "the level-complete jingle is heard";
  EXPECT_FLOAT_EQ(game().GetCountUpTimer(), 0.0f) << "the count-up waits for the jingle";
  realFrames(200);
  EXPECT_GT(game().GetCountUpTimer(), 0.0f) << "the jingle ended and the count-up ran";
}

}  // namespace
