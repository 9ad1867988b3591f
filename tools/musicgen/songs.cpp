/*
 * Holds the game's tunes as plain data: each entry sets tempo, key, scale, instrument settings,
 * playing styles and a form made of sections. Control enters through songs(), which runs
 * makeSongs() on its first call and then hands out the same table. The main program lists the
 * names from it, or looks one up by exact name, checks its chords and section lengths, and passes
 * the entry to compose(). Each chord stands for one bar, and a section must have a multiple of
 * four of them or the program stops with an error.
 */
#include "songs.h"

namespace music {
namespace {

// Semitone offsets of the seven scale steps above the key note: with key 65 the third step is 65 +
// 4 = 69. These vectors are constructed during start-up, so songs(), which reads them, should
// first be called from main or later.
const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
// Differs from kMajor in the third, sixth and seventh steps, each a semitone lower: 3, 8 and 10
// instead of 4, 9 and 11.
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
// Minor with a raised sixth, 9 instead of 8. In the key of 64 that step is 73 (C sharp), which is
// also the major third of the IV chord that the neon tune leans on.
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};
// Major with a raised fourth, 6 instead of 5. In the key of 62 that step is 68 (G sharp), the
// major third of the II chord in the frost tune.
const std::vector<int> kLydian = {0, 2, 4, 6, 7, 9, 11};

// Parts are bits in a mask, so clearing one bit leaves the rest playing. The menu tune opens and
// closes with this mask, and the meadow tune opens with it.
constexpr unsigned kNoLead = kAll & ~kLead;
// Used for the one meadow section, theme 13, where the drums drop out before the last return of
// theme 11.
constexpr unsigned kNoDrums = kAll & ~kDrums;

// Builds the table in the order in which --list prints it. Designated initializers must follow the
// declaration order of the fields, and a field left out takes its default, as .parts does in the
// full sections. A section that brings a tune back repeats its theme number, and no number is
// shared between two songs. The forms add up to 40, 52, 40, 44 and 60 bars, from menu to neon.
std::vector<Song> makeSongs() {
  // Names must stay unique: the main program handles the first entry whose name matches and then
  // returns, so a second one with that name would never be reached.
  std::vector<Song> s;
  // Menus: an unhurried, warm tune with seventh chords, brushes and a walking bass.
  s.push_back({.name = "menu",
               .tempo = 96,
               .key = 65,  // F
               .scale = kMajor,
               .lead = {.program = 4, .volume = 100, .pan = 58, .reverb = 55, .chorus = 30},
               .pad = {.program = 89, .volume = 70, .pan = 64, .reverb = 70},
               .bass = {.program = 33, .volume = 100, .pan = 64, .reverb = 20},
               .arp = {.program = 46, .volume = 72, .pan = 80, .reverb = 60},
               .bassStyle = BassStyle::Walk,
               .drumStyle = DrumStyle::Light,
               .arpStyle = ArpStyle::Broken8,
               .drumVolume = 80,
               .drumKit = 40,
               .swing = 0.18f,
               .form = {{.chords = {"Imaj7", "vi7", "ii7", "V7"}, .parts = kNoLead},
                        {.chords = {"Imaj7", "vi7", "ii7", "V7", "Imaj7", "vi7", "IV", "I"}, .theme = 1},
                        {.chords = {"IVmaj7", "iii7", "vi7", "ii7", "IVmaj7", "V7", "iii7", "vi7"}, .theme = 2},
                        {.chords = {"Imaj7", "vi7", "ii7", "V7", "Imaj7", "vi7", "IV", "I"}, .theme = 1},
                        {.chords = {"IVmaj7", "V7", "iii7", "vi7", "ii7", "V7", "Imaj7", "V7"}, .theme = 3, .density = 0},
                        {.chords = {"IVmaj7", "iii7", "ii7", "V7"}, .parts = kNoLead}}});
  // Location 1: a sunny, bouncy major tune.
  s.push_back({.name = "meadow",
               .tempo = 128,
               .key = 67,  // G
               .scale = kMajor,
               .lead = {.program = 73, .volume = 105, .pan = 64, .reverb = 40},
               .pad = {.program = 48, .volume = 62, .pan = 64, .reverb = 50},
               .bass = {.program = 34, .volume = 105, .pan = 64, .reverb = 15},
               .arp = {.program = 12, .volume = 85, .pan = 44, .reverb = 35},
               .bassStyle = BassStyle::Bounce,
               .drumStyle = DrumStyle::Pop,
               .arpStyle = ArpStyle::Up8,
               .drumVolume = 95,
               .drumKit = 0,
               .form = {{.chords = {"I", "IV", "I", "V"}, .parts = kNoLead},
                        {.chords = {"I", "V", "vi", "IV", "I", "V", "IV", "I"}, .theme = 11},
                        {.chords = {"I", "V", "vi", "IV", "I", "V", "IV", "I"}, .theme = 11},
                        {.chords = {"vi", "IV", "I", "V", "vi", "IV", "ii", "V"}, .theme = 12},
                        {.chords = {"I", "V", "vi", "IV", "I", "V", "IV", "I"}, .theme = 11, .density = 2},
                        {.chords = {"IV", "V", "iii", "vi", "ii", "V", "I", "I"}, .parts = kNoDrums, .theme = 13,
                         .density = 0},
                        {.chords = {"I", "V", "vi", "IV", "I", "V", "IV", "V"}, .theme = 11}}});
  // Location 2: caverns, a dark minor tune that echoes, with sparse drums.
  s.push_back({.name = "caverns",
               .tempo = 100,
               .key = 62,  // D minor
               .scale = kMinor,
               .lead = {.program = 75, .volume = 108, .pan = 60, .reverb = 95},
               .pad = {.program = 52, .volume = 72, .pan = 64, .reverb = 100},
               .bass = {.program = 35, .volume = 110, .pan = 64, .reverb = 40},
               .arp = {.program = 10, .volume = 80, .pan = 84, .reverb = 100},
               .bassStyle = BassStyle::Sparse,
               .drumStyle = DrumStyle::Sparse,
               .arpStyle = ArpStyle::Broken8,
               .drumVolume = 95,
               .drumKit = 8,
               .form = {{.chords = {"i", "bVI", "i", "bVII"}, .parts = kPad | kArp | kBass},
                        {.chords = {"i", "bVI", "bIII", "bVII", "i", "iv", "V", "i"}, .theme = 21},
                        {.chords = {"iv", "i", "bVI", "V", "iv", "bVI", "bVII", "V"}, .theme = 22},
                        {.chords = {"i", "bVI", "bIII", "bVII", "i", "iv", "V", "i"}, .theme = 21},
                        {.chords = {"bVI", "bVII", "i", "i", "bVI", "bVII", "V", "V"}, .theme = 23, .density = 0},
                        {.chords = {"i", "bVI", "iv", "V"}, .parts = kPad | kArp | kBass | kDrums}}});
  // Location 3: frost, a glassy lydian tune of bells and bowed pads that turns tense before the end.
  s.push_back({.name = "frost",
               .tempo = 120,
               .key = 62,  // D lydian
               .scale = kLydian,
               .lead = {.program = 11, .volume = 108, .pan = 64, .reverb = 75, .chorus = 20},
               .pad = {.program = 92, .volume = 70, .pan = 64, .reverb = 90, .chorus = 40},
               .bass = {.program = 39, .volume = 100, .pan = 64, .reverb = 30},
               .arp = {.program = 8, .volume = 75, .pan = 90, .reverb = 80},
               .bassStyle = BassStyle::Held,
               .drumStyle = DrumStyle::HalfTime,
               .arpStyle = ArpStyle::UpDown16,
               .drumVolume = 90,
               .drumKit = 0,
               .form = {{.chords = {"Imaj7", "II", "Imaj7", "II"}, .parts = kPad | kArp | kBass},
                        {.chords = {"Imaj7", "II", "vi7", "V", "Imaj7", "II", "IVmaj7", "I"}, .theme = 41},
                        {.chords = {"vi", "iii", "IV", "I", "bVI", "bVII", "I", "I"}, .theme = 42},
                        {.chords = {"Imaj7", "II", "vi7", "V", "Imaj7", "II", "IVmaj7", "I"}, .theme = 41, .density = 2},
                        {.chords = {"IVmaj7", "II", "vi", "V", "IV", "iv", "Isus4", "V7"}, .theme = 43},
                        {.chords = {"Imaj7", "II", "vi7", "V", "Imaj7", "II", "IVmaj7", "I"}, .theme = 41},
                        {.chords = {"bVI", "bVII", "Imaj7", "II"}, .parts = kPad | kArp | kBass | kDrums}}});
  // Location 4: neon streets, driving dorian riffs on synthesizers over electronic drums.
  s.push_back({.name = "neon",
               .tempo = 150,
               .key = 64,  // E dorian
               .scale = kDorian,
               .lead = {.program = 81, .volume = 84, .pan = 64, .reverb = 35, .chorus = 20},
               .pad = {.program = 50, .volume = 64, .pan = 64, .reverb = 45},
               .bass = {.program = 38, .volume = 100, .pan = 64, .reverb = 10},
               .arp = {.program = 62, .volume = 70, .pan = 40, .reverb = 30},
               .bassStyle = BassStyle::Drive,
               .drumStyle = DrumStyle::Drive,
               .arpStyle = ArpStyle::Pulse16,
               .drumVolume = 100,
               .drumKit = 25,
               .form = {{.chords = {"i7", "IV", "i7", "IV"}, .parts = kBass | kDrums | kArp},
                        {.chords = {"i7", "IV", "i7", "IV", "bVI", "bVII", "i", "i"}, .theme = 31},
                        {.chords = {"i7", "IV", "i7", "IV", "bVI", "bVII", "i", "i"}, .theme = 31, .density = 2},
                        {.chords = {"bIII", "IV", "v", "i", "bIII", "IV", "bVII", "bVII"}, .theme = 32},
                        {.chords = {"i7", "IV", "i7", "IV", "bVI", "bVII", "i", "i"}, .theme = 31},
                        {.chords = {"i7", "i7", "IV", "IV", "bVI", "bVI", "bVII", "bVII"}, .parts = kBass | kArp | kPad,
                         .theme = 33},
                        {.chords = {"bIII", "IV", "v", "i", "bIII", "IV", "bVII", "bVII"}, .theme = 32, .density = 2},
                        {.chords = {"i7", "IV", "i7", "IV", "bVI", "bVII", "i", "bVII"}, .theme = 31}}});
  // The last bar of a form runs into its first when the tune loops, so each form ends on a chord
  // other than its opening one: V7 to Imaj7 in menu, bVII to i7 in neon. Keep that in mind when
  // changing a final section.
  return s;
}

}  // namespace

// Returns a reference to the one shared table, so callers can loop over it or keep a reference to
// an entry without copying; it lives until the program exits.
const std::vector<Song>& songs() {
  // A function-local static is initialized once, on the first call, even if several threads arrive
  // together. Later calls skip makeSongs().
  static const std::vector<Song> table = makeSongs();
  return table;
}

}  // namespace music
