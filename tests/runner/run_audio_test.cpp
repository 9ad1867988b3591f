// The runner's silent audio: sound lengths read from the files, playbacks ending on the clock.
#include "runner/run_audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Writes the low byte first, as both WAVE and Ogg store numbers: 8000, or 0x1F40, becomes 40 1F 00
// 00.
void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
}
void put16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v);
  s += static_cast<char>(v >> 8);
}

// A mono 16-bit WAVE of the given samples at 8000 Hz, with an extra chunk before the data.
std::string wave(std::uint32_t samples) {
  std::string fmt, s;
  put16(fmt, 1);
  put16(fmt, 1);
  put32(fmt, 8000);
  // Bytes per second: 8000 samples of 2 bytes each. A data chunk of 4000 samples is 8000 bytes and
  // so lasts 0.5 s.
  put32(fmt, 16000);
  put16(fmt, 2);
  put16(fmt, 16);
  std::string body = "WAVEfmt ";
  put32(body, static_cast<std::uint32_t>(fmt.size()));
  body += fmt + "LIST";
  // The size leaves out the padding byte, so a reader has to skip 4 bytes and not 3 to arrive at
  // "data".
  put32(body, 3);
  body += "abc";
  body += '\0';  // odd chunks are padded
  body += "data";
  put32(body, samples * 2);
  body += std::string(samples * 2, '\0');
  s = "RIFF";
  // This size covers what follows it, so the body has to be complete first.
  put32(s, static_cast<std::uint32_t>(body.size()));
  return s + body;
}

// Two Ogg pages: the first with a Vorbis identification header, the last with the granule.
std::string ogg(std::uint32_t rate, std::uint64_t granule) {
  const auto page = [](std::uint64_t g, const std::string& packet) {
    std::string p = "OggS";
    p += '\0';
    p += '\0';
    for (int i = 0; i < 8; ++i) p += static_cast<char>(g >> (8 * i));
    p += std::string(12, '\0');  // serial, sequence, checksum
    p += '\1';
    // The page has a single segment whose length is one byte, so a packet must stay below 255
    // bytes; the two used here have 30 and 40.
    p += static_cast<char>(packet.size());
    return p + packet;
  };
  std::string id = "\x01vorbis";
  put32(id, 0);
  id += '\2';
  put32(id, rate);
  id += std::string(14, '\0');
  // The last granule is the total number of samples: 66150 at 22050 Hz gives 3 s.
  return page(0, id) + page(granule, std::string(40, 'x'));
}

TEST(RunAudio, SoundLengthsComeFromTheirFiles) {
  const std::string w = wave(4000), o = ogg(22050, 3 * 22050), garbage = "not a sound at all, just text";
  // A granule with all bits set means that no packet ends on the page, so it gives no length.
  const std::string unended = ogg(22050, ~std::uint64_t{0});
  EXPECT_DOUBLE_EQ(CRunAudio::SoundLength(w.data(), static_cast<unsigned>(w.size())), 0.5);
  EXPECT_DOUBLE_EQ(CRunAudio::SoundLength(o.data(), static_cast<unsigned>(o.size())), 3.0);
  // Anything unreadable plays for a second, never for ever.
  EXPECT_DOUBLE_EQ(CRunAudio::SoundLength(garbage.data(), static_cast<unsigned>(garbage.size())), 1.0);
  EXPECT_DOUBLE_EQ(CRunAudio::SoundLength(unended.data(), static_cast<unsigned>(unended.size())), 1.0);
  // The first 20 bytes end right after the size of the "fmt " chunk, before its fields.
  EXPECT_DOUBLE_EQ(CRunAudio::SoundLength(w.data(), 20), 1.0);  // truncated
  EXPECT_DOUBLE_EQ(CRunAudio::SoundLength(nullptr, 0), 1.0);
}

TEST(RunAudio, PlaybacksEndAfterTheirLengthUnlessTheyLoop) {
  CRunAudio audio;
  ASSERT_TRUE(audio.open(44100));
  const std::string w = wave(4000);
  const aAudioHandle once = audio.loadSample(w.data(), static_cast<unsigned>(w.size()), 4);
  const aAudioHandle looped = audio.loadSample(w.data(), static_cast<unsigned>(w.size()), 4);
  audio.setSampleLoop(looped, true);
  // The clock is set before playing because the start time is taken from it: 10.0 plus 0.5 s makes
  // the end due at exactly 10.5.
  audio.SetNow(10.0);
  const aAudioHandle a = audio.playSample(once, 100);
  const aAudioHandle b = audio.playSample(looped, 100);
  audio.Expire(10.4);
  EXPECT_TRUE(audio.isChannelPlaying(a));
  audio.Expire(10.5);
  EXPECT_FALSE(audio.isChannelPlaying(a));
  audio.Expire(100.0);
  EXPECT_TRUE(audio.isChannelPlaying(b));
}

TEST(RunAudio, VolumeSlidesFinishWhenDue) {
  CRunAudio audio;
  ASSERT_TRUE(audio.open(44100));
  // Ten seconds of sound, so the playback cannot end before the slide does.
  const std::string w = wave(80000);
  const aAudioHandle sample = audio.loadSample(w.data(), static_cast<unsigned>(w.size()), 1);
  audio.SetNow(1.0);
  const aAudioHandle c = audio.playSample(sample, 100);
  audio.slideChannelVolume(c, 20, 300);
  audio.Expire(1.2);
  // The slide lasts 300 ms from 1.0. The volume does not move gradually: it stays at 100 until 1.3
  // and then takes the target value.
  EXPECT_EQ(audio.channel(c)->volume, 100);
  audio.Expire(1.3);
  EXPECT_EQ(audio.channel(c)->volume, 20);
}

}  // namespace
