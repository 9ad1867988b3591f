// Renders every sound effect into a directory as Ogg Vorbis files, with the sound properties
// file and the load list, and prints each effect's length and peak.
//   sfxgen --out DIR [--report FILE]
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include "effects.h"
#include "ogg.h"
#include "synth.h"

namespace {

constexpr float kPeakDb = -2.0f;
constexpr float kQuality = 0.4f;

float toDb(float x) { return x > 0 ? 20.0f * std::log10(x) : -200.0f; }

// Vorbis moves peaks a little, and for noisy sounds not in step with the gain: re-encode with a
// corrected gain a few times and keep the encoding whose decoded peak came closest to the target.
std::string encodeAtPeak(std::vector<float> samples, float& decodedPeakDb) {
  std::string best;
  float bestError = 1e9f;
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string bytes = sfx::encodeOgg(samples, sfx::kRate, kQuality);
    const float peakDb = toDb(sfx::peakOf(sfx::decodeOgg(bytes)));
    const float error = peakDb - kPeakDb;
    if (std::fabs(error) < bestError) {
      bestError = std::fabs(error);
      best = std::move(bytes);
      decodedPeakDb = peakDb;
    }
    if (bestError < 0.1f) break;
    const float gain = std::pow(10.0f, -error / 20.0f);
    for (float& s : samples) s *= gain;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, reportPath;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
    else if (std::strcmp(argv[i], "--report") == 0 && i + 1 < argc) reportPath = argv[++i];
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: sfxgen --out DIR [--report FILE]\n");
    return 2;
  }
  std::ofstream properties(out + "/properties.txt");
  std::ofstream load(out + "/load.txt");
  if (!properties || !load) {
    std::fprintf(stderr, "sfxgen: cannot write into %s\n", out.c_str());
    return 1;
  }
  FILE* report = reportPath.empty() ? stdout : std::fopen(reportPath.c_str(), "w");
  if (report == nullptr) {
    std::fprintf(stderr, "sfxgen: cannot write %s\n", reportPath.c_str());
    return 1;
  }
  std::set<std::string> names;
  for (const sfx::Effect& effect : sfx::effects()) {
    if (!names.insert(effect.name).second) {
      std::fprintf(stderr, "sfxgen: %s is defined twice\n", effect.name.c_str());
      return 1;
    }
    std::vector<float> samples = sfx::render(effect, kPeakDb);
    if (samples.empty() || sfx::peakOf(samples) == 0.0f) {
      std::fprintf(stderr, "sfxgen: %s renders silent\n", effect.name.c_str());
      return 1;
    }
    const double seconds = double(samples.size()) / sfx::kRate;
    float peakDb = 0.0f;
    const std::string bytes = encodeAtPeak(std::move(samples), peakDb);
    const std::string file = effect.name + ".ogg";
    std::ofstream ogg(out + "/" + file, std::ios::binary);
    ogg.write(bytes.data(), std::streamsize(bytes.size()));
    if (!ogg) {
      std::fprintf(stderr, "sfxgen: cannot write %s\n", file.c_str());
      return 1;
    }
    properties << file << ' ' << (effect.loop ? 1 : 0) << ' ' << effect.volume << '\n';
    load << effect.name << '\n';
    std::fprintf(report, "%-16s %5.2f s  peak %6.2f dBFS  %6zu bytes\n", effect.name.c_str(), seconds, peakDb, bytes.size());
  }
  if (report != stdout) std::fclose(report);
  return 0;
}
