/*
 * Decodes an Ogg Vorbis file to interleaved floats and reduces them to level figures. measure
 * calls rmsDb over the whole length, and both use -200 dB for silence so that log10 never sees
 * zero.
 */
#include "decoded.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>

namespace test {

Decoded decodeOggFile(const std::string& path) {
  Decoded d;
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return d;
  const vorbis_info* info = ov_info(&file, -1);
  const int channels = info->channels;
  d.rate = info->rate;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    // Returns frames, at most 4096, with one array per channel, so the loop below interleaves
    // them. Zero is the end of the stream; a negative result discards everything decoded so far.
    const long n = ov_read_float(&file, &pcm, 4096, &section);
    if (n < 0) {
      ov_clear(&file);
      return Decoded{};
    }
    if (n == 0) break;
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) d.samples.push_back(pcm[c][i]);
  }
  ov_clear(&file);
  d.channels = channels;
  return d;
}

// The range is clamped to the end of the data. Squares average over all channels together, hence
// 10 * log10: a constant 0.5 gives 0.25, about -6 dB.
double rmsDb(const Decoded& d, std::size_t first, std::size_t count) {
  double sum = 0.0;
  std::size_t n = 0;
  for (std::size_t f = first; f < std::min(first + count, d.frames()); ++f)
    for (int c = 0; c < d.channels; ++c, ++n) sum += double(d.samples[f * std::size_t(d.channels) + std::size_t(c)]) *
                                                     d.samples[f * std::size_t(d.channels) + std::size_t(c)];
  return n && sum > 0 ? 10.0 * std::log10(sum / double(n)) : -200.0;
}

Levels measure(const Decoded& d) {
  Levels l;
  if (d.channels == 0 || d.samples.empty()) return l;
  double peak = 0.0;
  std::vector<double> sums(std::size_t(d.channels), 0.0);
  const double threshold = std::pow(10.0, -50.0 / 20.0);
  // frames() means "not found yet", so a file that never reaches the threshold (about 0.00316)
  // counts as silent for its full length.
  std::size_t firstLoud = d.frames();
  for (std::size_t i = 0; i < d.samples.size(); ++i) {
    const double x = d.samples[i];
    peak = std::max(peak, std::fabs(x));
    sums[i % std::size_t(d.channels)] += x;
    if (std::fabs(x) >= 0.99997) ++l.clipped;
    if (firstLoud == d.frames() && std::fabs(x) >= threshold) firstLoud = i / std::size_t(d.channels);
  }
  l.peakDb = peak > 0 ? 20.0 * std::log10(peak) : -200.0;
  l.rmsDb = rmsDb(d, 0, d.frames());
  for (double s : sums) l.dc = std::max(l.dc, std::fabs(s / double(d.frames())));
  l.leadingSilence = double(firstLoud) / double(d.rate);
  return l;
}

}  // namespace test
