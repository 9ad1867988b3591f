// The effect synthesiser: pitch, glide, filter and echo do what a table row asks, every row of
// the game's table renders, and the Ogg round trip keeps the sound.
#include "sfxgen/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "sfxgen/effects.h"
#include "sfxgen/ogg.h"

namespace {

// Zero crossings per second over [from, to) seconds: twice the frequency of a plain tone.
double crossingRate(const std::vector<float>& s, double from, double to) {
  // The end is clipped to the sound and the count is divided by the length really looked at, so a
  // stretch that runs past the end still gives a true rate. It must begin before the end, since b
  // - a is unsigned.
  const auto a = std::size_t(from * sfx::kRate), b = std::min(s.size(), std::size_t(to * sfx::kRate));
  int n = 0;
  // Zero counts as positive, so silence has no crossings.
  for (std::size_t i = a + 1; i < b; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n / (double(b - a) / sfx::kRate);
}

// A sum of squares, not a mean, so it grows with the stretch. Whatever lies past the end adds
// nothing.
double energy(const std::vector<float>& s, double from, double to) {
  double e = 0;
  for (std::size_t i = std::size_t(from * sfx::kRate); i < std::min(s.size(), std::size_t(to * sfx::kRate)); ++i)
    e += double(s[i]) * s[i];
  return e;
}

TEST(Synth, ATonePlaysAtItsPitchAndGlidesToItsEnd) {
  struct Case {
    const char* name;
    sfx::Wave wave;
    // A freqEnd of 0 means no glide: the tone stays at freq.
    float freq, freqEnd;
  } cases[] = {{"sine", sfx::Wave::Sine, 440, 0},   {"square", sfx::Wave::Square, 440, 0},
               {"saw", sfx::Wave::Saw, 440, 0},     {"triangle", sfx::Wave::Triangle, 440, 0},
               {"glide", sfx::Wave::Sine, 220, 880}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const sfx::Effect e{.name = c.name,
                        .layers = {{.wave = c.wave, .attack = 0.001f, .sustain = 1.0f, .decay = 0.001f, .freq = c.freq,
                                    .freqEnd = c.freqEnd}}};
    const std::vector<float> s = sfx::render(e, -2.0f);
    // The level given to render is the peak in decibels relative to 1.0; -2 is an amplitude of
    // about 0.79.
    EXPECT_NEAR(20 * std::log10(sfx::peakOf(s)), -2.0, 0.01);
    EXPECT_NEAR(s.size() / double(sfx::kRate), 1.0, 0.03);
    // A cycle has two crossings, hence the half. One crossing more or less in 0.1 s moves the
    // result by 5 Hz, so a tolerance of 12 allows for about two.
    const double start = crossingRate(s, 0.0, 0.1) / 2, end = crossingRate(s, 0.9, 0.99) / 2;
    if (c.freqEnd > 0) {
      // Exponential: the mean of 220 * 4^t over each stretch.
      const auto mean = [](double a, double b) { return 220 * (std::pow(4, b) - std::pow(4, a)) / ((b - a) * std::log(4)); };
      // About 236 Hz expected here and 816 Hz at the end.
      EXPECT_NEAR(start, mean(0.0, 0.1), 10);
      EXPECT_NEAR(end, mean(0.9, 0.99), 25);
    } else {
      EXPECT_NEAR(start, c.freq, 12);
      EXPECT_NEAR(end, c.freq, 12);
    }
  }
}

TEST(Synth, TheLowPassSweepDarkensTheSound) {
  const sfx::Effect e{.name = "sweep",
                      .layers = {{.wave = sfx::Wave::Noise, .attack = 0.001f, .sustain = 1.0f, .decay = 0.001f,
                                  .freq = 0.0f, .lowpass = 8000.0f, .lowpassEnd = 300.0f}}};
  const std::vector<float> s = sfx::render(e, -2.0f);
  // The less high frequency is left in noise, the more rarely it changes sign, so the rate falls
  // as the filter closes.
  EXPECT_GT(crossingRate(s, 0.0, 0.1), 3.0 * crossingRate(s, 0.85, 0.95));
}

TEST(Synth, EchoRepeatsTheSoundAfterItsDelay) {
  sfx::Effect e{.name = "echo",
                .layers = {{.wave = sfx::Wave::Sine, .attack = 0.001f, .sustain = 0.03f, .decay = 0.01f, .freq = 600}}};
  const std::vector<float> dry = sfx::render(e, -2.0f);
  e.echoDelay = 0.2f;
  e.echoFeedback = 0.5f;
  const std::vector<float> wet = sfx::render(e, -2.0f);
  // The dry sound lasts about 0.04 s, so nothing of it is left at 0.2 s.
  EXPECT_LT(energy(dry, 0.2, 0.25), 1e-6);
  // Feedback 0.5 halves the amplitude, which leaves about 0.25 of the energy, well above 0.1. Both
  // stretches come from wet, so the scaling to the peak cancels out.
  EXPECT_GT(energy(wet, 0.2, 0.25), 0.1 * energy(wet, 0.0, 0.05));
  EXPECT_GT(wet.size(), dry.size());
}

TEST(Synth, LayersStartAtTheirTime) {
  const sfx::Effect e{.name = "late",
                      .layers = {{.wave = sfx::Wave::Sine, .start = 0.5f, .sustain = 0.2f, .freq = 500}}};
  const std::vector<float> s = sfx::render(e, -2.0f);
  // The stretches keep 0.05 s clear of the start at 0.5 and of the end of the sustain at 0.7.
  EXPECT_LT(energy(s, 0.0, 0.45), 1e-9);
  EXPECT_GT(energy(s, 0.55, 0.65), 1.0);
}

TEST(Effects, EveryRowHasAUniqueNameAndRendersAudibleAndInTime) {
  std::set<std::string> names;
  for (const sfx::Effect& e : sfx::effects()) {
    SCOPED_TRACE(e.name);
    // The second member of insert's result is false when the name is already in the set.
    EXPECT_TRUE(names.insert(e.name).second);
    EXPECT_FALSE(e.layers.empty());
    // A row whose fields slid into the wrong places tends to make a layer without length or level.
    for (const sfx::Layer& l : e.layers) {
      EXPECT_GT(l.length(), 0.0f);
      EXPECT_GT(l.gain, 0.0f);
    }
    const std::vector<float> s = sfx::render(e, -2.0f);
    EXPECT_NEAR(20 * std::log10(sfx::peakOf(s)), -2.0, 0.01);
    EXPECT_GT(energy(s, 0.0, 0.03), 1e-4);  // sound from the first moment
    EXPECT_GT(e.volume, 0.0f);
    EXPECT_LE(e.volume, 1.0f);
  }
}

TEST(Ogg, TheRoundTripKeepsLengthAndLevel) {
  const sfx::Effect e{.name = "tone", .layers = {{.wave = sfx::Wave::Square, .sustain = 0.3f, .freq = 330}}};
  const std::vector<float> s = sfx::render(e, -2.0f);
  const std::string bytes = sfx::encodeOgg(s, sfx::kRate, 0.4f);
  ASSERT_EQ(bytes.compare(0, 4, "OggS"), 0);
  const std::vector<float> back = sfx::decodeOgg(bytes);
  // The length must match to the sample, while the peak may move by up to 0.6 dB in the encoding.
  EXPECT_EQ(back.size(), s.size());
  EXPECT_NEAR(20 * std::log10(sfx::peakOf(back)), -2.0, 0.6);
  // The right first four bytes are not enough: data that cannot be decoded gives an empty sound.
  EXPECT_TRUE(sfx::decodeOgg("OggS and nothing else").empty());
}

}  // namespace
