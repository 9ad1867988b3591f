// Test sound files.
#include "support/audio_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "support/test_support.h"

namespace test {

namespace {
// Builds test sounds: a WAV is put together in memory through little-endian helpers, and the
// compressed kinds come from running an external encoder on such a WAV in a temporary folder. When
// the encoder fails the result is an empty string, which callers have to check for.
void put16(std::string& s, unsigned v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& s, std::uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  // Goes on behind the inserted text, so a path that itself contains the placeholder is not
  // expanded again.
  for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}
}  // namespace

std::string makeWav(double seconds, int rate, int channels, double hertz, double amplitude) {
  // A part of a frame is dropped: 0.5 s at 22050 gives 11025 frames, or 22050 bytes in mono.
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  const std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(channels) * 2;
  std::string s = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36.
  put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);
  put16(s, static_cast<unsigned>(channels));
  put32(s, static_cast<std::uint32_t>(rate));
  put32(s, static_cast<std::uint32_t>(rate * channels * 2));
  put16(s, static_cast<unsigned>(channels * 2));
  put16(s, 16);
  s += "data";
  put32(s, dataBytes);
  for (std::uint32_t f = 0; f < frames; ++f) {
    const double v = amplitude * std::sin(2.0 * M_PI * hertz * f / rate);
    // An amplitude above 1 would not fit in 16 bits.
    const auto sample = static_cast<std::int16_t>(std::lround(v * 32767.0));
    for (int c = 0; c < channels; ++c) put16(s, static_cast<std::uint16_t>(sample));
  }
  return s;
}

std::string encodeWith(const std::string& commandTemplate, const std::string& wav) {
  TempDir dir;
  const std::string in = dir.file("in.wav"), out = dir.file("out.bin");
  writeFile(in, wav);
  std::string command = commandTemplate;
  replaceAll(command, "%in", "'" + in + "'");
  replaceAll(command, "%out", "'" + out + "'");
  command += " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  return readFile(out);
}

std::string makeOgg(double seconds) { return encodeWith("oggenc -Q -o %out %in", makeWav(seconds, 44100, 2)); }

std::string makeMp3(double seconds) { return encodeWith("lame --quiet -b 128 %in %out", makeWav(seconds, 44100, 2)); }

std::string makeMp2(double seconds) { return encodeWith("twolame --quiet %in %out", makeWav(seconds, 44100, 2)); }

int peakOfS16(const std::string& pcm) {
  int peak = 0;
  // An odd last byte is ignored.
  for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
    const auto v =
        static_cast<std::int16_t>(static_cast<unsigned char>(pcm[i]) | static_cast<unsigned char>(pcm[i + 1]) << 8);
    // Widened to int first, so -32768 counts as 32768.
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  }
  return peak;
}

}  // namespace test
