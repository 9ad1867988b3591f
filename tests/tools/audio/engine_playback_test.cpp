// The generated sounds and music played by the engine's sound manager and music streams on
// SDL's disk driver, which writes the mixed output to a file: what the game will play is heard.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "support/test_support.h"
#include "tessel/audio/a_music.h"
#include "tessel/audio/a_sound.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/platform/sdl/a_sdlaudiodevice.h"

namespace {

bool waitFor(const std::function<bool()>& condition, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 10) {
    if (condition()) return true;
    SDL_Delay(10);
  }
  return condition();
}

// The mixed output, 16-bit stereo at 44100 Hz, in windows of 50 ms.
struct Output {
  std::vector<double> windowDb;  // RMS of each window
  static constexpr double kWindow = 0.05;
  double loudestDb() const {
    double m = -200.0;
    for (double w : windowDb) m = std::max(m, w);
    return m;
  }
  // The first window at or above the level, in seconds from the start; -1 when none.
  double firstAbove(double db) const {
    for (std::size_t i = 0; i < windowDb.size(); ++i)
      if (windowDb[i] >= db) return double(i) * kWindow;
    return -1.0;
  }
};

Output readOutput(const std::string& path) {
  const std::string pcm = test::readFile(path);
  const auto* s = reinterpret_cast<const std::int16_t*>(pcm.data());
  const std::size_t count = pcm.size() / 2;
  const std::size_t window = std::size_t(44100 * Output::kWindow) * 2;
  Output out;
  for (std::size_t first = 0; first + window <= count; first += window) {
    double sum = 0.0;
    for (std::size_t i = first; i < first + window; ++i) sum += double(s[i]) * s[i];
    const double rms = std::sqrt(sum / double(window)) / 32768.0;
    out.windowDb.push_back(rms > 0 ? 20.0 * std::log10(rms) : -200.0);
  }
  return out;
}

class GeneratedAudioOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    m_output = m_dir.file("mixed.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", m_output.c_str(), 1);
    platform_setAudioDevice(&m_device);
    m_fs = std::make_unique<aFileServer>();
    m_fs->assign("gamedata", (std::string(KORVANE_SOUND_DIR) + "/../").c_str());
  }
  void TearDown() override {
    m_fs.reset();
    m_device.close();
    platform_setAudioDevice(nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // Everything mixed so far; the device is closed first so the file is complete.
  Output output() {
    m_device.close();
    return readOutput(m_output);
  }

  test::TempDir m_dir;
  test::LogCapture m_log;
  std::string m_output;
  aSdlAudioDevice m_device;
  std::unique_ptr<aFileServer> m_fs;
};

TEST_F(GeneratedAudioOnDisk, EveryEffectLoadsAndTheJingleIsHeardUntilItEnds) {
  aSoundManager sounds("gamedata:sounds", "gamedata:sounds/properties.txt", "gamedata:sounds");
  const unsigned listed = sounds.countList("load.txt");
  sounds.loadList("load.txt");
  ASSERT_TRUE(m_device.isOpen());
  EXPECT_GT(listed, 30u);
  EXPECT_EQ(sounds.soundCount(), listed);
  for (const auto& p : sounds.properties()) EXPECT_TRUE(sounds.find(p.name.c_str())->isLoaded()) << p.name;
  EXPECT_FALSE(m_log.contains("Cannot")) << m_log.text();

  aSound* jingle = sounds.find("LevelCompleted");
  ASSERT_NE(jingle, nullptr);
  sounds.setVolume(0.8f);
  const auto started = std::chrono::steady_clock::now();
  jingle->play();
  EXPECT_TRUE(jingle->isPlaying());
  ASSERT_TRUE(waitFor([&] { return !jingle->isPlaying(); }, 5000));
  const double played = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The mixer runs in real time; the count-up of the level-complete screen waits this long.
  EXPECT_GT(played, 1.8);
  sounds.find("BonusExplosion")->play();
  SDL_Delay(300);
  const Output out = output();
  EXPECT_GT(out.loudestDb(), -20.0);
  // The jingle and the explosion are heard: at least two seconds of the output carry sound.
  const auto heard = std::count_if(out.windowDb.begin(), out.windowDb.end(), [](double w) { return w > -40.0; });
  EXPECT_GE(double(heard) * Output::kWindow, 2.0);
}

TEST_F(GeneratedAudioOnDisk, MenuMusicFadesInAndALevelTrackCrossFadesWithoutAGap) {
  {
    aMusic menu("gamedata:music/menu.ogg", 1.0f);
    aMusic first("gamedata:music/meadow.ogg", 1.0f);
    aMusic second("gamedata:music/caverns.ogg", 1.0f);
    ASSERT_TRUE(menu.isLoaded());
    ASSERT_TRUE(first.isLoaded());
    ASSERT_TRUE(second.isLoaded());
    menu.play(700);
    SDL_Delay(1200);
    // A level is prepared: the menu fades out, the level's track fades in.
    menu.fadeOut(700);
    first.play(700);
    SDL_Delay(1200);
    EXPECT_FALSE(menu.isPlaying());
    EXPECT_TRUE(first.isPlaying());
    // The next level: its track takes over.
    first.fadeOut(300);
    second.play(700);
    SDL_Delay(1000);
    EXPECT_FALSE(first.isPlaying());
    EXPECT_TRUE(second.isPlaying());
  }
  const Output out = output();
  ASSERT_GT(out.windowDb.size(), 60u);
  // The fade-in rises from near silence; after it no window is silent, through both hand-overs.
  EXPECT_LT(out.windowDb[0], out.windowDb[14] - 10.0);
  for (std::size_t i = 8; i < 68 && i + 1 < out.windowDb.size(); ++i)
    EXPECT_GT(out.windowDb[i], -40.0) << "silent at " << double(i) * Output::kWindow << " s";
  EXPECT_FALSE(m_log.contains("Error loading music")) << m_log.text();
}

}  // namespace
