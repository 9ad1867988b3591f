/*
 * Turns a Song into a MIDI file. Chord symbols become one chord per bar, the composers for lead,
 * pad, bass, arpeggio and drums write notes into separate lists at ticks counted from the song's
 * start, and a last pass copies the lists into tracks with the lead-in put in front. Random
 * choices come from seeded generators, so the same song gives the same notes. The lead draws from
 * a generator seeded by its section's theme; the other parts share one in bar order, so an extra
 * draw in one of them changes the draws that follow in the rest.
 */
#include "compose.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace music {
namespace {

constexpr int kEighth = kTicksPerQuarter / 2;
constexpr int kSixteenth = kTicksPerQuarter / 4;
constexpr int kBar = kTicksPerQuarter * 4;
// Channels count from zero, and General MIDI keeps channel 9 for percussion, so the drums must
// stay there.
constexpr int kLeadChannel = 0, kPadChannel = 1, kBassChannel = 2, kArpChannel = 3, kDrumChannel = 9;

// The C++ remainder takes the sign of v, so a second wrap keeps the result within 0 to 11: -1
// gives 11.
int mod12(int v) { return ((v % 12) + 12) % 12; }

// A xorshift generator: a state of zero would stay zero forever, so a seed must be non-zero.
struct Rng {
  std::uint32_t state;
  std::uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Gives 0 to n - 1. n must be positive, which means pick needs a non-empty vector.
  int below(int n) { return int(next() % std::uint32_t(n)); }
  template <class T>
  const T& pick(const std::vector<T>& v) { return v[std::size_t(below(int(v.size())))]; }
};

struct Chord {
  int root = 0;  // semitones above the key
  std::vector<int> tones;
  // Compares pitch classes, so octaves do not matter and an added ninth, stored as 14, matches as
  // 2.
  bool contains(int pitch, int key) const {
    for (int t : tones)
      if (mod12(key + root + t) == mod12(pitch)) return true;
    return false;
  }
};

// Ticks count from the start of the song without its lead-in; compose shifts them when it writes
// the tracks.
struct Note {
  std::int64_t tick;
  std::int64_t length;
  int pitch;
  int velocity;
};

struct Parts {
  std::vector<Note> lead, pad, bass, arp, drums;
};

// The song's scale with the chord's tones in place of their neighbours (the raised seventh over a
// major V in minor, the flattened sixth of a borrowed bVI in major). An altered tone takes the place
// of the neighbour it alters: a major key's borrowed tones are flats (the note above goes), a minor
// key's are sharps (the note below goes). The tonic and the fifth always stay.
std::vector<int> barScale(const std::vector<int>& scale, const Chord& chord) {
  std::vector<int> pcs = scale;
  // A major third above the tonic (offset 4) marks a major key; any other scale is treated as
  // minor.
  const bool majorKey = std::find(scale.begin(), scale.end(), 4) != scale.end();
  const auto isChordTone = [&](int pc) {
    for (int t : chord.tones)
      if (mod12(chord.root + t) == pc) return true;
    return false;
  };
  for (int t : chord.tones) {
    const int pc = mod12(chord.root + t);
    if (std::find(pcs.begin(), pcs.end(), pc) != pcs.end()) continue;
    // The preferred neighbour comes first. In minor, V holds 11, which pushes out 10; in major,
    // bVI holds 8 and 3, which push out 9 and 4.
    const int order[2] = {majorKey ? mod12(pc + 1) : mod12(pc - 1), majorKey ? mod12(pc - 1) : mod12(pc + 1)};
    for (int neighbour : order) {
      auto it = std::find(pcs.begin(), pcs.end(), neighbour);
      // A neighbour that the chord itself uses stays as well. If neither side can give way, the
      // tone is left out and the scale keeps its size.
      if (it == pcs.end() || neighbour == 0 || neighbour == 7 || isChordTone(neighbour)) continue;
      *it = pc;
      break;
    }
  }
  std::sort(pcs.begin(), pcs.end());
  return pcs;
}

bool inScale(int pitch, int key, const std::vector<int>& pcs) {
  return std::find(pcs.begin(), pcs.end(), mod12(pitch - key)) != pcs.end();
}

// Searches outwards one semitone at a time and tries the lower side first, so a tie goes down: in
// C major 61 becomes 60. The pitch comes back unchanged only when pcs is empty.
int snapToScale(int pitch, int key, const std::vector<int>& pcs) {
  for (int d = 0; d < 12; ++d) {
    if (inScale(pitch - d, key, pcs)) return pitch - d;
    if (inScale(pitch + d, key, pcs)) return pitch + d;
  }
  return pitch;
}

// Moves by scale steps, not semitones: in C major, 64 up two steps passes 65 and ends on 67. The
// pitch is snapped first because the previous bar may have used a different scale. pcs must not be
// empty, or the search would find nothing to stop on.
int stepScale(int pitch, int steps, int key, const std::vector<int>& pcs) {
  pitch = snapToScale(pitch, key, pcs);
  while (steps > 0) {
    do ++pitch;
    while (!inScale(pitch, key, pcs));
    --steps;
  }
  while (steps < 0) {
    do --pitch;
    while (!inScale(pitch, key, pcs));
    ++steps;
  }
  return pitch;
}

// The same outward search as snapToScale, again with ties going down, but over the chord's tones.
int nearestChordTone(int pitch, const Chord& chord, int key) {
  for (int d = 0; d < 12; ++d) {
    if (chord.contains(pitch - d, key)) return pitch - d;
    if (chord.contains(pitch + d, key)) return pitch + d;
  }
  return pitch;
}

// The pitch nearest to `near` whose pitch class is pc.
int nearestOfClass(int near, int pc) {
  // Drops to the class at or below near, then goes up an octave if that was more than six
  // semitones away. For near 69 and class 0 it finds 60, nine below, and so returns 72.
  int p = near - mod12(near - pc);
  if (near - p > 6) p += 12;
  return p;
}

// An even spread from -amount to amount, both ends included.
int jitter(Rng& rng, int amount) { return rng.below(2 * amount + 1) - amount; }

// Delays only ticks that lie exactly on an off-beat eighth; everything else passes through. It
// relies on bars starting on a whole quarter.
std::int64_t swung(std::int64_t tick, float swing) {
  const std::int64_t inBeat = tick % kTicksPerQuarter;
  if (inBeat == kEighth) return tick + std::int64_t(swing * kEighth);
  return tick;
}

struct Motif {
  std::vector<int> rhythm;  // eighths; negative = rest
  std::vector<int> steps;   // scale steps from the previous note, one per note
};

// The sizes in each pattern, rests included, add up to eight eighths, so a motif fills exactly one
// bar. A new pattern must do the same.
const std::vector<std::vector<int>>& rhythmPool(int density) {
  static const std::vector<std::vector<int>> sparse = {{4, 4}, {2, 2, 4}, {3, 1, 4}, {6, 2}, {2, -2, 4}, {4, 2, 2}};
  static const std::vector<std::vector<int>> normal = {{2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 4},  {1, 1, 2, 2, 2},
                                                       {2, 2, 1, 1, 2}, {3, 3, 2}, {-1, 1, 2, 2, 2}};
  static const std::vector<std::vector<int>> busy = {{1, 1, 1, 1, 2, 2}, {1, 1, 2, 1, 1, 2}, {2, 1, 1, 1, 1, 2},
                                                     {1, 1, 1, 1, 1, 1, 2}, {3, 1, 1, 1, 2}};
  return density <= 0 ? sparse : density == 1 ? normal : busy;
}

Motif makeMotif(Rng& rng, int density) {
  // Repeated entries are weights: half of the twelve are single steps up or down, so the melody
  // moves mostly by step and leaps rarely.
  static const std::vector<int> steps = {-1, 1, -1, 1, -2, 2, 0, 1, -1, 3, -3, 2};
  Motif m;
  m.rhythm = rng.pick(rhythmPool(density));
  // A rest gets a step too, which keeps both lists on the same index; realiseBar passes over it.
  for (std::size_t i = 0; i < m.rhythm.size(); ++i) m.steps.push_back(rng.pick(steps));
  return m;
}

// Cadence rhythms have no rests and move by single steps, and like the motifs they fill eight
// eighths.
Motif makeCadence(Rng& rng) {
  static const std::vector<std::vector<int>> pool = {{2, 2, 4}, {3, 1, 4}, {1, 1, 2, 4}, {4, 4}, {2, 6}};
  Motif m;
  m.rhythm = rng.pick(pool);
  for (std::size_t i = 0; i < m.rhythm.size(); ++i) m.steps.push_back(rng.below(2) ? 1 : -1);
  return m;
}

// The melody's position, carried from bar to bar so that each bar goes on from the last note. lo
// and hi are both allowed pitches and must span enough for octave shifts to land between them.
struct LeadState {
  int pitch;
  int lo, hi;
};

// One bar of melody from a motif over a chord. endClass >= 0 makes the last note land on that
// pitch class (a cadence).
void realiseBar(const Song& song, const Motif& motif, const Chord& chord, std::int64_t barTick, LeadState& s,
                int endClass, Rng& rng, std::vector<Note>& out) {
  const std::vector<int> pcs = barScale(song.scale, chord);
  int pos = 0;
  bool first = true;
  int lastIndex = -1;
  // Finds the last sounding note, not the last entry, so a cadence would still land if a rhythm
  // ended in a rest.
  for (std::size_t i = 0; i < motif.rhythm.size(); ++i)
    if (motif.rhythm[i] > 0) lastIndex = int(i);
  for (std::size_t i = 0; i < motif.rhythm.size(); ++i) {
    const int d = motif.rhythm[i];
    if (d < 0) {
      // d is negative here, so this moves the position forward.
      pos -= d;
      continue;
    }
    int step = motif.steps[i];
    // Turns the line back when it comes within four semitones of an edge. With hi at 81, a pitch
    // of 78 makes an upward step go down.
    if (s.pitch + 4 > s.hi && step > 0) step = -step;
    if (s.pitch - 4 < s.lo && step < 0) step = -step;
    int p = stepScale(s.pitch, step, song.key, pcs);
    // The first note and those on beats one and three are pulled onto the chord; the others may be
    // passing tones of the scale.
    if (first || pos % 4 == 0) p = nearestChordTone(p, chord, song.key);
    // Comes after the chord-tone pull so that the cadence has the final word. The octave shifts
    // below keep the pitch class and so cannot undo it.
    if (int(i) == lastIndex && endClass >= 0) p = nearestOfClass(p, endClass);
    while (p > s.hi) p -= 12;
    while (p < s.lo) p += 12;
    s.pitch = p;
    first = false;
    const std::int64_t tick = swung(barTick + pos * kEighth, song.swing);
    const int accent = pos == 0 ? 12 : pos % 4 == 0 ? 6 : 0;
    // Notes sound for 92 percent of their written length, which leaves a small gap before the
    // next.
    out.push_back({tick, std::int64_t(d * kEighth * 0.92), p, 84 + accent + jitter(rng, 5)});
    pos += d;
  }
}

void composeLead(const Song& song, const Section& sec, const std::vector<Chord>& chords, std::int64_t startTick,
                 std::vector<Note>& out) {
  // A generator of its own keeps the tune independent of the other parts and of where the section
  // stands. The motifs are drawn before any bar is written, so the order of these calls is part of
  // what a theme sounds like.
  Rng rng{std::uint32_t(sec.theme) * 2654435761u + 977u};
  const Motif a = makeMotif(rng, sec.density);
  const Motif b = makeMotif(rng, sec.density);
  // A busier variant for the third bar of an answer, capped at the densest pool.
  const Motif b2 = makeMotif(rng, std::min(sec.density + 1, 2));
  const Motif cadA = makeCadence(rng);
  const Motif cadB = makeCadence(rng);
  // For key 60 the line starts on 69 and stays within 62 to 81.
  LeadState s{song.key + 9, song.key + 2, song.key + 21};
  const int bars = int(chords.size());
  for (int bar = 0; bar < bars; ++bar) {
    const int phrase = bar / 4;
    const int inPhrase = bar % 4;
    // Phrases of four bars alternate question and answer, and the last phrase is an answer even at
    // an even index: a section of 4 bars has a single phrase, which closes on the root.
    const bool answer = phrase % 2 == 1 || phrase * 4 + 4 >= bars;
    const Chord& chord = chords[std::size_t(bar)];
    const std::int64_t tick = startTick + std::int64_t(bar) * kBar;
    // Each question starts from the same pitch, so it opens alike however the previous phrase
    // ended.
    if (inPhrase == 0 && phrase % 2 == 0) s.pitch = song.key + 9;
    switch (inPhrase) {
      case 0:
      case 1:
        realiseBar(song, a, chord, tick, s, -1, rng, out);
        break;
      case 2:
        realiseBar(song, phrase % 2 == 0 ? b : b2, chord, tick, s, -1, rng, out);
        break;
      default: {
        // A question ends open on the third or fifth, an answer comes home to the root.
        const int tone = answer ? 0 : chord.tones[std::size_t(1 + rng.below(2))];
        realiseBar(song, answer ? cadB : cadA, chord, tick, s, mod12(song.key + chord.root + tone), rng, out);
      }
    }
  }
}

// Tries each inversion from twelve neighbouring starting pitches, stacks the tones upwards as
// closely as their order allows, and keeps the candidate whose voices move least from the previous
// chord.
std::vector<int> voicing(const Chord& chord, int key, const std::vector<int>& previous) {
  std::vector<int> pcs;
  for (int t : chord.tones) pcs.push_back(mod12(key + chord.root + t));
  // A triad doubles its root, so chords of three and four tones both give four voices and can be
  // compared voice by voice.
  if (pcs.size() == 3) pcs.push_back(pcs[0]);
  std::vector<int> best;
  int bestCost = 1 << 30;
  for (std::size_t r = 0; r < pcs.size(); ++r) {
    for (int base = key - 7; base <= key + 4; ++base) {
      std::vector<int> v;
      int p = base;
      for (std::size_t i = 0; i < pcs.size(); ++i) {
        const int pc = pcs[(r + i) % pcs.size()];
        while (mod12(p) != pc) ++p;
        v.push_back(p);
        ++p;
      }
      if (mod12(v[0]) != pcs[r] || v.back() > key + 16) continue;
      int cost = 0;
      if (previous.size() == v.size()) {
        for (std::size_t i = 0; i < v.size(); ++i) cost += std::abs(v[i] - previous[i]);
      } else {
        // With no earlier chord to follow, prefers a lowest note near key - 3 and an inversion
        // close to root position.
        cost = std::abs(v[0] - (key - 3)) + int(r) * 2;
      }
      if (cost < bestCost) {
        bestCost = cost;
        best = v;
      }
    }
  }
  return best;
}

void composeBass(const Song& song, const Chord& chord, const Chord& next, std::int64_t tick, Rng& rng,
                 std::vector<Note>& out) {
  // Puts the root about two octaves below the key, between key - 26 and key - 14. For key 60, a
  // chord root of 11 gives 47, which is folded down to 35, while a root of 10 stays at 46.
  int root = song.key - 24 + chord.root;
  while (root > song.key - 14) root -= 12;
  while (root < song.key - 26) root += 12;
  const int fifth = root + 7;
  // Takes the start and the written length in eighths; legato is the share of that length that
  // sounds.
  const auto put = [&](int eighth, int eighths, int pitch, double legato) {
    const int vel = (eighth == 0 ? 100 : eighth % 4 == 0 ? 90 : 82) + jitter(rng, 4);
    out.push_back({swung(tick + eighth * kEighth, song.swing), std::int64_t(eighths * kEighth * legato), pitch, vel});
  };
  switch (song.bassStyle) {
    case BassStyle::Held:
      put(0, 6, root, 0.97);
      // Uses the chord's own fifth, so a diminished chord gets 6 semitones here instead of the
      // plain 7.
      put(6, 2, chord.tones.size() > 2 ? root + chord.tones[2] : fifth, 0.9);
      break;
    case BassStyle::Bounce:
      put(0, 2, root, 0.6);
      put(2, 2, fifth, 0.6);
      put(4, 2, root + 12, 0.6);
      put(6, 2, fifth, 0.6);
      break;
    case BassStyle::Drive:
      for (int e = 0; e < 8; ++e) put(e, 1, (e == 3 || e == 7) ? root + 12 : root, 0.7);
      break;
    case BassStyle::Sparse:
      put(0, 3, root, 0.95);
      put(3, 1, fifth, 0.8);
      put(4, 4, root, 0.95);
      break;
    case BassStyle::Walk: {
      // Folds the next root to within six semitones of this one so that the approach stays close.
      int nextRoot = song.key - 24 + next.root;
      while (nextRoot > root + 6) nextRoot -= 12;
      while (nextRoot < root - 6) nextRoot += 12;
      put(0, 2, root, 0.85);
      put(2, 2, root + chord.tones[1], 0.85);
      put(4, 2, root + chord.tones[2], 0.85);
      put(6, 2, nextRoot + (nextRoot > root ? -1 : 1), 0.85);
      break;
    }
  }
}

void composeArp(const Song& song, const Chord& chord, std::int64_t tick, Rng& rng, std::vector<Note>& out) {
  std::vector<int> up;
  for (int t : chord.tones) {
    // Leaves out an added ninth (14), so the figure uses only tones within the octave.
    if (t >= 12) continue;
    int p = song.key + chord.root + t;
    while (p < song.key) p += 12;
    while (p >= song.key + 12) p -= 12;
    up.push_back(p);
  }
  std::sort(up.begin(), up.end());
  // The count is taken before the octave copies are added, because the loop below extends the same
  // list. Pulse16 also uses it to stay in the lower octave.
  const std::size_t n = up.size();
  for (std::size_t i = 0; i < n; ++i) up.push_back(up[i] + 12);
  const auto put = [&](std::int64_t at, std::int64_t length, int pitch, int vel) {
    out.push_back({at, length, pitch, vel + jitter(rng, 4)});
  };
  switch (song.arpStyle) {
    case ArpStyle::Up8:
      for (int e = 0; e < 8; ++e)
        put(swung(tick + e * kEighth, song.swing), kEighth * 8 / 10, up[std::size_t(e) % up.size()], e % 2 ? 62 : 72);
      break;
    case ArpStyle::Broken8: {
      static const int order[8] = {0, 2, 1, 2, 0, 2, 1, 2};
      for (int e = 0; e < 8; ++e)
        put(swung(tick + e * kEighth, song.swing), kEighth * 9 / 10, up[std::size_t(order[e]) % up.size()],
            e % 2 ? 58 : 68);
      break;
    }
    case ArpStyle::UpDown16: {
      // Rises to the fifth pitch and comes back without repeating either end, so the eight steps
      // loop smoothly twice a bar.
      static const int order[8] = {0, 1, 2, 3, 4, 3, 2, 1};
      for (int s = 0; s < 16; ++s)
        put(tick + s * kSixteenth, kSixteenth, up[std::size_t(order[s % 8]) % up.size()], s % 4 == 0 ? 70 : 56);
      break;
    }
    case ArpStyle::Pulse16: {
      static const char pattern[] = "X.xX.xX.X.xX.xXx";
      for (int s = 0; s < 16; ++s) {
        if (pattern[s] == '.') continue;
        const int vel = pattern[s] == 'X' ? 78 : 58;
        // Strikes at most three tones together; a four-note chord loses the highest of its folded
        // tones.
        for (std::size_t i = 0; i < std::min<std::size_t>(n, 3); ++i)
          put(tick + s * kSixteenth, kSixteenth / 2, up[i], vel);
      }
      break;
    }
  }
}

// Each steps string must hold at least 16 characters, since composeDrums indexes it without
// checking its length.
struct DrumLine {
  int pitch;
  const char* steps;  // 16 sixteenths: X loud, x normal, o soft, . none
};

std::vector<DrumLine> drumPattern(DrumStyle style) {
  switch (style) {
    case DrumStyle::Light:
      return {{36, "x.......x.o....."}, {37, "....x.......x..."}, {42, "o.o.o.o.o.o.o.o."}};
    case DrumStyle::Pop:
      return {{36, "X.....x.X.o....."}, {38, "....X.......X..."}, {42, "x.o.x.o.x.o.x.o."}, {54, "....o.......o..."}};
    case DrumStyle::Sparse:
      return {{36, "X.........x....."}, {51, "o...o...o...o..."}, {45, "............o.o."}, {37, "......o........."}};
    case DrumStyle::Drive:
      return {{36, "X...X...X...X..."}, {38, "....X.......X..."}, {39, "....o.......o..."},
              {42, "xo.oxo.oxo.oxo.o"}, {46, "..x...x...x...x."}, {56, "o..o..o..o..o.o."}};
    case DrumStyle::HalfTime:
      return {{36, "X.......o.x....."}, {38, "........X......."}, {42, "xoooxoooxoooxooo"}, {53, "o.......o......."}};
  }
  // Each listed style returns above; any other value gives no drum lines.
  return {};
}

void composeDrums(const Song& song, std::int64_t tick, bool fill, bool crash, Rng& rng, std::vector<Note>& out) {
  const auto velocity = [](char c) { return c == 'X' ? 112 : c == 'x' ? 88 : c == 'o' ? 58 : 0; };
  // A fill takes over the second half of the bar, so the regular pattern stops after step 8 to
  // avoid sounding under it.
  const int lastStep = fill ? 8 : 16;
  for (const DrumLine& line : drumPattern(song.drumStyle)) {
    for (int s = 0; s < lastStep; ++s) {
      const int v = velocity(line.steps[s]);
      if (v == 0) continue;
      const std::int64_t at = s % 2 ? tick + s * kSixteenth + std::int64_t(song.swing * kSixteenth) : tick + s * kSixteenth;
      out.push_back({at, kSixteenth, line.pitch, v + jitter(rng, 6)});
    }
  }
  if (crash) out.push_back({tick, kTicksPerQuarter, 49, 100});
  if (fill) {
    const bool soft = song.drumStyle == DrumStyle::Sparse || song.drumStyle == DrumStyle::HalfTime;
    static const DrumLine loud[] = {{36, "........X......."}, {38, "........x.xx...."}, {50, "............xx.."},
                                    {47, "..............x."}, {45, "...............x"}};
    static const DrumLine quiet[] = {{36, "........x......."}, {50, "..........o.o..."},
                                     {47, "............o.o."}, {45, "..............xx"}};
    const auto add = [&](const DrumLine& line) {
      for (int s = 8; s < 16; ++s) {
        const int v = velocity(line.steps[s]);
        // The fill grows louder as it goes: the integer ramp adds 0 at step 8 and 8 at step 15.
        if (v > 0) out.push_back({tick + s * kSixteenth, kSixteenth, line.pitch, v + 10 * (s - 8) / 8 + jitter(rng, 4)});
      }
    };
    if (soft) {
      for (const DrumLine& l : quiet) add(l);
    } else {
      for (const DrumLine& l : loud) add(l);
    }
  }
}

// An unreadable symbol becomes the tonic major triad, so each symbol still fills its bar and later
// sections stay in place. Both fields are reset because parseChord may have written them before it
// failed.
Chord chordOf(const std::string& symbol) {
  Chord c;
  if (!parseChord(symbol, c.root, c.tones)) {
    c.root = 0;
    c.tones = {0, 4, 7};
  }
  return c;
}

}  // namespace

// Reads accidental, numeral, an optional o and a suffix from left to right. "bVII" gives root 10
// with 0, 4, 7, and "viio7" gives root 11 with 0, 3, 6, 9. Success yields three or four tones,
// which the composers rely on when they index the third and fifth.
bool parseChord(const std::string& symbol, int& root, std::vector<int>& tones) {
  std::size_t i = 0;
  int accidental = 0;
  if (i < symbol.size() && (symbol[i] == 'b' || symbol[i] == '#')) accidental = symbol[i++] == 'b' ? -1 : 1;
  std::string numeral;
  while (i < symbol.size() && std::strchr("IViv", symbol[i]) != nullptr) numeral += symbol[i++];
  if (numeral.empty()) return false;
  // The first letter alone decides between major and minor.
  const bool major = std::isupper(static_cast<unsigned char>(numeral[0])) != 0;
  std::string lower = numeral;
  for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  static const char* const numerals[7] = {"i", "ii", "iii", "iv", "v", "vi", "vii"};
  static const int degrees[7] = {0, 2, 4, 5, 7, 9, 11};
  int degree = -1;
  for (int d = 0; d < 7; ++d)
    if (lower == numerals[d]) degree = d;
  if (degree < 0) return false;
  root = mod12(degrees[degree] + accidental);
  std::string rest = symbol.substr(i);
  bool diminished = false;
  if (!rest.empty() && rest[0] == 'o') {
    diminished = true;
    rest.erase(0, 1);
  }
  tones = diminished ? std::vector<int>{0, 3, 6} : major ? std::vector<int>{0, 4, 7} : std::vector<int>{0, 3, 7};
  if (rest.empty()) return true;
  if (rest == "7") {
    // The seventh is 10 semitones up, or 9 on a diminished chord.
    tones.push_back(diminished ? 9 : 10);
  } else if (rest == "maj7") {
    tones.push_back(11);
  } else if (rest == "sus4") {
    // The fourth replaces the third, so the chord still has three tones.
    tones[1] = 5;
  } else if (rest == "add9") {
    // Kept above the octave as 14 so that composeArp can tell it from a tone within the chord's
    // octave.
    tones.push_back(14);
  } else {
    // root and tones are already filled here, so a caller must not use them after false.
    return false;
  }
  return true;
}

int barCount(const Song& song) {
  int bars = 0;
  for (const Section& s : song.form) bars += int(s.chords.size());
  return bars;
}

// Uses the same whole-number division as the tempo event in compose, so the two agree even when
// the tempo does not divide evenly. At 120 a quarter is 500000 microseconds and a bar 2 seconds.
// The tempo must not be zero.
double barSeconds(const Song& song) { return 4.0 * (60000000 / song.tempo) / 1e6; }

// Writes the parts section by section, then lays out the lead-in and the song. leadInBars should
// lie between 0 and the number of bars, since the lead-in is cut from the end of the song.
MidiFile compose(const Song& song, int leadInBars) {
  Parts parts;
  std::vector<Chord> all;
  for (const Section& s : song.form)
    for (const std::string& c : s.chords) all.push_back(chordOf(c));
  const int bars = int(all.size());

  Rng rng{0x5eed1234u + std::uint32_t(song.key) * 7919u + std::uint32_t(song.tempo)};
  std::vector<int> previousVoicing;
  int bar = 0;
  for (std::size_t si = 0; si < song.form.size(); ++si) {
    const Section& sec = song.form[si];
    const std::int64_t start = std::int64_t(bar) * kBar;
    std::vector<Chord> chords(all.begin() + bar, all.begin() + bar + int(sec.chords.size()));
    if (sec.parts & kLead) composeLead(song, sec, chords, start, parts.lead);
    // Remembers whether the drums were already playing: the opening crash marks their entry or
    // follows a section that has a fill.
    const bool drumsBefore = si > 0 && (song.form[si - 1].parts & kDrums);
    for (std::size_t b = 0; b < chords.size(); ++b) {
      const std::int64_t tick = start + std::int64_t(b) * kBar;
      const Chord& chord = chords[b];
      // Wraps from the last bar to the first, so a walking bass leads back into the start when the
      // song loops.
      const Chord& next = all[std::size_t((bar + int(b) + 1) % bars)];
      if (sec.parts & kPad) {
        // Carried across sections, also over those without a pad, so the voices move smoothly when
        // it returns.
        previousVoicing = voicing(chord, song.key, previousVoicing);
        for (int p : previousVoicing) parts.pad.push_back({tick, kBar - 20, p, 62 + jitter(rng, 3)});
      }
      if (sec.parts & kBass) composeBass(song, chord, next, tick, rng, parts.bass);
      if (sec.parts & kArp) composeArp(song, chord, tick, rng, parts.arp);
      if (sec.parts & kDrums) {
        const bool last = b + 1 == chords.size();
        composeDrums(song, tick, last && sec.fill, b == 0 && (si == 0 || !drumsBefore || song.form[si - 1].fill), rng,
                     parts.drums);
      }
    }
    bar += int(sec.chords.size());
  }

  MidiFile midi;
  const int conductor = midi.addTrack(song.name);
  midi.tempo(conductor, 0, 60000000 / song.tempo);
  const std::int64_t bodyTicks = std::int64_t(bars) * kBar;
  // With 16 bars and a lead-in of 2, notes from bar 14 on, counted from 0, are written at bar 0
  // and again at bar 16, and the song's first bar starts at bar 2.
  const std::int64_t leadFrom = bodyTicks - std::int64_t(leadInBars) * kBar;
  const std::int64_t shift = std::int64_t(leadInBars) * kBar;
  const auto emit = [&](const char* name, int channel, const Instrument* inst, int drumKit,
                        const std::vector<Note>& notes) {
    const int track = midi.addTrack(name);
    // The drums have no Instrument, so a null inst selects the kit, the song's drum volume and
    // fixed mix settings.
    midi.program(track, 0, channel, inst ? inst->program : drumKit);
    midi.controller(track, 0, channel, 7, inst ? inst->volume : song.drumVolume);
    midi.controller(track, 0, channel, 10, inst ? inst->pan : 64);
    midi.controller(track, 0, channel, 91, inst ? inst->reverb : 30);
    midi.controller(track, 0, channel, 93, inst ? inst->chorus : 0);
    for (const Note& n : notes) {
      // Only notes that start inside the lead-in bars are repeated. The copies go in out of time
      // order, which is fine because MidiFile sorts events when it is written.
      if (n.tick >= leadFrom) midi.note(track, n.tick - leadFrom, n.length, channel, n.pitch, n.velocity);
      midi.note(track, n.tick + shift, n.length, channel, n.pitch, n.velocity);
    }
  };
  emit("lead", kLeadChannel, &song.lead, 0, parts.lead);
  emit("pad", kPadChannel, &song.pad, 0, parts.pad);
  emit("bass", kBassChannel, &song.bass, 0, parts.bass);
  emit("arp", kArpChannel, &song.arp, 0, parts.arp);
  emit("drums", kDrumChannel, nullptr, song.drumKit, parts.drums);
  return midi;
}

}  // namespace music
