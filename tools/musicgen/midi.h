// A standard MIDI file (format 1) built in memory: one track per part, times in ticks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace music {

constexpr int kTicksPerQuarter = 480;

struct MidiEvent {
  std::int64_t tick = 0;
  std::vector<std::uint8_t> bytes;  // status and data (meta events: FF type length data)
  int order = 0;                    // at equal ticks, lower first (note-offs before note-ons)
};

class MidiFile {
 public:
  // Returns the new track's index.
  int addTrack(const std::string& name);
  void tempo(int track, std::int64_t tick, int microsecondsPerQuarter);
  void program(int track, std::int64_t tick, int channel, int program);
  void controller(int track, std::int64_t tick, int channel, int number, int value);
  void note(int track, std::int64_t tick, std::int64_t length, int channel, int pitch, int velocity);
  std::string bytes() const;

 private:
  std::vector<std::vector<MidiEvent>> m_tracks;
};

}  // namespace music
