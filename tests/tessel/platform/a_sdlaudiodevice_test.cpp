// The SDL2_mixer audio device with SDL's "disk" driver, which writes the mixed output to a file:
// samples and streams of every format are heard, streams cross-fade, music plays from a zip.
#include "tessel/platform/sdl/a_sdlaudiodevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "support/audio_data.h"
#include "support/home_fixture.h"
#include "support/test_support.h"
#include "support/zip_writer.h"
#include "tessel/audio/a_music.h"
#include "tessel/audio/a_sound.h"

namespace {

// A stream source over bytes in memory.
struct MemorySource {
  std::string data;
  long pos = 0;
  int closes = 0;

  // The callbacks get this object as a bare pointer, so it must stay in place and outlive the
  // stream made from it.
  aAudioStreamSource source() {
    aAudioStreamSource s;
    s.user = this;
    s.read = [](void* u, void* buffer, long count) -> long {
      auto* m = static_cast<MemorySource*>(u);
      // Gives at most what is left: with 100 bytes, pos 90 and a request for 64 it returns 10, and
      // the next call returns 0 for the end.
      const long n = std::min<long>(count, static_cast<long>(m->data.size()) - m->pos);
      if (n <= 0) return 0;
      std::memcpy(buffer, m->data.data() + m->pos, static_cast<std::size_t>(n));
      m->pos += n;
      return n;
    };
    s.length = [](void* u) -> long { return static_cast<long>(static_cast<MemorySource*>(u)->data.size()); };
    s.seek = [](void* u, long offset) {
      auto* m = static_cast<MemorySource*>(u);
      // An offset equal to the size is accepted; it is the position just past the last byte.
      if (offset < 0 || offset > static_cast<long>(m->data.size())) return false;
      m->pos = offset;
      return true;
    };
    // Counts instead of freeing anything, so a test can tell one close from none or two.
    s.close = [](void* u) { ++static_cast<MemorySource*>(u)->closes; };
    return s;
  }
};

// Waits (the mixer runs in real time) until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 10) {
    if (condition()) return true;
    SDL_Delay(10);
  }
  // One more look after the last delay, in case the condition became true during it.
  return condition();
}

class DiskAudio : public test::HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    m_output = m_root.file("mixed.raw");
    // SDL reads both variables when the audio is opened, so they have to be set before a test
    // calls device.open().
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", m_output.c_str(), 1);
  }
  void TearDown() override {
    // Often a second close, as peak() has already closed the device; a test that stopped early
    // still needs it.
    device.close();
    // Later tests in the same process get the dummy driver again.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    HomeFixture::TearDown();
  }
  // The peak of everything mixed so far; closes the device so the file is complete.
  int peak() {
    // This makes peak() the last step of a test: nothing can be played on the device afterwards.
    device.close();
    return test::peakOfS16(test::readFile(m_output));
  }

  std::string m_output;
  aSdlAudioDevice device;
};

struct Format {
  const char* name;
  std::function<std::string()> make;
};

// Lets GoogleTest print the format's name for a parameter instead of its raw bytes.
void PrintTo(const Format& format, std::ostream* os) { *os << format.name; }

// Holds functions instead of finished data, so the encoding happens when a test runs and not while
// the tests are being registered.
std::vector<Format> formats() {
  return {{"wav", [] { return test::makeWav(0.4); }},
          {"ogg", [] { return test::makeOgg(0.4); }},
          {"mp3", [] { return test::makeMp3(0.4); }},
          {"mp2", [] { return test::makeMp2(0.4); }}};
}

class DiskAudioFormats : public DiskAudio, public ::testing::WithParamInterface<Format> {};

TEST_P(DiskAudioFormats, StreamIsDecodedAndHeard) {
  MemorySource file{GetParam().make()};
  // An empty result means the encoder is missing on this machine, which skips the format instead
  // of failing it.
  if (file.data.empty()) GTEST_SKIP() << "no encoder for " << GetParam().name;
  ASSERT_TRUE(device.open(44100)) << SDL_GetError();
  const aAudioHandle stream = device.createStream(file.source(), false);
  ASSERT_NE(stream, 0u);
  ASSERT_TRUE(device.playStream(stream, true));
  EXPECT_TRUE(device.isChannelPlaying(stream));
  // Not looping: it ends by itself.
  EXPECT_TRUE(waitFor([&] { return !device.isChannelPlaying(stream); }, 3000));
  device.freeStream(stream);
  // Freeing the stream closes its source exactly once.
  EXPECT_EQ(file.closes, 1);
  // Samples reach 32767 at most, so 8000 is clearly a tone and not leftover noise.
  EXPECT_GT(peak(), 8000);
}

TEST_P(DiskAudioFormats, SampleIsDecodedAndHeard) {
  const std::string data = GetParam().make();
  if (data.empty()) GTEST_SKIP() << "no encoder for " << GetParam().name;
  ASSERT_TRUE(device.open(44100)) << SDL_GetError();
  const aAudioHandle sample = device.loadSample(data.data(), static_cast<unsigned>(data.size()), 32);
  ASSERT_NE(sample, 0u) << Mix_GetError();
  const aAudioHandle channel = device.playSample(sample, 100);
  ASSERT_NE(channel, 0u);
  EXPECT_TRUE(device.isChannelPlaying(channel));
  EXPECT_TRUE(waitFor([&] { return !device.isChannelPlaying(channel); }, 3000));
  EXPECT_GT(peak(), 8000);
}

INSTANTIATE_TEST_SUITE_P(Audio, DiskAudioFormats, ::testing::ValuesIn(formats()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiskAudio, UndecodableDataIsRefusedAndTheSourceClosed) {
  ASSERT_TRUE(device.open(44100));
  MemorySource junk{"OggS but nothing of a real stream follows"};
  EXPECT_EQ(device.createStream(junk.source(), true), 0u);
  // The device takes over the source even when it refuses the data, so the caller must not close
  // it again.
  EXPECT_EQ(junk.closes, 1);
  // A WAV whose data chunk claims more than the file holds is refused, as a sample and a stream.
  std::string truncated = test::makeWav(0.2);
  truncated.resize(truncated.size() / 2);
  EXPECT_EQ(device.loadSample(truncated.data(), static_cast<unsigned>(truncated.size()), 32), 0u);
  MemorySource cut{truncated};
  EXPECT_EQ(device.createStream(cut.source(), true), 0u);
  const std::string text = "not audio";
  EXPECT_EQ(device.loadSample(text.data(), static_cast<unsigned>(text.size()), 32), 0u);
  // None of the refused data may have reached the output.
  EXPECT_EQ(peak(), 0);
}

TEST_F(DiskAudio, PlaybacksPerSampleAreLimitedAndLoopingPlaysOn) {
  ASSERT_TRUE(device.open(44100));
  const std::string wav = test::makeWav(0.05);
  // The last argument limits how many playbacks of this sample run at once: three of the four
  // calls below get a channel and the fourth gets 0.
  const aAudioHandle sample = device.loadSample(wav.data(), static_cast<unsigned>(wav.size()), 3);
  ASSERT_NE(sample, 0u);
  device.setSampleLoop(sample, true);
  std::vector<aAudioHandle> channels;
  for (int i = 0; i < 4; ++i) channels.push_back(device.playSample(sample, 50));
  EXPECT_NE(channels[2], 0u);
  EXPECT_EQ(channels[3], 0u);
  SDL_Delay(200);  // four times the sample's length
  EXPECT_TRUE(device.isChannelPlaying(channels[0]));
  device.slideChannelVolume(channels[0], kSlideToSilenceAndStop, 50);
  EXPECT_TRUE(waitFor([&] { return !device.isChannelPlaying(channels[0]); }, 2000));
  device.stopChannel(channels[1]);
  EXPECT_FALSE(device.isChannelPlaying(channels[1]));
  // Channels 0 and 1 have ended, so only one of the three places is still in use.
  EXPECT_NE(device.playSample(sample, 50), 0u);  // room again
  EXPECT_TRUE(device.isChannelPlaying(channels[2]));
}

TEST_F(DiskAudio, ManySamplesAtOnceGetMoreMixerChannels) {
  ASSERT_TRUE(device.open(44100));
  // A full second long, so the first playbacks are still running when the last ones are counted.
  const std::string wav = test::makeWav(1.0);
  std::vector<aAudioHandle> samples;
  int playing = 0;
  for (int i = 0; i < 3; ++i) {
    samples.push_back(device.loadSample(wav.data(), static_cast<unsigned>(wav.size()), 32));
    // Twenty each stays under the limit of 32 per sample, so only the mixer's total could stop the
    // 60 playbacks.
    for (int j = 0; j < 20; ++j) {
      const aAudioHandle ch = device.playSample(samples.back(), 1);
      playing += ch != 0 && device.isChannelPlaying(ch);
    }
  }
  EXPECT_EQ(playing, 60);
}

class DiskMusic : public DiskAudio {
 protected:
  void SetUp() override {
    DiskAudio::SetUp();
    // aMusic finds its device through the platform, so the disk device is installed there for
    // these tests.
    platform_setAudioDevice(&device);
  }
  void TearDown() override {
    platform_setAudioDevice(nullptr);
    DiskAudio::TearDown();
  }
  test::LogCapture log;
};

TEST_F(DiskMusic, OggInsideAZipArchiveStreams) {
  const std::string ogg = test::makeOgg(0.3);
  if (ogg.empty()) GTEST_SKIP() << "oggenc missing";
  // The archive takes the place of a folder: menu.ogg inside music.zip is opened as
  // music/menu.ogg.
  put("data/music.zip", test::makeZip({{"menu.ogg", ogg, true}}));
  {
    aMusic music("gamedata:music/menu.ogg", 1.0f);
    ASSERT_TRUE(music.isLoaded());
    EXPECT_EQ(audio_userCount(), 1);
    music.play(0);
    // Longer than the 0.3 seconds of music, so it can only still be playing if it has looped.
    SDL_Delay(450);
    EXPECT_TRUE(music.isPlaying());  // looped past its end
  }
  EXPECT_EQ(audio_userCount(), 0);
  EXPECT_FALSE(device.isOpen());  // the last audio object closed the device
  EXPECT_GT(test::peakOfS16(test::readFile(m_output)), 8000);
}

TEST_F(DiskMusic, OneFadesOutWhileTheNextFadesIn) {
  // The two files differ in sample rate and channel count, so both have to be converted to play
  // together.
  put("data/music/menu.wav", test::makeWav(0.5, 22050, 1, 330.0));
  put("data/music/game.wav", test::makeWav(0.5, 44100, 2, 550.0));
  aMusic menu("gamedata:music/menu.wav", 1.0f);
  aMusic game("gamedata:music/game.wav", 0.8f);
  menu.play(0);
  SDL_Delay(100);
  menu.fadeOut(300);
  game.play(300);
  // Neither call waited for the other: both streams are playing now.
  EXPECT_TRUE(menu.isPlaying());
  EXPECT_TRUE(game.isPlaying());
  EXPECT_TRUE(waitFor([&] { return !menu.isPlaying(); }, 3000));
  EXPECT_TRUE(game.isPlaying());
  // And back again, the game music stopped at once.
  game.stop();
  // A piece that has faded out completely can be started again from the same object.
  menu.play(100);
  EXPECT_FALSE(game.isPlaying());
  EXPECT_TRUE(menu.isPlaying());
  SDL_Delay(150);
  EXPECT_GT(peak(), 8000);
}

TEST_F(DiskMusic, PausedOutputIsSilent) {
  put("data/music/menu.wav", test::makeWav(0.5));
  aMusic menu("gamedata:music/menu.wav", 1.0f);
  device.pauseAll();
  menu.play(0);
  SDL_Delay(150);
  // Pausing silences the output but does not end the playback, so it still counts as playing.
  EXPECT_TRUE(menu.isPlaying());
  // Reads the file directly, because peak() would close the device that is resumed next.
  EXPECT_EQ(test::peakOfS16(test::readFile(m_output)), 0);
  device.resumeAll();
  SDL_Delay(150);
  EXPECT_GT(peak(), 8000);
}

TEST(SdlAudioDevice, FallsBackToTheSilentOutput) {
  // A driver that does not exist makes the real open fail, which forces the fallback.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  aSdlAudioDevice device;
  platform_setAudioDevice(&device);
  {
    test::LogCapture log;
    test::TempDir dir;
    test::writeFile(dir.file("beep.wav"), test::makeWav(0.1));
    aSound sound(dir.file("beep.wav").c_str(), 1.0f, 1.0f);
    EXPECT_TRUE(log.contains("Cannot initialize sound device, so use \"no sound\""));
    EXPECT_TRUE(device.isOpen());
    EXPECT_TRUE(sound.isLoaded());
    sound.play();
    // Sounds load and count as playing without any real output, so game code needs no special
    // case.
    EXPECT_TRUE(sound.isPlaying());
  }
  // The sound was the last user, and its end closes the silent device just like a real one.
  EXPECT_FALSE(device.isOpen());
  platform_setAudioDevice(nullptr);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
