// Audio files told apart by their first bytes, for the sound loader and the stream decoders.
#include "tessel/base/a_audioformat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(audio_sniffFormat, NamesTheContainerByItsMark) {
  struct Case {
    std::string bytes;
    aAudioFormat format;
  };
  const Case cases[] = {
      {"OggS\0\x02", aAudioFormat::Ogg},
      {"RIFF\x10\0\0\0WAVE", aAudioFormat::Wave},
      {"RIFF\x10\0\0\0AVI ", aAudioFormat::Wave},  // the wave decoder refuses it, not the sniffer
      {"ID3\x03", aAudioFormat::Mpeg},
      {"\xFF\xFB\x90\x64", aAudioFormat::Mpeg},
      {"\xFF\xE0", aAudioFormat::Mpeg},
      {"\xFF\x1F\x00\x00", aAudioFormat::Unknown},
      {"Ogg", aAudioFormat::Unknown},  // too short for the mark
      {"RIF", aAudioFormat::Unknown},
      {"ID", aAudioFormat::Unknown},
      {"\xFF", aAudioFormat::Unknown},
      {"fLaC", aAudioFormat::Unknown},
      {"", aAudioFormat::Unknown},
  };
  for (const Case& c : cases) {
    const auto* data = reinterpret_cast<const unsigned char*>(c.bytes.data());
    EXPECT_EQ(audio_sniffFormat(data, c.bytes.size()), c.format) << c.bytes;
  }
  EXPECT_EQ(audio_sniffFormat(nullptr, 10), aAudioFormat::Unknown);
}

// A buffer that ends right after the frame sync is not read past: each one is copied into a heap
// block of exactly its size, so AddressSanitizer sees a read beyond it.
TEST(audio_isKnownData, ShortBuffersAreReadOnlyAsFarAsTheyGo) {
  for (const std::string& bytes : {std::string("\xFF\xFB"), std::string("\xFF\xFB\x90"), std::string("ID")}) {
    auto* exact = new unsigned char[bytes.size()];
    bytes.copy(reinterpret_cast<char*>(exact), bytes.size());
    EXPECT_FALSE(audio_isKnownData(exact, static_cast<unsigned>(bytes.size()))) << bytes.size();
    delete[] exact;
  }
}

}  // namespace
