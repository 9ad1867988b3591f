// A decoded Ogg Vorbis file and the level figures the audio checks use.
#pragma once

#include <string>
#include <vector>

namespace test {

struct Decoded {
  int channels = 0;
  long rate = 0;
  std::vector<float> samples;  // interleaved
  std::size_t frames() const { return channels ? samples.size() / std::size_t(channels) : 0; }
  double seconds() const { return rate ? double(frames()) / double(rate) : 0.0; }
};

// Empty (no channels) when the file cannot be opened or decoded.
Decoded decodeOggFile(const std::string& path);

struct Levels {
  double peakDb = -200;
  double rmsDb = -200;
  double dc = 0;           // the largest mean of a channel
  std::size_t clipped = 0;  // samples at or beyond full scale
  double leadingSilence = 0;  // seconds before the level first reaches -50 dBFS
};

Levels measure(const Decoded& d);
// RMS in dBFS of frames [first, first + count).
double rmsDb(const Decoded& d, std::size_t first, std::size_t count);

}  // namespace test
