// Compositions described as data: a key, a scale, instruments, styles for bass, arpeggio and drums,
// and a form of sections with one chord per bar. compose() turns one into a MIDI file whose
// melody is built from motifs in four-bar phrases over the chords.
#pragma once

#include <string>
#include <vector>

#include "midi.h"

namespace music {

enum class BassStyle { Held, Bounce, Drive, Sparse, Walk };
enum class DrumStyle { Light, Pop, Sparse, Drive, HalfTime };
enum class ArpStyle { Up8, Broken8, UpDown16, Pulse16 };

enum Part : unsigned { kLead = 1, kPad = 2, kBass = 4, kArp = 8, kDrums = 16, kAll = 31 };

struct Section {
  // One chord per bar in roman numerals relative to the key: I ii iii IV V vi viio, an optional
  // leading b or #, and an optional 7, maj7, sus4 or add9 ("bVII", "ii7", "IVmaj7", "V7").
  std::vector<std::string> chords;
  unsigned parts = kAll;
  int theme = 0;    // the melody's seed: the same theme over the same chords gives the same tune
  int density = 1;  // 0 long notes, 1 normal, 2 busy
  bool fill = true;  // a drum fill in the last bar
};

struct Instrument {
  int program = 0;  // General MIDI program, 0-based
  int volume = 100;
  int pan = 64;
  int reverb = 40;
  int chorus = 0;
};

struct Song {
  std::string name;
  int tempo = 120;  // beats per minute; 60000000 / tempo should be whole
  int key = 60;     // MIDI note of the tonic near middle C
  std::vector<int> scale;  // seven semitone offsets from the tonic
  Instrument lead, pad, bass, arp;
  BassStyle bassStyle = BassStyle::Held;
  DrumStyle drumStyle = DrumStyle::Pop;
  ArpStyle arpStyle = ArpStyle::Up8;
  int drumVolume = 100;
  int drumKit = 0;  // program of the drum channel: 0 standard, 8 room, 16 power, 24 electronic, 40 brush
  float swing = 0.0f;  // delay of the off-beat eighths, as a share of an eighth
  std::vector<Section> form;
};

int barCount(const Song& song);
double barSeconds(const Song& song);

// The song's last leadInBars bars followed by the whole song once: rendering it and keeping
// everything after the lead-in gives a loop whose start already carries the tails of its end.
MidiFile compose(const Song& song, int leadInBars);

// Root (semitones above the key) and chord tones (semitones above the root) of a chord symbol;
// false when the symbol cannot be read.
bool parseChord(const std::string& symbol, int& root, std::vector<int>& tones);

}  // namespace music
