/*
 * Collects timed events per track and serialises them as a format 1 MIDI file. Events may be added
 * in any order, because bytes sorts copies of the tracks and turns absolute ticks into the deltas
 * the format stores. At equal ticks an order value decides: track name, settings, note-offs, then
 * note-ons.
 */
#include "midi.h"

#include <algorithm>

namespace music {
namespace {

void put32(std::string& s, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
void put16(std::string& s, std::uint16_t v) {
  s.push_back(char(v >> 8));
  s.push_back(char(v & 0xFF));
}
// Seven bits per byte, highest group first, with the top bit set on all but the last: 200 becomes
// 81 48 in hex. Five bytes are enough for 32 bits.
void putVarLen(std::string& s, std::uint32_t v) {
  char buf[5];
  int n = 0;
  buf[n++] = char(v & 0x7F);
  while ((v >>= 7) != 0) buf[n++] = char((v & 0x7F) | 0x80);
  while (n > 0) s.push_back(buf[--n]);
}
std::uint8_t clamp7(int v) { return std::uint8_t(std::clamp(v, 0, 127)); }

}  // namespace

int MidiFile::addTrack(const std::string& name) {
  m_tracks.emplace_back();
  // The length is written as a single byte, so a name must stay below 128 bytes.
  std::vector<std::uint8_t> meta = {0xFF, 0x03, std::uint8_t(name.size())};
  meta.insert(meta.end(), name.begin(), name.end());
  m_tracks.back().push_back({0, meta, -1});
  return int(m_tracks.size()) - 1;
}

void MidiFile::tempo(int track, std::int64_t tick, int us) {
  // The tempo is microseconds per quarter in three bytes, so it must stay below 16777216.
  m_tracks[track].push_back(
      {tick, {0xFF, 0x51, 0x03, std::uint8_t(us >> 16), std::uint8_t(us >> 8), std::uint8_t(us)}, 0});
}

void MidiFile::program(int track, std::int64_t tick, int channel, int program) {
  m_tracks[track].push_back({tick, {std::uint8_t(0xC0 | channel), clamp7(program)}, 0});
}

void MidiFile::controller(int track, std::int64_t tick, int channel, int number, int value) {
  m_tracks[track].push_back({tick, {std::uint8_t(0xB0 | channel), clamp7(number), clamp7(value)}, 0});
}

void MidiFile::note(int track, std::int64_t tick, std::int64_t length, int channel, int pitch, int velocity) {
  if (length <= 0 || pitch < 0 || pitch > 127) return;
  // Velocity is at least 1 because a note-on with velocity 0 means note-off. The order values let
  // a repeated pitch end before it starts again on the same tick.
  m_tracks[track].push_back({tick, {std::uint8_t(0x90 | channel), clamp7(pitch), clamp7(std::max(velocity, 1))}, 2});
  m_tracks[track].push_back({tick + length, {std::uint8_t(0x80 | channel), clamp7(pitch), 0}, 1});
}

std::string MidiFile::bytes() const {
  std::string out = "MThd";
  put32(out, 6);
  put16(out, 1);
  put16(out, std::uint16_t(m_tracks.size()));
  put16(out, kTicksPerQuarter);
  for (std::vector<MidiEvent> events : m_tracks) {
    std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string body;
    std::int64_t now = 0;
    for (const MidiEvent& e : events) {
      putVarLen(body, std::uint32_t(e.tick - now));
      now = e.tick;
      body.append(e.bytes.begin(), e.bytes.end());
    }
    putVarLen(body, 0);
    body += "\xFF\x2F";
    // Pushed separately, since appending a C string would stop at the zero byte.
    body.push_back('\0');
    out += "MTrk";
    put32(out, std::uint32_t(body.size()));
    out += body;
  }
  return out;
}

}  // namespace music
