// The composer: chord symbols, the MIDI file it writes, and the musical rules the melody keeps
// (chord tones on strong beats, answers coming home to the root, a lead-in copied from the end).
#include "musicgen/compose.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "musicgen/songs.h"

namespace {

TEST(Chords, SymbolsGiveTheirRootAndTones) {
  struct Case {
    const char* symbol;
    // Semitones above the key's tonic: bVII is 11 - 1 = 10 and #iv is 5 + 1 = 6.
    int root;
    // Semitones above the chord's root, not above the key. A lower-case numeral gives the minor
    // third 3, a 7 adds 10, maj7 adds 11, and add9 adds 14, which stays above the octave.
    std::vector<int> tones;
  } cases[] = {{"I", 0, {0, 4, 7}},          {"vi", 9, {0, 3, 7}},        {"V7", 7, {0, 4, 7, 10}},
               {"IVmaj7", 5, {0, 4, 7, 11}}, {"bVII", 10, {0, 4, 7}},     {"bIII", 3, {0, 4, 7}},
               {"ii7", 2, {0, 3, 7, 10}},    {"viio", 11, {0, 3, 6}},     {"Isus4", 0, {0, 5, 7}},
               {"#iv", 6, {0, 3, 7}},        {"Iadd9", 0, {0, 4, 7, 14}}};
  for (const Case& c : cases) {
    // -1 is no valid root, so a parse that succeeds without setting it cannot pass for the tonic
    // 0.
    int root = -1;
    std::vector<int> tones;
    ASSERT_TRUE(music::parseChord(c.symbol, root, tones)) << c.symbol;
    EXPECT_EQ(root, c.root) << c.symbol;
    EXPECT_EQ(tones, c.tones) << c.symbol;
  }
  // A symbol with an unknown ending must fail as a whole rather than be cut to the part that is
  // understood: V9 must not be taken for V. An accidental without a numeral fails too.
  for (const char* bad : {"", "X", "b", "IIII", "V9", "vii7b5"}) {
    int root = 0;
    std::vector<int> tones;
    EXPECT_FALSE(music::parseChord(bad, root, tones)) << bad;
  }
}

// A minimal reader of what compose writes: per track its notes (tick, channel, pitch).
struct MidiNote {
  std::int64_t tick;
  int channel, pitch;
};
struct ReadMidi {
  int format = -1, tracks = -1, division = -1, tempo = 0;
  std::vector<std::vector<MidiNote>> notes;
};

// Relies on each event carrying its own status byte and on meta events whose length fits in one
// byte. Data that does not start with MThd gives the -1 defaults.
ReadMidi readMidi(const std::string& b) {
  ReadMidi m;
  // MIDI numbers are big-endian. The cast to an unsigned byte comes first, because a char of 0x80
  // or more may be negative and would spoil the upper bits.
  const auto u16 = [&](std::size_t p) { return (std::uint8_t(b[p]) << 8) | std::uint8_t(b[p + 1]); };
  const auto u32 = [&](std::size_t p) { return std::uint32_t(u16(p)) << 16 | std::uint32_t(u16(p + 2)); };
  if (b.compare(0, 4, "MThd") != 0) return m;
  m.format = u16(8);
  m.tracks = u16(10);
  m.division = u16(12);
  // The file header is 8 bytes of chunk header and 6 of data, so the first track starts at 14.
  std::size_t p = 14;
  for (int t = 0; t < m.tracks && p + 8 <= b.size(); ++t) {
    EXPECT_EQ(b.compare(p, 4, "MTrk"), 0);
    const std::size_t end = p + 8 + u32(p + 4);
    p += 8;
    std::int64_t tick = 0;
    m.notes.emplace_back();
    while (p < end) {
      std::uint32_t delta = 0;
      std::uint8_t c;
      // Variable-length time: seven bits per byte, with the top bit set on each byte but the last.
      // 0x83 0x60 gives (3 << 7) + 96 = 480.
      do {
        c = std::uint8_t(b[p++]);
        delta = (delta << 7) | (c & 0x7F);
      } while (c & 0x80);
      tick += delta;
      const std::uint8_t status = std::uint8_t(b[p++]);
      if (status == 0xFF) {
        const std::uint8_t type = std::uint8_t(b[p++]);
        const std::uint8_t len = std::uint8_t(b[p++]);
        if (type == 0x51) m.tempo = (std::uint8_t(b[p]) << 16) | (std::uint8_t(b[p + 1]) << 8) | std::uint8_t(b[p + 2]);
        p += len;
      } else if ((status & 0xF0) == 0xC0) {
        // A program change has one data byte, the other channel events read here have two. A wrong
        // size would shift the reading of the rest of the track.
        p += 1;
      } else {
        if ((status & 0xF0) == 0x90) m.notes.back().push_back({tick, status & 0x0F, std::uint8_t(b[p])});
        p += 2;
      }
    }
    p = end;
  }
  return m;
}

// Eight chords, one per bar, in C major. Key 60 is a multiple of 12, so pitch % 12 is directly the
// distance from the tonic.
music::Song smallSong() {
  return {.name = "test",
          .tempo = 120,
          .key = 60,
          .scale = {0, 2, 4, 5, 7, 9, 11},
          .lead = {},
          .pad = {},
          .bass = {},
          .arp = {},
          .form = {{.chords = {"I", "IV", "V", "I", "vi", "IV", "V7", "I"}, .theme = 5}}};
}

TEST(Compose, WritesAFormatOneFileWithTempoAndAllParts) {
  const ReadMidi m = readMidi(music::compose(smallSong(), 0).bytes());
  EXPECT_EQ(m.format, 1);
  EXPECT_EQ(m.division, music::kTicksPerQuarter);
  // Microseconds per quarter note: 60000000 / 120.
  EXPECT_EQ(m.tempo, 500000);
  // Has to stop the test on failure, as the lines below index tracks 1 to 5.
  ASSERT_EQ(m.tracks, 6);  // conductor, lead, pad, bass, arp, drums
  for (int t = 1; t < 6; ++t) EXPECT_FALSE(m.notes[std::size_t(t)].empty()) << "track " << t;
  // Channels count from 0 here, so 9 is the tenth, which General MIDI keeps for percussion.
  for (const MidiNote& n : m.notes[5]) EXPECT_EQ(n.channel, 9);
}

TEST(Compose, TheMelodyPutsChordTonesOnStrongBeatsAndEndsOnTheRoot) {
  const music::Song song = smallSong();
  const ReadMidi m = readMidi(music::compose(song, 0).bytes());
  // Pitch classes of smallSong's chords, bar by bar, so the two must change together. V7 in bar 7
  // is G, B, D and F: 7, 11, 2, 5.
  const std::vector<std::vector<int>> chordClasses = {{0, 4, 7}, {5, 9, 0}, {7, 11, 2}, {0, 4, 7},
                                                      {9, 0, 4}, {5, 9, 0}, {7, 11, 2, 5}, {0, 4, 7}};
  const int bar = 4 * music::kTicksPerQuarter;
  const std::vector<MidiNote>& lead = m.notes[1];
  ASSERT_GT(lead.size(), 8u);
  int strong = 0;
  for (const MidiNote& n : lead) {
    // Only beats 1 and 3 are held to the chord; notes elsewhere may leave it.
    if (n.tick % (2 * music::kTicksPerQuarter) != 0) continue;
    const auto& classes = chordClasses[std::size_t(n.tick / bar)];
    EXPECT_NE(std::find(classes.begin(), classes.end(), n.pitch % 12), classes.end())
        << "pitch " << n.pitch << " at tick " << n.tick;
    ++strong;
  }
  // Keeps the loop from passing on a handful of notes; eight bars have 16 strong beats.
  EXPECT_GT(strong, 8);
  EXPECT_EQ(lead.back().pitch % 12, 0);  // the answer comes home to the tonic
  // Bars 1 and 2 share a rhythm: the motif is repeated.
  std::vector<std::int64_t> first, second;
  for (const MidiNote& n : lead) {
    if (n.tick < bar) first.push_back(n.tick);
    else if (n.tick < 2 * bar) second.push_back(n.tick - bar);
  }
  EXPECT_EQ(first, second);
}

// Over a chord from outside the scale the tune takes the chord's altered tone and drops the plain
// one it replaces: no C natural over A major in D minor, no A natural over A flat major in C major.
TEST(Compose, BorrowedChordsAlterTheMelodysScale) {
  struct Case {
    const char* name;
    int key;
    std::vector<int> scale;
    std::vector<std::string> chords;
    int borrowedBar;
    int plainClass;  // the scale tone the chord's tone replaces, as a pitch class of the key
  } cases[] = {{"minor V", 62, {0, 2, 3, 5, 7, 8, 10}, {"i", "iv", "V", "i"}, 2, 10},
               {"major bVI", 60, {0, 2, 4, 5, 7, 9, 11}, {"I", "IV", "bVI", "I"}, 2, 9},
               {"major bVII", 60, {0, 2, 4, 5, 7, 9, 11}, {"I", "bVII", "IV", "I"}, 1, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int heard = 0;
    // A single theme might miss the forbidden tone by chance, so 24 are tried.
    for (int theme = 0; theme < 24; ++theme) {
      music::Song song = smallSong();
      song.key = c.key;
      song.scale = c.scale;
      song.form = {{.chords = c.chords, .theme = theme, .density = 2}};
      const ReadMidi m = readMidi(music::compose(song, 0).bytes());
      const int bar = 4 * music::kTicksPerQuarter;
      for (const MidiNote& n : m.notes[1]) {
        if (n.tick / bar != c.borrowedBar) continue;
        ++heard;
        // Adding 120 keeps the left side of % from going negative, where C++ would give a negative
        // remainder. In D minor a C natural at 60 gives 60 - 62 + 120 = 118, and 118 % 12 = 10,
        // the class the first case forbids.
        EXPECT_NE((n.pitch - c.key + 120) % 12, c.plainClass) << "theme " << theme << " pitch " << n.pitch;
      }
    }
    EXPECT_GT(heard, 40);
  }
}

TEST(Compose, TheLeadInIsTheEndOfTheSongAndTheSongFollowsUnchanged) {
  const music::Song song = smallSong();
  const ReadMidi plain = readMidi(music::compose(song, 0).bytes());
  const ReadMidi looped = readMidi(music::compose(song, 2).bytes());
  const std::int64_t bar = 4 * music::kTicksPerQuarter, body = 8 * bar;
  for (std::size_t t = 1; t < plain.notes.size(); ++t) {
    std::vector<std::pair<std::int64_t, int>> expect, got;
    for (const MidiNote& n : plain.notes[t]) {
      // A note in the last two bars is expected twice. One at the start of bar 7, tick 6 * bar,
      // belongs at 0 in the lead-in and at 8 * bar in the shifted song, while one in bar 1 only
      // moves by 2 * bar.
      if (n.tick >= body - 2 * bar) expect.push_back({n.tick - (body - 2 * bar), n.pitch});
      expect.push_back({n.tick + 2 * bar, n.pitch});
    }
    for (const MidiNote& n : looped.notes[t]) got.push_back({n.tick, n.pitch});
    // The two copies are pushed in turn and so out of time order, and the order of notes on the
    // same tick is of no interest.
    std::sort(expect.begin(), expect.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expect) << "track " << t;
  }
}

TEST(Songs, EveryTuneIsReadableInWholePhrasesAndAtLeastNinetySecondsLong) {
  ASSERT_GE(music::songs().size(), 5u);
  for (const music::Song& s : music::songs()) {
    SCOPED_TRACE(s.name);
    // A tempo of 120 gives 500000 and passes; 110 would leave a remainder.
    EXPECT_EQ(60000000 % s.tempo, 0);  // whole microseconds per beat: the loop cut lands on the bar
    EXPECT_EQ(s.scale.size(), 7u);
    for (const music::Section& sec : s.form) {
      EXPECT_EQ(sec.chords.size() % 4, 0u);
      for (const std::string& c : sec.chords) {
        int root;
        std::vector<int> tones;
        EXPECT_TRUE(music::parseChord(c, root, tones)) << c;
      }
    }
    // At 120 beats a minute a bar of four beats lasts 2 seconds, so 45 bars would be enough.
    EXPECT_GE(music::barCount(s) * music::barSeconds(s), 90.0);
  }
}

}  // namespace
