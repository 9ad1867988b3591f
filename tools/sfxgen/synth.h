// A small effect synthesiser: an effect is a few layers mixed together, each an oscillator with a
// pitch glide, arpeggio and vibrato, an envelope, a swept resonant low-pass, a high-pass and an
// optional bit-crush; the mix gets an echo, loses its DC and is normalised to a peak.
#pragma once

#include <string>
#include <vector>

namespace sfx {

enum class Wave { Square, Saw, Sine, Triangle, Noise };

struct Layer {
  Wave wave = Wave::Square;
  float start = 0.0f;  // seconds after the effect starts
  // Envelope: linear attack, a sustain that starts punch above full level and settles, a decay.
  float attack = 0.004f;
  float sustain = 0.05f;
  float decay = 0.1f;
  float punch = 0.0f;
  // Pitch in Hz, gliding exponentially to freqEnd over the layer (0: no glide). For noise it is the
  // rate at which a new random value is drawn (0: white noise).
  float freq = 440.0f;
  float freqEnd = 0.0f;
  float duty = 0.5f;  // square waves only
  float dutyEnd = -1.0f;
  float vibratoDepth = 0.0f;  // semitones
  float vibratoRate = 0.0f;   // Hz
  // Semitone offsets stepped through every arpStep seconds; the last one holds.
  std::vector<float> arp = {};
  float arpStep = 0.0f;
  // Low-pass cutoff in Hz sweeping exponentially to lowpassEnd (0: no filter, or no sweep).
  float lowpass = 0.0f;
  float lowpassEnd = 0.0f;
  float resonance = 0.0f;  // 0..0.95
  float highpass = 0.0f;   // Hz, 0: none
  int crush = 0;           // bits kept, 0: none
  float gain = 1.0f;

  float length() const { return attack + sustain + decay; }
};

struct Effect {
  std::string name;
  std::vector<Layer> layers = {};
  float echoDelay = 0.0f;  // seconds, 0: no echo
  float echoFeedback = 0.0f;
  float volume = 1.0f;  // the sound's own volume in the properties file
  bool loop = false;
};

constexpr int kRate = 44100;

// Mono samples at kRate, peak-normalised to peakDb dBFS.
std::vector<float> render(const Effect& effect, float peakDb);

float peakOf(const std::vector<float>& samples);

}  // namespace sfx
