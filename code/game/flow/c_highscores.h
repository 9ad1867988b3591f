// The high-score table and its file "userdata:highscore.save".
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct HighScoreEntry {
  std::string name;
  std::int32_t score = 0;
};

class CHighScores {
 public:
  static constexpr int kCapacity = 13;
  static constexpr int kDefaultNameCount = 76;

  explicit CHighScores(int capacity = kCapacity);

  // Clears the table and reads at most capacity entries; false when there is no such file. A
  // damaged file is read up to its last complete entry, logged and kept aside as "<path>.corrupt".
  bool Load(const char* path);
  // Replaces the file with every entry; false (logged) when it cannot be written.
  bool Save(const char* path) const;
  // Capacity entries of default names scoring base + step * (capacity - 1 - k). The names are
  // drawn after seeding the shared generator from the clock; its earlier sequence goes on after.
  void MakeDefault(int base, int step);
  // The same with the clock's seed given.
  void MakeDefault(int base, int step, std::uint32_t timeSeed);
  // The position (0 = best) the score took, or -1 when it was not entered.
  int Add(const char* name, std::int32_t score);
  // The table on the score screen, the entry at lastRank highlighted.
  void Draw(int lastRank) const;

  const std::vector<HighScoreEntry>& GetEntries() const { return m_entries; }
  int GetCapacity() const { return m_capacity; }
  static const char* DefaultName(int index);

  // The file's bytes for a table, and a table of at most capacity entries for a file's bytes;
  // Decode is true only when the bytes were a whole file.
  static std::vector<std::uint8_t> Encode(const std::vector<HighScoreEntry>& entries);
  static bool Decode(const unsigned char* data, std::size_t size, int capacity, std::vector<HighScoreEntry>& out);

 private:
  int m_capacity;
  std::vector<HighScoreEntry> m_entries;
};

// The low 32 bits of a time in 100-nanosecond steps since 1601-01-01 UTC.
std::uint32_t highscores_timeSeed(std::chrono::system_clock::time_point when = std::chrono::system_clock::now());
