/*
 * Describes the game's sound effects as data: each effect is a name, a set of layers sounding in
 * parallel, an optional echo and an overall volume. A layer is one wave with its own start time,
 * envelope, pitch and filter settings, so tunes and chords are made by giving layers different
 * starts and notes. Small helpers build tune notes and the numbered families, and makeEffects()
 * adds the rest by hand. effects() builds the table on its first call and returns the same one
 * afterwards. Pitches are mostly MIDI notes turned into hertz by hz(), while noises and slides
 * often give hertz directly.
 */
#include "effects.h"

#include <cmath>
#include <string>

namespace sfx {
namespace {

using L = Layer;
using W = Wave;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
constexpr float hz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

// One note of a tune: a layer starting at `at`, held for `hold`, with a soft decay.
L note(W wave, float at, float midi, float hold, float gain, float decay = 0.12f) {
  // Only the decay has a default; the attack, punch, duty and lowpass are fixed here so that the
  // notes of a tune match. The layer lasts attack + hold + decay: a hold of 0.08 with the default
  // decay gives 0.006 + 0.08 + 0.12 = 0.206 s. Notes placed 0.1 s apart therefore overlap in their
  // tails.
  return L{.wave = wave, .start = at, .attack = 0.006f, .sustain = hold, .decay = decay, .punch = 0.3f,
           .freq = hz(midi), .duty = 0.25f, .lowpass = 5000.0f, .gain = gain};
}
// A note with a gentle vibrato, for held endings.
L held(W wave, float at, float midi, float hold, float gain, float decay) {
  // Starts from note() so that attack, tone and filter stay equal to those of the notes before it,
  // and a change there reaches the held endings too. The decay has no default here, so each ending
  // has to choose its own.
  L l = note(wave, at, midi, hold, gain, decay);
  l.vibratoDepth = 0.25f;
  l.vibratoRate = 5.5f;
  return l;
}

// A pellet: a soft blip a little above the note with a sub-octave body.
Effect pellet(int index, float midi) {
  // The index goes only into the name; the pitch comes from midi alone. For midi 76 the square
  // slides from 659 to 740 Hz, two semitones, while the sine stays an octave below the start at
  // 330 Hz. The volume of 0.45 is the lowest in the table.
  return Effect{.name = "Pellet" + std::to_string(index),
                .layers = {L{.wave = W::Square, .sustain = 0.018f, .decay = 0.05f, .freq = hz(midi), .freqEnd = hz(midi + 2),
                             .duty = 0.3f, .lowpass = 5200.0f, .lowpassEnd = 1800.0f, .gain = 0.7f},
                           L{.wave = W::Sine, .sustain = 0.02f, .decay = 0.06f, .freq = hz(midi - 12), .gain = 0.6f}},
                .volume = 0.45f};
}

// An enemy swallowed: a falling resonant gulp and a pop; higher with every kill in a row.
Effect eat(int index, float rise) {
  // Every pitch below is a multiple of f, so rise shifts the whole effect by that many semitones
  // without changing its shape. A rise of 0 gives about 165 Hz, and 12 gives about 330 Hz.
  const float f = hz(52 + rise);
  // With f at 165 Hz the gulp falls from 330 to 165 Hz, and the pop jumps from 494 to 989 Hz. The
  // pop and its triangle share the start 0.13, before the gulp's 0.08 s sustain and 0.08 s decay
  // have run out, so the two join without a gap. Move both starts together if the gulp's length
  // changes.
  return Effect{.name = "EnemyDeathEat" + std::to_string(index),
                .layers = {L{.wave = W::Square, .sustain = 0.08f, .decay = 0.08f, .freq = f * 2, .freqEnd = f, .duty = 0.5f,
                             .lowpass = 3000.0f, .lowpassEnd = 700.0f, .resonance = 0.6f},
                           L{.wave = W::Sine, .start = 0.13f, .sustain = 0.04f, .decay = 0.12f, .freq = f * 3,
                             .freqEnd = f * 6, .gain = 1.0f},
                           L{.wave = W::Triangle, .start = 0.13f, .sustain = 0.04f, .decay = 0.1f, .freq = f * 1.5f,
                             .arp = {0, 7, 12}, .arpStep = 0.04f, .gain = 0.7f}},
                .echoDelay = 0.07f,
                .echoFeedback = 0.25f,
                .volume = 0.9f};
}

// An enemy choking in gas: a bubbling filtered fizz over a sinking buzz.
Effect gas(int index, float midi) {
  // The noise is set three octaves above the note by the factor 8, and the saw sinks nine
  // semitones from it: for midi 57 that is 1760 Hz of noise over a buzz going from 220 to 131 Hz.
  // The saw ends at 0.41 s and the fizz at 0.46 s, so the fizz is heard last.
  return Effect{.name = "EnemyDeathGas" + std::to_string(index),
                .layers = {L{.wave = W::Noise, .attack = 0.01f, .sustain = 0.2f, .decay = 0.25f, .freq = hz(midi) * 8,
                             .vibratoDepth = 4, .vibratoRate = 11, .lowpass = 1800.0f, .lowpassEnd = 500.0f,
                             .resonance = 0.7f},
                           L{.wave = W::Saw, .attack = 0.01f, .sustain = 0.2f, .decay = 0.2f, .freq = hz(midi),
                             .freqEnd = hz(midi - 9), .vibratoDepth = 0.6f, .vibratoRate = 15, .lowpass = 1500.0f,
                             .crush = 5, .gain = 0.5f}},
                .volume = 0.85f};
}

// Builds the table of 41 effects in a fixed order. Layer starts count from the beginning of the
// effect and not from the layer before, so lengthening one layer does not push later ones back. As
// with the songs, designated initializers must keep the declaration order of the fields, and
// omitted ones take their defaults.
std::vector<Effect> makeEffects() {
  // Each effect carries its own name; the numbered families keep theirs distinct through the index
  // passed to the helper, so a new variant needs a new index.
  std::vector<Effect> e;
  // Pellets: four notes of one chord, chosen at random per pellet.
  e.push_back(pellet(1, 76));  // E5
  // The four notes are at least two semitones apart, so no pair of pellets clashes by a semitone
  // when their tails overlap, whatever order they come in.
  e.push_back(pellet(2, 79));  // G5
  e.push_back(pellet(3, 81));  // A5
  // The highest pellet slides from 1047 to 1175 Hz, and its body sits at 523 Hz.
  e.push_back(pellet(4, 84));  // C6

  // Two notes a fifth apart, 84 and then 91 after 0.08 s, each doubled an octave higher by a
  // quieter square. The first triangle lasts until 0.256 s, so both notes ring together. The
  // high-passed noise starts with the second note and brightens it; shift the three 0.08 starts as
  // one.
  e.push_back({.name = "Fruit",
               .layers = {note(W::Triangle, 0.0f, 84, 0.05f, 1.0f, 0.2f), note(W::Square, 0.0f, 96, 0.04f, 0.25f, 0.15f),
                          note(W::Triangle, 0.08f, 91, 0.08f, 1.0f, 0.3f), note(W::Square, 0.08f, 103, 0.05f, 0.2f, 0.2f),
                          L{.wave = W::Noise, .start = 0.08f, .attack = 0.002f, .sustain = 0.02f, .decay = 0.25f,
                            .highpass = 7000.0f, .gain = 0.15f}},
               .echoDelay = 0.09f,
               .echoFeedback = 0.3f,
               .volume = 0.8f});
  // The five arpeggio steps of 0.06 s take 0.3 s, and the bell comes in at exactly 0.3 s, so a
  // change to arpStep or to the number of steps needs a new start for both bell layers. The last
  // layer is 2.76 times the bell's 2093 Hz, about 5777 Hz; being no whole multiple, it gives a
  // metallic ring.
  e.push_back({.name = "StoryBonus",
               .layers = {L{.wave = W::Triangle, .attack = 0.005f, .sustain = 0.3f, .decay = 0.3f, .freq = hz(72),
                            .arp = {0, 4, 7, 12, 16}, .arpStep = 0.06f},
                          L{.wave = W::Square, .attack = 0.005f, .sustain = 0.3f, .decay = 0.2f, .freq = hz(60), .duty = 0.2f,
                            .arp = {0, 4, 7, 12, 16}, .arpStep = 0.06f, .lowpass = 2500.0f, .gain = 0.3f},
                          L{.wave = W::Sine, .start = 0.3f, .attack = 0.002f, .sustain = 0.05f, .decay = 0.7f,
                            .freq = hz(96), .vibratoDepth = 0.1f, .vibratoRate = 6, .gain = 0.6f},
                          L{.wave = W::Sine, .start = 0.3f, .attack = 0.002f, .sustain = 0.05f, .decay = 0.5f,
                            .freq = hz(96) * 2.76f, .gain = 0.15f}},
               .echoDelay = 0.11f,
               .echoFeedback = 0.3f,
               .volume = 0.9f});
  // The square climbs a fifth, from 880 to 1319 Hz, while its pulse narrows and sounds thinner.
  // The sine holds still at 1760 Hz, an octave above where the square began.
  e.push_back({.name = "Letter",
               .layers = {L{.wave = W::Square, .sustain = 0.05f, .decay = 0.1f, .freq = hz(81), .freqEnd = hz(88),
                            .duty = 0.5f, .dutyEnd = 0.2f, .lowpass = 6000.0f, .gain = 0.6f},
                          L{.wave = W::Sine, .sustain = 0.06f, .decay = 0.15f, .freq = hz(93), .gain = 0.5f}},
               .echoDelay = 0.08f,
               .echoFeedback = 0.25f,
               .volume = 0.8f});
  // Four steps of 0.07 s take 0.28 s and fit inside the 0.32 s sustain, so the top note is reached
  // before the decay begins. The triangle runs the same steps an octave lower; arp and arpStep
  // must be equal in both layers or the octaves drift apart.
  e.push_back({.name = "BonusLife",
               .layers = {L{.wave = W::Square, .sustain = 0.32f, .decay = 0.2f, .freq = hz(72), .duty = 0.25f,
                            .arp = {0, 4, 7, 12}, .arpStep = 0.07f, .lowpass = 6000.0f, .gain = 0.7f},
                          L{.wave = W::Triangle, .sustain = 0.32f, .decay = 0.2f, .freq = hz(60), .arp = {0, 4, 7, 12},
                            .arpStep = 0.07f}},
               .echoDelay = 0.1f,
               .echoFeedback = 0.25f,
               .volume = 0.9f});
  // Saw and square are an octave apart, 392 and 784 Hz, with equal vibrato depth and rate, so they
  // waver as one voice. The depth of 4 is sixteen times that of a held note, which turns the
  // vibrato into an alarm-like wobble.
  e.push_back({.name = "BonusFlee",
               .layers = {L{.wave = W::Saw, .attack = 0.02f, .sustain = 0.5f, .decay = 0.2f, .freq = hz(67),
                            .vibratoDepth = 4.0f, .vibratoRate = 6.0f, .lowpass = 2800.0f, .gain = 0.6f},
                          L{.wave = W::Square, .attack = 0.02f, .sustain = 0.5f, .decay = 0.2f, .freq = hz(79),
                            .duty = 0.3f, .vibratoDepth = 4.0f, .vibratoRate = 6.0f, .lowpass = 3500.0f, .gain = 0.3f}},
               .volume = 0.8f});
  // The bright hiss above 5000 Hz ends at 0.53 s, while the low noise goes on to 0.8 s with its
  // lowpass closing from 2400 to 500 Hz, so the cloud gets duller as it fades. The sine sinks five
  // semitones beneath it, from 98 to 73 Hz.
  e.push_back({.name = "BonusGas",
               .layers = {L{.wave = W::Noise, .attack = 0.05f, .sustain = 0.35f, .decay = 0.4f, .freq = 0.0f,
                            .lowpass = 2400.0f, .lowpassEnd = 500.0f, .resonance = 0.5f},
                          L{.wave = W::Noise, .attack = 0.03f, .sustain = 0.2f, .decay = 0.3f, .freq = 0.0f,
                            .highpass = 5000.0f, .gain = 0.25f},
                          L{.wave = W::Sine, .attack = 0.05f, .sustain = 0.3f, .decay = 0.3f, .freq = hz(43),
                            .freqEnd = hz(38), .vibratoDepth = 1.0f, .vibratoRate = 9.0f, .gain = 0.4f}},
               .volume = 0.8f});
  // Three layers start at once and end in turn: crushed debris at 0.45 s, the low thump at 0.6 s
  // and the main noise at 1.05 s. The lowpass closing from 7000 to 180 Hz turns the opening crack
  // into a rumble. The thump has a gain of 1.2 so that it carries under the noise.
  e.push_back({.name = "BonusExplosion",
               .layers = {L{.wave = W::Noise, .attack = 0.002f, .sustain = 0.05f, .decay = 1.0f, .punch = 0.6f,
                            .freq = 0.0f, .lowpass = 7000.0f, .lowpassEnd = 180.0f},
                          L{.wave = W::Sine, .attack = 0.002f, .sustain = 0.1f, .decay = 0.5f, .freq = 95.0f, .freqEnd = 32.0f,
                            .gain = 1.2f},
                          L{.wave = W::Noise, .attack = 0.002f, .sustain = 0.05f, .decay = 0.4f, .freq = 3000.0f,
                            .freqEnd = 600.0f, .crush = 4, .gain = 0.35f}},
               .volume = 1.0f});
  // The arpeggio lists its offsets from high to low: from base 84 it starts at note 108 and comes
  // down two octaves. Seven steps of 0.05 s fill the 0.35 s sustain exactly, so another step would
  // run into the decay. The triangle follows a fifth higher, and the echo feedback of 0.45, the
  // largest in the table, leaves an icy trail.
  e.push_back({.name = "BonusFreeze",
               .layers = {L{.wave = W::Sine, .attack = 0.002f, .sustain = 0.35f, .decay = 0.3f, .freq = hz(84),
                            .arp = {24, 19, 16, 12, 7, 4, 0}, .arpStep = 0.05f},
                          L{.wave = W::Triangle, .attack = 0.002f, .sustain = 0.35f, .decay = 0.3f, .freq = hz(91),
                            .arp = {24, 19, 16, 12, 7, 4, 0}, .arpStep = 0.05f, .gain = 0.3f},
                          L{.wave = W::Noise, .attack = 0.01f, .sustain = 0.2f, .decay = 0.5f, .freq = 0.0f,
                            .highpass = 7500.0f, .gain = 0.2f}},
               .echoDelay = 0.07f,
               .echoFeedback = 0.45f,
               .volume = 0.8f});
  // Both layers share one envelope of 0.51 s, so they swell and stop together. The saw climbs from
  // 80 to 330 Hz while its lowpass opens from 1200 to 4500 Hz, letting more overtones through as
  // the pitch rises.
  e.push_back({.name = "BonusRuin",
               .layers = {L{.wave = W::Saw, .attack = 0.01f, .sustain = 0.35f, .decay = 0.15f, .freq = 80.0f,
                            .freqEnd = 330.0f, .lowpass = 1200.0f, .lowpassEnd = 4500.0f, .resonance = 0.4f, .crush = 4},
                          L{.wave = W::Noise, .attack = 0.01f, .sustain = 0.35f, .decay = 0.15f, .freq = 200.0f,
                            .freqEnd = 1800.0f, .lowpass = 3000.0f, .gain = 0.4f}},
               .volume = 0.85f});
  // The rush comes from the filter: the lowpass sweeps from 400 to 9000 Hz with strong resonance
  // over noise that fades in for 0.1 s. The square rises beneath it from 300 to 1300 Hz and ends
  // at 0.37 s, just before the noise at 0.42 s.
  e.push_back({.name = "BonusSpeed",
               .layers = {L{.wave = W::Noise, .attack = 0.1f, .sustain = 0.12f, .decay = 0.2f, .freq = 0.0f,
                            .lowpass = 400.0f, .lowpassEnd = 9000.0f, .resonance = 0.75f, .gain = 0.8f},
                          L{.wave = W::Square, .attack = 0.02f, .sustain = 0.2f, .decay = 0.15f, .freq = 300.0f,
                            .freqEnd = 1300.0f, .duty = 0.5f, .dutyEnd = 0.15f, .lowpass = 5000.0f, .gain = 0.35f}},
               .volume = 0.8f});
  // Two notes a fourth apart: the square goes from 83 to 88 after 0.07 s, within its 0.12 s
  // sustain, so the step is heard at full level. The sine makes the same step an octave higher and
  // needs the same arpStep.
  e.push_back({.name = "BonusScore",
               .layers = {L{.wave = W::Square, .sustain = 0.12f, .decay = 0.3f, .punch = 0.3f, .freq = hz(83),
                            .duty = 0.5f, .arp = {0, 5}, .arpStep = 0.07f, .lowpass = 6000.0f, .gain = 0.5f},
                          L{.wave = W::Sine, .sustain = 0.12f, .decay = 0.35f, .freq = hz(95), .arp = {0, 5},
                            .arpStep = 0.07f, .gain = 0.5f}},
               .volume = 0.8f});
  // The melody 72, 76, 79, 84 starts a note every 0.1 s, and the saw's arpeggio plays the same
  // line an octave lower with steps of 0.1 s, so the two timings have to change together. The held
  // top note, the saw and the last bass note all end at about 1.11 s.
  e.push_back({.name = "ExtraLife",
               .layers = {note(W::Square, 0.0f, 72, 0.08f, 0.6f), note(W::Square, 0.1f, 76, 0.08f, 0.6f),
                          note(W::Square, 0.2f, 79, 0.08f, 0.6f), held(W::Square, 0.3f, 84, 0.45f, 0.6f, 0.35f),
                          L{.wave = W::Saw, .attack = 0.01f, .sustain = 0.75f, .decay = 0.35f, .freq = hz(60),
                            .arp = {0, 4, 7, 12}, .arpStep = 0.1f, .lowpass = 2500.0f, .gain = 0.35f},
                          note(W::Triangle, 0.0f, 48, 0.25f, 0.8f), note(W::Triangle, 0.3f, 55, 0.1f, 0.8f),
                          held(W::Triangle, 0.45f, 60, 0.3f, 0.8f, 0.35f)},
               .echoDelay = 0.12f,
               .echoFeedback = 0.25f,
               .volume = 0.9f});

  // Eaten enemies climb a major arpeggio; gassed ones sink.
  e.push_back(eat(1, 0));
  // Four semitones, a major third, above the first: f becomes about 208 Hz.
  e.push_back(eat(2, 4));
  e.push_back(eat(3, 7));
  // A rise of 12 closes the octave, so each frequency is twice that of the first variant while the
  // timing stays the same.
  e.push_back(eat(4, 12));
  // The three gas notes fall by three and then four semitones, from 220 to 185 to 147 Hz.
  e.push_back(gas(1, 57));
  e.push_back(gas(2, 54));
  // The lowest buzz slides from 147 to 87 Hz, with its noise set at about 1175 Hz.
  e.push_back(gas(3, 50));

  // Two short cracks: the second starts at 0.06 s, inside the first one's tail, which ends at
  // 0.091 s, and its lower highpass and gain make it sound heavier and softer. The sine slides
  // from 2600 to 1700 Hz like ringing ice.
  e.push_back({.name = "EnemyUnfreeze",
               .layers = {L{.wave = W::Noise, .attack = 0.001f, .sustain = 0.01f, .decay = 0.08f, .punch = 1.0f,
                            .freq = 0.0f, .highpass = 3000.0f},
                          L{.wave = W::Noise, .start = 0.06f, .attack = 0.001f, .sustain = 0.01f, .decay = 0.1f,
                            .punch = 1.0f, .freq = 0.0f, .highpass = 2000.0f, .gain = 0.8f},
                          L{.wave = W::Sine, .attack = 0.002f, .sustain = 0.05f, .decay = 0.25f, .freq = 2600.0f,
                            .freqEnd = 1700.0f, .gain = 0.3f}},
               .volume = 0.8f});
  // Square and triangle both fall three octaves, 880 to 110 Hz and 440 to 55 Hz, with equal
  // envelope and vibrato, so they stay an octave apart all the way. They end at 1.005 s, and the
  // thud starts at 1.0 s to land as the fall runs out; keep its start in step with their length.
  e.push_back({.name = "HeroDeath",
               .layers = {L{.wave = W::Square, .attack = 0.005f, .sustain = 0.6f, .decay = 0.4f, .freq = 880.0f,
                            .freqEnd = 110.0f, .duty = 0.5f, .dutyEnd = 0.15f, .vibratoDepth = 1.0f, .vibratoRate = 12.0f,
                            .lowpass = 4000.0f, .lowpassEnd = 900.0f, .gain = 0.7f},
                          L{.wave = W::Triangle, .attack = 0.005f, .sustain = 0.6f, .decay = 0.4f, .freq = 440.0f,
                            .freqEnd = 55.0f, .vibratoDepth = 1.0f, .vibratoRate = 12.0f, .gain = 0.6f},
                          L{.wave = W::Sine, .start = 1.0f, .attack = 0.002f, .sustain = 0.04f, .decay = 0.3f,
                            .freq = 130.0f, .freqEnd = 40.0f, .gain = 1.2f}},
               .volume = 1.0f});
  // Seven steps of 0.05 s fill the 0.35 s sustain while the arpeggio climbs two octaves from 72 to
  // 96. The triangle slides up from 48 to 72 underneath and so arrives at the note on which the
  // arpeggio began.
  e.push_back({.name = "HeroAppear",
               .layers = {L{.wave = W::Sine, .attack = 0.01f, .sustain = 0.35f, .decay = 0.25f, .freq = hz(72),
                            .arp = {0, 4, 7, 12, 16, 19, 24}, .arpStep = 0.05f},
                          L{.wave = W::Triangle, .attack = 0.05f, .sustain = 0.3f, .decay = 0.2f, .freq = hz(48),
                            .freqEnd = hz(72), .gain = 0.5f},
                          L{.wave = W::Noise, .attack = 0.05f, .sustain = 0.2f, .decay = 0.3f, .freq = 0.0f,
                            .highpass = 8000.0f, .gain = 0.2f}},
               .echoDelay = 0.08f,
               .echoFeedback = 0.35f,
               .volume = 0.85f});

  // The creak rises from 85 to 150 Hz and ends at 0.36 s; the short sine at 0.33 s falls inside
  // its decay and marks the door reaching its stop.
  e.push_back({.name = "DoorOpen",
               .layers = {L{.wave = W::Saw, .attack = 0.01f, .sustain = 0.25f, .decay = 0.1f, .freq = 85.0f,
                            .freqEnd = 150.0f, .lowpass = 900.0f, .crush = 6},
                          L{.wave = W::Noise, .attack = 0.02f, .sustain = 0.23f, .decay = 0.1f, .freq = 0.0f,
                            .lowpass = 1400.0f, .lowpassEnd = 2600.0f, .gain = 0.4f},
                          L{.wave = W::Sine, .start = 0.33f, .attack = 0.002f, .sustain = 0.02f, .decay = 0.1f,
                            .freq = 220.0f, .freqEnd = 160.0f, .gain = 0.6f}},
               .volume = 0.7f});
  // Turns the opening around: the saw goes from 150 down to 85 Hz and the noise filter closes
  // instead of opening. The slam is two layers, a falling sine and a noise burst, which must share
  // the start 0.3 to be heard as one hit; the creak fades out by 0.31 s.
  e.push_back({.name = "DoorClose",
               .layers = {L{.wave = W::Saw, .attack = 0.01f, .sustain = 0.22f, .decay = 0.08f, .freq = 150.0f,
                            .freqEnd = 85.0f, .lowpass = 900.0f, .crush = 6},
                          L{.wave = W::Noise, .attack = 0.02f, .sustain = 0.2f, .decay = 0.08f, .freq = 0.0f,
                            .lowpass = 2600.0f, .lowpassEnd = 1200.0f, .gain = 0.4f},
                          L{.wave = W::Sine, .start = 0.3f, .attack = 0.002f, .sustain = 0.03f, .decay = 0.18f,
                            .freq = 110.0f, .freqEnd = 45.0f, .gain = 1.1f},
                          L{.wave = W::Noise, .start = 0.3f, .attack = 0.001f, .sustain = 0.01f, .decay = 0.08f,
                            .freq = 0.0f, .lowpass = 1800.0f, .gain = 0.7f}},
               .volume = 0.7f});
  // Attacks of 0.001 s give a hard metallic snap. The 3300 Hz sine with fast, shallow vibrato
  // lasts longest, to 0.47 s, so the blade seems to quiver after the noise and the thin pulse have
  // gone.
  e.push_back({.name = "SpikesRelease",
               .layers = {L{.wave = W::Noise, .attack = 0.001f, .sustain = 0.01f, .decay = 0.25f, .punch = 0.5f,
                            .freq = 0.0f, .highpass = 5000.0f, .gain = 0.6f},
                          L{.wave = W::Square, .attack = 0.001f, .sustain = 0.02f, .decay = 0.2f, .freq = 2200.0f,
                            .freqEnd = 2700.0f, .duty = 0.1f, .lowpass = 8000.0f, .gain = 0.3f},
                          L{.wave = W::Sine, .attack = 0.001f, .sustain = 0.02f, .decay = 0.45f, .freq = 3300.0f,
                            .vibratoDepth = 0.1f, .vibratoRate = 30.0f, .gain = 0.35f}},
               .volume = 0.7f});
  // The opposite of the release: slow attacks of 0.08 and 0.06 s avoid a click, and both the
  // lowpass and the saw's pitch fall. It is over in 0.23 s and has no ringing layer.
  e.push_back({.name = "SpikesHide",
               .layers = {L{.wave = W::Noise, .attack = 0.08f, .sustain = 0.05f, .decay = 0.1f, .freq = 0.0f,
                            .lowpass = 3200.0f, .lowpassEnd = 800.0f},
                          L{.wave = W::Saw, .attack = 0.06f, .sustain = 0.06f, .decay = 0.1f, .freq = 620.0f,
                            .freqEnd = 300.0f, .lowpass = 2000.0f, .gain = 0.3f}},
               .volume = 0.6f});
  // Sine and saw both rise two octaves, 300 to 1200 Hz and 150 to 600 Hz, but only the sine has
  // vibrato, so it swirls around the steadier saw. The resonance of 0.8, the highest in the table,
  // makes the opening lowpass audible as a sweep of its own.
  e.push_back({.name = "Portal",
               .layers = {L{.wave = W::Sine, .attack = 0.03f, .sustain = 0.45f, .decay = 0.3f, .freq = 300.0f,
                            .freqEnd = 1200.0f, .vibratoDepth = 3.0f, .vibratoRate = 9.0f, .gain = 0.8f},
                          L{.wave = W::Saw, .attack = 0.03f, .sustain = 0.45f, .decay = 0.3f, .freq = 150.0f,
                            .freqEnd = 600.0f, .lowpass = 500.0f, .lowpassEnd = 3200.0f, .resonance = 0.8f, .gain = 0.5f}},
               .echoDelay = 0.11f,
               .echoFeedback = 0.4f,
               .volume = 0.8f});
  // Four noise bursts at 0, 0.06, 0.14 and 0.23 s, with gaps that widen from 0.06 to 0.09 s, like
  // rubble coming to rest. Each burst has a lower lowpass than the one before, 3000 down to 1500
  // Hz, and the last three also get quieter. The sine from 75 to 38 Hz gives the first hit its
  // weight.
  e.push_back({.name = "WallRuin",
               .layers = {L{.wave = W::Noise, .attack = 0.002f, .sustain = 0.03f, .decay = 0.25f, .punch = 0.5f,
                            .freq = 0.0f, .lowpass = 3000.0f, .lowpassEnd = 400.0f},
                          L{.wave = W::Noise, .start = 0.06f, .attack = 0.002f, .sustain = 0.02f, .decay = 0.18f,
                            .freq = 2500.0f, .lowpass = 2200.0f, .lowpassEnd = 500.0f, .gain = 0.7f},
                          L{.wave = W::Noise, .start = 0.14f, .attack = 0.002f, .sustain = 0.02f, .decay = 0.2f,
                            .freq = 1800.0f, .lowpass = 1800.0f, .lowpassEnd = 350.0f, .gain = 0.6f},
                          L{.wave = W::Noise, .start = 0.23f, .attack = 0.002f, .sustain = 0.02f, .decay = 0.25f,
                            .freq = 1200.0f, .lowpass = 1500.0f, .lowpassEnd = 300.0f, .gain = 0.5f},
                          L{.wave = W::Sine, .attack = 0.002f, .sustain = 0.05f, .decay = 0.3f, .freq = 75.0f,
                            .freqEnd = 38.0f, .gain = 0.9f}},
               .volume = 0.8f});

  // Screens.
  e.push_back({.name = "LevelStart",
               .layers = {note(W::Square, 0.0f, 67, 0.09f, 0.5f), note(W::Square, 0.15f, 72, 0.09f, 0.5f),
                          note(W::Square, 0.3f, 76, 0.09f, 0.5f), held(W::Square, 0.45f, 79, 0.45f, 0.5f, 0.3f),
                          note(W::Triangle, 0.0f, 43, 0.35f, 0.9f), held(W::Triangle, 0.45f, 48, 0.45f, 0.9f, 0.3f),
                          held(W::Sine, 0.45f, 76, 0.45f, 0.35f, 0.3f), held(W::Sine, 0.45f, 72, 0.45f, 0.35f, 0.3f)},
               .echoDelay = 0.12f,
               .echoFeedback = 0.2f,
               .volume = 0.9f});
  // The level-complete jingle: I - V - I with a climbing tune, about two and a half seconds.
  e.push_back({.name = "LevelCompleted",
               .layers = {note(W::Square, 0.0f, 72, 0.11f, 0.5f), note(W::Square, 0.15f, 76, 0.11f, 0.5f),
                          note(W::Square, 0.3f, 79, 0.11f, 0.5f), note(W::Square, 0.45f, 84, 0.28f, 0.5f),
                          note(W::Square, 0.8f, 83, 0.11f, 0.5f), note(W::Square, 0.95f, 79, 0.11f, 0.5f),
                          note(W::Square, 1.1f, 81, 0.11f, 0.5f), note(W::Square, 1.25f, 83, 0.11f, 0.5f),
                          held(W::Square, 1.4f, 84, 0.75f, 0.5f, 0.35f),
                          // Chords.
                          note(W::Saw, 0.0f, 60, 0.75f, 0.16f, 0.05f), note(W::Saw, 0.0f, 64, 0.75f, 0.16f, 0.05f),
                          note(W::Saw, 0.0f, 67, 0.75f, 0.16f, 0.05f), note(W::Saw, 0.8f, 59, 0.55f, 0.16f, 0.05f),
                          note(W::Saw, 0.8f, 62, 0.55f, 0.16f, 0.05f), note(W::Saw, 0.8f, 67, 0.55f, 0.16f, 0.05f),
                          held(W::Saw, 1.4f, 60, 0.75f, 0.16f, 0.35f), held(W::Saw, 1.4f, 64, 0.75f, 0.16f, 0.35f),
                          held(W::Saw, 1.4f, 67, 0.75f, 0.16f, 0.35f),
                          // Bass.
                          note(W::Triangle, 0.0f, 48, 0.3f, 0.9f), note(W::Triangle, 0.45f, 55, 0.28f, 0.9f),
                          note(W::Triangle, 0.8f, 43, 0.5f, 0.9f), held(W::Triangle, 1.4f, 48, 0.75f, 0.9f, 0.35f),
                          L{.wave = W::Noise, .start = 1.4f, .attack = 0.002f, .sustain = 0.05f, .decay = 0.6f,
                            .freq = 0.0f, .highpass = 7000.0f, .gain = 0.12f}},
               .echoDelay = 0.15f,
               .echoFeedback = 0.2f,
               .volume = 1.0f});
  // Game over: a chromatic sigh over C minor to A flat.
  e.push_back({.name = "LevelGameover",
               .layers = {note(W::Square, 0.0f, 67, 0.25f, 0.5f), note(W::Square, 0.35f, 63, 0.25f, 0.5f),
                          note(W::Square, 0.7f, 62, 0.25f, 0.5f),
                          L{.wave = W::Square, .start = 1.05f, .attack = 0.01f, .sustain = 0.7f, .decay = 0.6f,
                            .freq = hz(61), .freqEnd = hz(58), .duty = 0.25f, .vibratoDepth = 0.4f, .vibratoRate = 5.0f,
                            .lowpass = 4000.0f, .lowpassEnd = 1200.0f, .gain = 0.5f},
                          note(W::Saw, 0.0f, 60, 0.95f, 0.15f, 0.1f), note(W::Saw, 0.0f, 63, 0.95f, 0.15f, 0.1f),
                          held(W::Saw, 1.05f, 56, 0.7f, 0.15f, 0.6f), held(W::Saw, 1.05f, 60, 0.7f, 0.15f, 0.6f),
                          note(W::Triangle, 0.0f, 48, 0.95f, 0.9f, 0.1f), held(W::Triangle, 1.05f, 44, 0.7f, 0.9f, 0.6f)},
               .echoDelay = 0.18f,
               .echoFeedback = 0.25f,
               .volume = 0.9f});
  // The tick is over in 0.061 s and sets no echo, so it can be repeated quickly without blurring.
  // The noise lasts only 0.026 s and sharpens the start.
  e.push_back({.name = "Count",
               .layers = {L{.wave = W::Square, .attack = 0.001f, .sustain = 0.01f, .decay = 0.05f, .freq = 1760.0f,
                            .duty = 0.3f, .lowpass = 7000.0f, .gain = 0.6f},
                          L{.wave = W::Noise, .attack = 0.001f, .sustain = 0.005f, .decay = 0.02f, .freq = 0.0f,
                            .highpass = 6000.0f, .gain = 0.3f}},
               .volume = 0.6f});
  // Three sines on notes 91, 96 and 103 make a bell: the higher ones have shorter decays, 0.6,
  // 0.45 and 0.3 s, as overtones of a struck bell die away sooner. The square jumps an octave from
  // 79 after 0.05 s and lands on 91, the bell's lowest note.
  e.push_back({.name = "CountEnd",
               .layers = {L{.wave = W::Sine, .attack = 0.002f, .sustain = 0.04f, .decay = 0.6f, .freq = hz(91)},
                          L{.wave = W::Sine, .attack = 0.002f, .sustain = 0.04f, .decay = 0.45f, .freq = hz(96), .gain = 0.5f},
                          L{.wave = W::Sine, .attack = 0.002f, .sustain = 0.03f, .decay = 0.3f, .freq = hz(103), .gain = 0.25f},
                          L{.wave = W::Square, .attack = 0.002f, .sustain = 0.08f, .decay = 0.1f, .freq = hz(79),
                            .duty = 0.25f, .arp = {0, 12}, .arpStep = 0.05f, .lowpass = 5000.0f, .gain = 0.3f}},
               .echoDelay = 0.1f,
               .echoFeedback = 0.25f,
               .volume = 0.8f});
  // Kept to about 0.05 s and a low volume because moving through a menu can trigger it many times
  // in a row. The sine drops from 1250 to 1000 Hz, which sounds like a tap rather than a beep.
  e.push_back({.name = "GuiMove",
               .layers = {L{.wave = W::Sine, .attack = 0.001f, .sustain = 0.01f, .decay = 0.04f, .freq = 1250.0f,
                            .freqEnd = 1000.0f},
                          L{.wave = W::Triangle, .attack = 0.001f, .sustain = 0.01f, .decay = 0.03f, .freq = 2500.0f,
                            .gain = 0.3f}},
               .volume = 0.55f});
  // A rising fifth means yes: the square steps from 81 to 88 after 0.045 s, and the sine does the
  // same an octave lower. The step falls within the 0.07 s sustain, so both notes are clearly
  // heard.
  e.push_back({.name = "GuiSelect",
               .layers = {L{.wave = W::Square, .attack = 0.001f, .sustain = 0.07f, .decay = 0.1f, .freq = hz(81),
                            .duty = 0.25f, .arp = {0, 7}, .arpStep = 0.045f, .lowpass = 4500.0f, .gain = 0.6f},
                          L{.wave = W::Sine, .attack = 0.001f, .sustain = 0.07f, .decay = 0.12f, .freq = hz(69),
                            .arp = {0, 7}, .arpStep = 0.045f}},
               .volume = 0.6f});
  // Shares the envelope and step time of GuiSelect but falls a fourth, 76 to 71, through a
  // negative arpeggio offset. The lower start and the 3500 Hz lowpass make it duller; keep the
  // timing of the two alike so that they sound like a pair.
  e.push_back({.name = "GuiBack",
               .layers = {L{.wave = W::Square, .attack = 0.001f, .sustain = 0.07f, .decay = 0.1f, .freq = hz(76),
                            .duty = 0.25f, .arp = {0, -5}, .arpStep = 0.045f, .lowpass = 3500.0f, .gain = 0.6f},
                          L{.wave = W::Sine, .attack = 0.001f, .sustain = 0.07f, .decay = 0.12f, .freq = hz(64),
                            .arp = {0, -5}, .arpStep = 0.045f}},
               .volume = 0.6f});
  // A soft swish: the noise fades in over 0.07 s while its lowpass opens from 300 to 3500 Hz, and
  // the sine rises an octave from 220 to 440 Hz. Both are gone by 0.28 s.
  e.push_back({.name = "GuiWindow",
               .layers = {L{.wave = W::Noise, .attack = 0.07f, .sustain = 0.05f, .decay = 0.16f, .freq = 0.0f,
                            .lowpass = 300.0f, .lowpassEnd = 3500.0f, .resonance = 0.5f},
                          L{.wave = W::Sine, .attack = 0.05f, .sustain = 0.05f, .decay = 0.15f, .freq = 220.0f,
                            .freqEnd = 440.0f, .gain = 0.4f}},
               .volume = 0.55f});
  return e;
}

}  // namespace

// Gives read-only access to the one table; the reference stays valid until the program exits, so
// callers need not copy it.
const std::vector<Effect>& effects() {
  // Built on the first call and not at start-up; the language guarantees a single initialization
  // even when threads race to it.
  static const std::vector<Effect> table = makeEffects();
  return table;
}

}  // namespace sfx
