// Sounds and the sound manager over the silent recording device.
#include "tessel/audio/a_soundmanager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tessel/audio/a_music.h"
#include "tessel/audio/audio_fixture.h"
#include "tessel/shell/a_messagepump.h"

namespace {

// Drives the sound manager, single sounds and music against a device that records its calls as
// text, so the tests check what was asked of the device instead of listening to it. The fixture
// writes wave files, a properties table and a load list; a test then makes a manager, loads the
// list and looks sounds up by name. Many tests clear the recorded calls just before the step they
// examine, so that positions and counts in the list refer to that step alone. The later tests
// cover file extensions, data signatures and streamed music.
class SoundManagerTest : public test::AudioFixture {
 protected:
  // The base set-up runs before anything is written. The list has four lines but yields two
  // sounds, as beep is repeated and unknown has no properties entry; fake.wav has a good extension
  // and bad contents.
  void SetUp() override {
    AudioFixture::SetUp();
    put("data/sounds/beep.wav", test::makeWav(0.1));
    put("data/sounds/boom.wav", test::makeWav(0.2));
    put("data/sounds/fake.wav", "this is not a sound");
    put("data/sounds/properties.txt",
        "beep.wav 1 0.5\n"
        "boom.wav 0 1\n"
        "fake.wav 0 1\n"
        "tune.flac 0 1\n"
        "beep.ogg 0 0.25\n");  // the first entry named beep wins
    put("data/sounds/load.txt", "beep\nboom\nbeep\nunknown\n");
  }
  // Loads no sounds yet; a test can still replace the properties file before calling this, and has
  // to call loadList afterwards.
  std::unique_ptr<aSoundManager> make() {
    return std::make_unique<aSoundManager>("gamedata:sounds", "gamedata:sounds/properties.txt", "gamedata:sounds");
  }
};

// Five lines give four entries because the blank one is skipped. The name ends at the last dot, so
// two.dots.ogg becomes two.dots, and a line with only a file name gets no loop and volume 1.
TEST_F(SoundManagerTest, ReadsPropertiesIntoNamesLoopFlagsAndVolumes) {
  put("data/sounds/properties.txt", "beep.wav 1 0.5\nnoext 0 0.3\ntwo.dots.ogg 0 0.25\nbare.wav\n  \n");
  auto manager = make();
  const auto& p = manager->properties();
  ASSERT_EQ(p.size(), 4u);
  struct Expected {
    const char* file;
    const char* name;
    bool loop;
    float volume;
  } expected[] = {{"beep.wav", "beep", true, 0.5f},
                  {"noext", "noext", false, 0.3f},
                  {"two.dots.ogg", "two.dots", false, 0.25f},
                  {"bare.wav", "bare", false, 1.0f}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(p[i].file, expected[i].file);
    EXPECT_EQ(p[i].name, expected[i].name);
    EXPECT_EQ(p[i].loop, expected[i].loop);
    EXPECT_FLOAT_EQ(p[i].volume, expected[i].volume);
  }
  EXPECT_TRUE(log.contains("aSoundManager. Sound name don't have extension: noext"));
}

// The device takes percentages: own volume 0.5 times manager volume 0.8 gives 40.
TEST_F(SoundManagerTest, LoopingBeepPlaysAtFortyWithEffectsVolumeEightTenths) {
  auto manager = make();
  manager->loadList("load.txt");
  aSound* beep = manager->find("beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_TRUE(beep->isLooping());
  EXPECT_FLOAT_EQ(beep->getOwnVolume(), 0.5f);
  manager->setVolume(0.8f);
  device.calls.clear();
  beep->play();
  ASSERT_EQ(device.calls.size(), 1u);
  EXPECT_EQ(device.calls[0].substr(device.calls[0].find(" volume")), " volume 40");
  EXPECT_TRUE(beep->isPlaying());
  // The loop flag is the sample's.
  const std::string first = device.calls[0];
  // "playSample " is 11 characters long, so the text from there starts with the sample handle, and
  // stoul stops at the space after it.
  const aAudioHandle sample = static_cast<aAudioHandle>(std::stoul(first.substr(11)));
  EXPECT_TRUE(device.getSampleLoop(sample));
  // A volume change reaches the playing channel.
  beep->setVolume(0.5f);
  EXPECT_EQ(device.calls.back().substr(device.calls.back().rfind(' ')), " 25");
}

// The order matters: the old playback is stopped first and then a new one starts, so one sound
// object does not overlap itself. Overlapping takes clones.
TEST_F(SoundManagerTest, PlayingAPlayingSoundRestartsIt) {
  auto manager = make();
  manager->loadList("load.txt");
  aSound* boom = manager->find("boom");
  ASSERT_NE(boom, nullptr);
  boom->play();
  ASSERT_TRUE(boom->isPlaying());
  device.calls.clear();
  boom->play();
  ASSERT_EQ(device.calls.size(), 2u);
  EXPECT_EQ(device.calls[0].rfind("stop ", 0), 0u);
  EXPECT_EQ(device.calls[1].rfind("playSample ", 0), 0u);
  EXPECT_TRUE(boom->isPlaying());
}

TEST_F(SoundManagerTest, ListLoadsOnceAndNamesListedTwiceLoadOnce) {
  // A static can be used by the lambda without capturing it. It keeps its value between repeated
  // runs of the test, hence the separate reset.
  static int progress = 0;
  progress = 0;
  auto manager = make();
  manager->setProgressCallback([](int) { ++progress; });
  EXPECT_EQ(manager->countList("load.txt"), 4u);
  manager->loadList("load.txt");
  // Progress counts list lines, not loaded files: the repeated beep and the unknown name each
  // count too.
  EXPECT_EQ(progress, 4);
  EXPECT_EQ(manager->soundCount(), 2u);  // beep, boom; unknown has no properties entry
  EXPECT_EQ(countCalls("loadSample"), 2);
  // Loading the same list again is a no-op, so neither the progress nor the number of device loads
  // moves.
  manager->loadList("load.txt");
  EXPECT_EQ(progress, 4);
  EXPECT_EQ(countCalls("loadSample"), 2);

  // Another list loads only what is not there yet.
  put("data/sounds/more.txt", "boom\nfake\n");
  manager->loadList("more.txt");
  // Two more lines bring progress from 4 to 6, although boom was already there. The broken fake
  // still gets a sound object, which makes three.
  EXPECT_EQ(progress, 6);
  EXPECT_EQ(manager->soundCount(), 3u);
  EXPECT_TRUE(log.contains("aSound. Error loading sound: gamedata:sounds/fake.wav"));
  EXPECT_EQ(countCalls("loadSample"), 2);  // the text file never reached the device
  ASSERT_NE(manager->find("fake"), nullptr);
  EXPECT_FALSE(manager->find("fake")->isLoaded());
  manager->find("fake")->play();  // plays nothing, no crash
  EXPECT_FALSE(manager->find("fake")->isPlaying());
}

TEST_F(SoundManagerTest, BadVolumeIsLoggedAndIgnored) {
  auto manager = make();
  manager->loadList("load.txt");
  manager->setVolume(0.8f);
  // NaN is in the list because it compares false with both limits, so a check for "below 0 or
  // above 1" alone would let it through.
  for (float bad : {1.5f, -0.1f, std::numeric_limits<float>::quiet_NaN()}) {
    // Clearing the log each time makes every bad value produce its own message.
    log.clear();
    manager->setVolume(bad);
    EXPECT_TRUE(log.contains("aSoundManager. Bad volume value")) << bad;
    EXPECT_FLOAT_EQ(manager->getVolume(), 0.8f);
    EXPECT_FLOAT_EQ(manager->find("boom")->getVolume(), 0.8f);
  }
  // Both ends of the range are legal values, and the final 0 must reach the sounds already loaded.
  manager->setVolume(1.0f);
  manager->setVolume(0.0f);
  EXPECT_FLOAT_EQ(manager->find("boom")->getVolume(), 0.0f);
}

TEST_F(SoundManagerTest, FindIsExactAndClonesShareTheSample) {
  auto manager = make();
  manager->loadList("load.txt");
  // Lookup is case sensitive: beep is loaded, Beep is not found.
  EXPECT_EQ(manager->find("Beep"), nullptr);
  EXPECT_TRUE(log.contains("aSoundManager. Cannot find sound: Beep"));
  EXPECT_EQ(manager->clone(nullptr), nullptr);
  EXPECT_TRUE(log.contains("aSoundManager. Cannot clone NULL sound"));

  aSound* boom = manager->find("boom");
  // Remembered before cloning, to show that two clones cause no further loads.
  const int loads = countCalls("loadSample");
  aSound* a = manager->clone(boom);
  aSound* b = manager->clone(boom);
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->ownsSample());
  EXPECT_EQ(countCalls("loadSample"), loads);
  a->play();
  b->play();
  boom->play();
  EXPECT_TRUE(a->isPlaying() && b->isPlaying() && boom->isPlaying());  // three channels at once
  // A manager volume change reaches clones as well as the sounds loaded from the list.
  manager->setVolume(0.5f);
  EXPECT_FLOAT_EQ(a->getVolume(), 0.5f);

  // Only clones can be released this way: the original is refused, and so is a clone that has
  // already gone. One of the two clones remains.
  EXPECT_FALSE(manager->releaseClone(boom));
  EXPECT_TRUE(manager->releaseClone(a));
  EXPECT_FALSE(manager->releaseClone(a));
  EXPECT_EQ(manager->cloneCount(), 1u);
  EXPECT_EQ(countCalls("freeSample"), 0);  // a clone does not free the shared sample
  b->play();
  EXPECT_TRUE(b->isPlaying());
}

TEST_F(SoundManagerTest, AtMostThirtyTwoPlaybacksPerSample) {
  auto manager = make();
  manager->loadList("load.txt");
  aSound* boom = manager->find("boom");
  // The recorded load call carries the file's size in bytes and the playback limit given to the
  // device.
  EXPECT_NE(device.calls.end(), std::find(device.calls.begin(), device.calls.end(),
                                          "loadSample " + std::to_string(test::makeWav(0.2).size()) + " max 32"));
  std::vector<aSound*> clones;
  // One clone more than the limit, each started once. The check is on how many play at the end,
  // not on which one lost its channel.
  for (int i = 0; i < 33; ++i) {
    clones.push_back(manager->clone(boom));
    clones.back()->play();
  }
  int playing = 0;
  for (aSound* c : clones) playing += c->isPlaying();
  EXPECT_EQ(playing, 32);
}

TEST_F(SoundManagerTest, FirstObjectOpensTheDeviceAndTheLastClosesIt) {
  {
    auto manager = make();
    // Making a manager does not open the device; loading the first sound does, and the music made
    // later shares the open device.
    EXPECT_EQ(device.opens, 0);
    manager->loadList("load.txt");
    EXPECT_EQ(device.opens, 1);
    EXPECT_EQ(device.masterVolume, 100);
    aMusic music("gamedata:sounds/boom.wav", 1.0f);
    EXPECT_EQ(device.opens, 1);
    ASSERT_TRUE(shell_services().audioInitialised);
    EXPECT_TRUE(shell_services().audioInitialised());
    // Window messages reach the device through the shell's hooks: losing focus pauses it,
    // regaining focus resumes it, and neither closes it.
    windowProc({aWindowEventType::Deactivate});
    EXPECT_TRUE(device.paused);
    windowProc({aWindowEventType::Activate});
    EXPECT_FALSE(device.paused);
    EXPECT_EQ(device.closes, 0);
  }
  EXPECT_EQ(device.closes, 1);
  // The hooks are emptied on closing, so later window messages have nothing to call.
  EXPECT_FALSE(shell_services().audioInitialised);
  EXPECT_FALSE(shell_services().pauseAudio);
  app_resetFlags();
}

// The pause hooks come with the device's opening, not with the sound manager.
TEST_F(SoundManagerTest, MusicAloneIsPausedWhenTheWindowLosesFocus) {
  {
    // No manager exists here, so the music object alone has to open the device and set the hooks.
    aMusic music("gamedata:sounds/boom.wav", 1.0f);
    EXPECT_EQ(device.opens, 1);
    ASSERT_TRUE(shell_services().pauseAudio);
    windowProc({aWindowEventType::Deactivate});
    EXPECT_TRUE(device.paused);
    windowProc({aWindowEventType::Activate});
    EXPECT_FALSE(device.paused);
  }
  EXPECT_EQ(device.closes, 1);
  EXPECT_FALSE(shell_services().audioInitialised);
  EXPECT_FALSE(shell_services().resumeAudio);
  windowProc({aWindowEventType::Deactivate});
  EXPECT_FALSE(device.paused) << "a closed device is not paused";
  app_resetFlags();
}

TEST_F(SoundManagerTest, WithoutADeviceEverythingStillExistsSilently) {
  // Has to be set before the first load, which is when the device is opened.
  device.defaultWorks = false;
  auto manager = make();
  manager->loadList("load.txt");
  EXPECT_TRUE(log.contains("Cannot initialize sound device, so use \"no sound\""));
  EXPECT_TRUE(device.silent);
  ASSERT_NE(manager->find("beep"), nullptr);
  // There is nothing to check after these calls; they only have to run through without a usable
  // device.
  manager->find("beep")->play();
  aMusic music("gamedata:sounds/boom.wav", 0.5f);
  music.play(100);
}

struct ExtensionCase {
  const char* path;
  bool known;
};

// Each case runs as its own test with a fresh fixture, so the log searched below holds messages of
// one path only.
class Extensions : public test::AudioFixture, public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(Extensions, AreCheckedLowerCased) {
  const ExtensionCase& c = GetParam();
  // The bare check, the sound and the music must all agree on whether an extension is known.
  EXPECT_EQ(audio_isKnownExtension(c.path), c.known);
  {
    aSound sound(c.path, 1.0f, 1.0f);
    EXPECT_EQ(log.contains(std::string("aSound. Unknown sound extension: ") + c.path), !c.known);
  }
  aMusic music(c.path, 1.0f);
  EXPECT_EQ(log.contains(std::string("aMusic. Unknown music extension: ") + c.path), !c.known);
  if (c.known) {
    // A known extension goes on to the loading step, which fails because no file was written; an
    // unknown one is reported by its own message.
    EXPECT_TRUE(log.contains(std::string("aMusic. Error loading music: ") + c.path));  // missing file
  }
}

// Only the text after the last dot of the file name counts: a.ogg.txt is unknown, the dot in the
// directory music.d is ignored, and a name ending in a dot has no extension.
INSTANTIATE_TEST_SUITE_P(
    Audio, Extensions,
    ::testing::Values(ExtensionCase{"gamedata:music/a.ogg", true}, ExtensionCase{"gamedata:music/a.OGG", true},
                      ExtensionCase{"gamedata:music/a.Wav", true}, ExtensionCase{"gamedata:music/a.mp1", true},
                      ExtensionCase{"gamedata:music/a.mp2", true}, ExtensionCase{"gamedata:music/a.mp3", true},
                      ExtensionCase{"gamedata:music/a.flac", false}, ExtensionCase{"gamedata:music/a.ogg.txt", false},
                      ExtensionCase{"gamedata:music.d/none", false}, ExtensionCase{"gamedata:music/a.", false}));

TEST(AudioData, IsRecognisedByItsFirstBytes) {
  struct Case {
    std::string bytes;
    bool known;
  } cases[] = {
      {test::makeWav(0.01), true},
      {"RIFF\x10\0\0\0AVI LIST", false},
      {"OggS\0\x02", true},
      {"ID3\x04\0\0", true},
      {std::string("\xFF\xFB\x90\x64", 4), true},   // MPEG-1 layer III, 128 kbit/s, 44.1 kHz
      {std::string("\xFF\xFD\x90\x64", 4), true},   // layer II
      {std::string("\xFF\xF9\x90\x64", 4), false},  // layer bits 00
      {std::string("\xFF\xFB\xF0\x64", 4), false},  // bit rate index 15
      {std::string("\xFF\xFB\x9C\x64", 4), false},  // sample rate index 3
      {"RIFF", false},
      {"", false},
      {"fLaC\0\0\0\x22", false},
  };
  // On a failure the message shows the first four bytes, to tell which case it was.
  for (const Case& c : cases)
    EXPECT_EQ(audio_isKnownData(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                static_cast<unsigned>(c.bytes.size())),
              c.known)
        << c.bytes.substr(0, 4);
  // A null pointer is refused even when the length claims there is data.
  EXPECT_FALSE(audio_isKnownData(nullptr, 10));
}

// ---- music over the recording device

class MusicTest : public test::AudioFixture {};

// play makes four calls in a fixed order: stop, volume 0, restart, then a slide to 70 over 1500
// ms. Setting the volume to 0 before the start keeps the first moment from being heard at full
// level.
TEST_F(MusicTest, PlayFadesInFromSilenceAndFadeOutStops) {
  put("data/music/menu.wav", test::makeWav(0.3));
  aMusic music("gamedata:music/menu.wav", 0.7f);
  ASSERT_TRUE(music.isLoaded());
  device.calls.clear();
  music.play(1500);
  ASSERT_EQ(device.calls.size(), 4u);
  EXPECT_EQ(device.calls[0].rfind("stop ", 0), 0u);
  EXPECT_EQ(device.calls[1].substr(device.calls[1].rfind(' ')), " 0");
  EXPECT_NE(device.calls[2].find(" restart"), std::string::npos);
  // Searching from position 6 skips the space after the command word, so the rest begins after the
  // handle, with the target volume and the time.
  EXPECT_EQ(device.calls[3].substr(device.calls[3].find(' ', 6)), " 70 1500");
  EXPECT_TRUE(music.isPlaying());
  music.fadeOut(800);
  EXPECT_EQ(device.calls.back().substr(device.calls.back().find(' ', 6)), " -2 800");
  EXPECT_TRUE(music.isPlaying());  // the fade has not run yet
  // Slides on this device do not run by themselves; the music counts as playing until the fade-out
  // is completed here.
  device.finishSlides();
  EXPECT_FALSE(music.isPlaying());
  // A volume set on stopped music is still passed to the device, as 0.25 * 100 = 25.
  music.setVolume(0.25f);
  EXPECT_EQ(device.calls.back().substr(device.calls.back().rfind(' ')), " 25");
  EXPECT_FLOAT_EQ(music.getVolume(), 0.25f);
}

TEST_F(MusicTest, StreamsAMemberOfAZipArchiveThroughTheFileHandle) {
  const std::string wav = test::makeWav(0.2);
  // The member is deflated and there is no music directory on disk, so the path has to resolve
  // into music.zip.
  put("data/music.zip", test::makeZip({{"track1.WAV", wav, true}}));
  aMusic music("gamedata:music/track1.WAV", 1.0f);
  ASSERT_TRUE(music.isLoaded());
  // The device read the stream's first bytes through the file procedure.
  EXPECT_EQ(device.streamHead(device.lastHandle()), wav.substr(0, 16));
}

// Wrong contents, an empty file and a missing file all end the same way: one log message, and an
// object whose play does nothing.
TEST_F(MusicTest, FilesThatCannotBeStreamedAreLoggedAndStayEmpty) {
  put("data/music/text.ogg", "plain text, not a stream");
  put("data/music/empty.ogg", "");
  for (const char* path : {"gamedata:music/text.ogg", "gamedata:music/empty.ogg", "gamedata:music/missing.ogg"}) {
    aMusic music(path, 1.0f);
    EXPECT_FALSE(music.isLoaded());
    EXPECT_TRUE(log.contains(std::string("aMusic. Error loading music: ") + path));
    music.play(100);
    EXPECT_FALSE(music.isPlaying());
  }
  // Counted after all three, so none of them got as far as creating a stream on the device.
  EXPECT_EQ(countCalls("createStream"), 0);
}

}  // namespace
