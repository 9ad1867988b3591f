// Writes one composition as a MIDI file ready to be rendered as a loop, and the figures the
// renderer needs to cut the loop out of it.
//   musicgen --list                      the song names, one a line
//   musicgen --song NAME --midi FILE     the MIDI file; prints "<lead-in seconds> <loop seconds>"
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "compose.h"
#include "songs.h"

namespace {

// Enough of the song's end before its start that the reverb tails at the loop point are there.
constexpr double kLeadInSeconds = 8.0;

}  // namespace

int main(int argc, char** argv) {
  std::string name, midiPath;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--list") == 0) list = true;
    else if (std::strcmp(argv[i], "--song") == 0 && i + 1 < argc) name = argv[++i];
    else if (std::strcmp(argv[i], "--midi") == 0 && i + 1 < argc) midiPath = argv[++i];
  }
  if (list) {
    for (const music::Song& s : music::songs()) std::printf("%s\n", s.name.c_str());
    return 0;
  }
  if (name.empty() || midiPath.empty()) {
    std::fprintf(stderr, "usage: musicgen --list | --song NAME --midi FILE\n");
    return 2;
  }
  for (const music::Song& song : music::songs()) {
    if (song.name != name) continue;
    for (const music::Section& sec : song.form) {
      for (const std::string& c : sec.chords) {
        int root = 0;
        std::vector<int> tones;
        if (!music::parseChord(c, root, tones)) {
          std::fprintf(stderr, "musicgen: %s: cannot read the chord %s\n", name.c_str(), c.c_str());
          return 1;
        }
      }
      if (sec.chords.size() % 4 != 0) {
        std::fprintf(stderr, "musicgen: %s: a section of %zu bars; phrases are four bars\n", name.c_str(),
                     sec.chords.size());
        return 1;
      }
    }
    const double bar = music::barSeconds(song);
    int leadIn = 1;
    while (leadIn * bar < kLeadInSeconds) ++leadIn;
    const std::string bytes = music::compose(song, leadIn).bytes();
    std::ofstream out(midiPath, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "musicgen: cannot write %s\n", midiPath.c_str());
      return 1;
    }
    std::printf("%.6f %.6f\n", leadIn * bar, music::barCount(song) * bar);
    return 0;
  }
  std::fprintf(stderr, "musicgen: no song named %s\n", name.c_str());
  return 1;
}
