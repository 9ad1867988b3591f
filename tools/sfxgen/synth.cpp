/*
 * Turns an effect's description into normalised mono samples. renderLayer runs one oscillator
 * through the filters and the crush and adds the enveloped result to a shared buffer at four times
 * the output rate. render calls it for each layer, then decimates the mix, adds the echo, removes
 * DC, trims the tail and scales to the wanted peak, in that order. Noise is seeded from the
 * effect's name and the layer's index, so equal input renders equally.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sfx {
namespace {

constexpr int kOversample = 4;
constexpr double kInnerRate = double(kRate) * kOversample;
constexpr double kPi = 3.14159265358979323846;

// Band-limiting correction of a unit step at phase t (0..1) for phase step dt.
double polyBlep(double t, double dt) {
  // Just after the step the correction fades from -1 to 0. A saw at phase 0 is -1 raw, and minus
  // this -1 it becomes 0, the middle of its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// A small deterministic generator, so every build makes the same noise.
struct Random {
  // Must not be zero: the shifts would keep it there and each draw would be -1.
  std::uint32_t state;
  double next() {  // -1..1
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return double(state) / 2147483647.5 - 1.0;
  }
};

// Topology-preserving state-variable low-pass.
struct LowPass {
  double ic1 = 0, ic2 = 0, a1 = 1, a2 = 0, a3 = 0;
  void set(double cutoff, double resonance) {
    // The tangent below grows without bound towards half the inner rate, so the cutoff stops at
    // 79380 Hz of 176400.
    cutoff = std::clamp(cutoff, 20.0, kInnerRate * 0.45);
    const double g = std::tan(kPi * cutoff / kInnerRate);
    // Damping: resonance 0 gives 2 and 0.95 gives 0.1. It stays above zero so that the filter
    // cannot ring for ever.
    const double k = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.95);
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  double run(double v0) {
    const double v3 = v0 - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    return v2;
  }
};

struct HighPass {
  double a = 0, prevIn = 0, prevOut = 0;
  void set(double cutoff, double rate) { a = 1.0 / (1.0 + 2.0 * kPi * cutoff / rate); }
  double run(double x) {
    prevOut = a * (prevOut + x - prevIn);
    prevIn = x;
    return prevOut;
  }
};

double envelope(const Layer& l, double t) {
  if (t < l.attack) return t / l.attack;
  t -= l.attack;
  if (t < l.sustain) return 1.0 + l.punch * (1.0 - t / l.sustain);
  t -= l.sustain;
  if (t < l.decay) {
    const double x = 1.0 - t / l.decay;
    return x * x;
  }
  return 0.0;
}

void renderLayer(const Layer& l, std::uint32_t seed, std::vector<double>& out) {
  const double length = l.length();
  const auto first = std::size_t(std::lround(l.start * kInnerRate));
  const auto count = std::size_t(std::lround(length * kInnerRate));
  if (out.size() < first + count) out.resize(first + count, 0.0);
  Random random{seed * 2654435761u + 12345u};
  LowPass lowpass;
  HighPass highpass;
  if (l.highpass > 0) highpass.set(l.highpass, kInnerRate);
  // The triangle starts at its trough, because phase 0 begins the rising half: 4 * dt per sample
  // over half a period lifts it by 2, from -1 to 1.
  double phase = 0.0, triangle = -1.0, noise = random.next(), noisePhase = 0.0;
  const double levels = l.crush > 0 ? double(1 << (l.crush - 1)) : 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = double(i) / kInnerRate;
    const double u = t / length;
    double f = l.freq;
    // Equal times give equal ratios: from 400 to 100 Hz the midpoint is 200.
    if (l.freqEnd > 0) f = l.freq * std::pow(double(l.freqEnd) / l.freq, u);
    if (!l.arp.empty() && l.arpStep > 0) {
      const auto step = std::min(std::size_t(t / l.arpStep), l.arp.size() - 1);
      f *= std::pow(2.0, l.arp[step] / 12.0);
    }
    if (l.vibratoDepth > 0) f *= std::pow(2.0, l.vibratoDepth * std::sin(2 * kPi * l.vibratoRate * t) / 12.0);
    // The cap is half the inner rate, and it lets a single subtraction wrap the phase below.
    const double dt = std::min(f / kInnerRate, 0.5);
    double v = 0.0;
    switch (l.wave) {
      case Wave::Sine:
        v = std::sin(2 * kPi * phase);
        break;
      case Wave::Saw:
        v = 2.0 * phase - 1.0 - polyBlep(phase, dt);
        break;
      case Wave::Square: {
        const double duty = l.dutyEnd >= 0 ? l.duty + (l.dutyEnd - l.duty) * u : l.duty;
        // The second correction belongs to the falling edge, so the phase is shifted to make duty
        // its zero.
        v = (phase < duty ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(std::fmod(phase - duty + 1.0, 1.0), dt);
        break;
      }
      case Wave::Triangle:
        // A leaky integral of a band-limited square.
        triangle = triangle * 0.9995 +
                   4.0 * dt * ((phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(std::fmod(phase + 0.5, 1.0), dt));
        v = triangle;
        break;
      case Wave::Noise:
        if (l.freq <= 0) {
          v = random.next();
        } else {
          noisePhase += f / kInnerRate;
          // This step is not capped like dt and may pass 1, hence the floor.
          if (noisePhase >= 1.0) {
            noisePhase -= std::floor(noisePhase);
            noise = random.next();
          }
          v = noise;
        }
        break;
    }
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
    if (l.lowpass > 0) {
      // The coefficients need a tangent, so they are refreshed every 16th sample; i = 0 sets them
      // before the first run.
      if ((i & 15) == 0) {
        double cutoff = l.lowpass;
        if (l.lowpassEnd > 0) cutoff = l.lowpass * std::pow(double(l.lowpassEnd) / l.lowpass, u);
        lowpass.set(cutoff, l.resonance);
      }
      v = lowpass.run(v);
    }
    if (l.highpass > 0) v = highpass.run(v);
    // Crushing before the envelope keeps the fade itself smooth. With crush 4 there are 8 steps on
    // each side of zero.
    if (levels > 0) v = std::round(v * levels) / levels;
    out[first + i] += v * envelope(l, t) * l.gain;
  }
}

// Windowed-sinc low-pass for the decimation from the inner rate to kRate.
std::vector<double> decimationFilter() {
  constexpr int taps = 127;
  const double cutoff = 19000.0 / kInnerRate;
  std::vector<double> h(taps);
  double sum = 0.0;
  for (int i = 0; i < taps; ++i) {
    const double m = i - (taps - 1) / 2.0;
    const double sinc = m == 0 ? 2 * cutoff : std::sin(2 * kPi * cutoff * m) / (kPi * m);
    const double w = 0.42 - 0.5 * std::cos(2 * kPi * i / (taps - 1)) + 0.08 * std::cos(4 * kPi * i / (taps - 1));
    h[i] = sinc * w;
    sum += h[i];
  }
  // Makes the taps sum to 1, so decimation leaves the level of low frequencies unchanged.
  for (double& x : h) x /= sum;
  return h;
}

}  // namespace

float peakOf(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

std::vector<float> render(const Effect& effect, float peakDb) {
  std::vector<double> inner;
  std::uint32_t seed = 1;
  for (char c : effect.name) seed = seed * 31 + std::uint8_t(c);
  for (std::size_t i = 0; i < effect.layers.size(); ++i) renderLayer(effect.layers[i], seed + std::uint32_t(i), inner);

  const std::vector<double> h = decimationFilter();
  const std::size_t half = h.size() / 2;
  std::vector<double> out(inner.size() / kOversample + 1, 0.0);
  for (std::size_t n = 0; n < out.size(); ++n) {
    double acc = 0.0;
    const std::size_t centre = n * kOversample;
    for (std::size_t k = 0; k < h.size(); ++k) {
      // Centring the filter on the sample avoids a delay. The index can be negative near the
      // start, hence the signed type; samples outside the buffer count as silence.
      const std::ptrdiff_t j = std::ptrdiff_t(centre + k) - std::ptrdiff_t(half);
      if (j >= 0 && std::size_t(j) < inner.size()) acc += h[k] * inner[std::size_t(j)];
    }
    out[n] = acc;
  }

  if (effect.echoDelay > 0 && effect.echoFeedback > 0) {
    const auto delay = std::size_t(std::lround(effect.echoDelay * kRate));
    // Long enough for the repeats to fall below -60 dB.
    const int repeats = int(std::ceil(std::log(0.001) / std::log(double(effect.echoFeedback))));
    // The feedback must be below 1 for this count to make sense: 0.5 gives 10 repeats.
    out.resize(out.size() + delay * std::size_t(repeats), 0.0);
    // Going upwards in place, each repeat is taken from samples that already hold the earlier
    // ones.
    for (std::size_t i = delay; i < out.size(); ++i) out[i] += effect.echoFeedback * out[i - delay];
  }

  // No DC: a gentle high-pass at 20 Hz. The inaudible tail (below -54 dB of the peak) is cut, so a
  // sound the game waits for ends when it is heard to end; a short fade keeps the cut from clicking.
  HighPass dc;
  dc.set(20.0, kRate);
  for (double& x : out) x = dc.run(x);
  double loudest = 0.0;
  for (double x : out) loudest = std::max(loudest, std::fabs(x));
  std::size_t end = out.size();
  while (end > 0 && std::fabs(out[end - 1]) < loudest * 0.002) --end;
  out.resize(std::min(out.size(), end + kRate / 100));
  const std::size_t fade = std::min<std::size_t>(out.size(), kRate / 100);
  for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= double(i) / double(fade);

  // Measured again because the fade may have lowered the loudest sample. Silence gets gain 0
  // instead of a division by zero.
  double peak = 0.0;
  for (double x : out) peak = std::max(peak, std::fabs(x));
  const double gain = peak > 0 ? std::pow(10.0, peakDb / 20.0) / peak : 0.0;
  std::vector<float> result(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) result[i] = float(out[i] * gain);
  return result;
}

}  // namespace sfx
