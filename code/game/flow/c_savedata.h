// Packed little-endian records of the save files: a writer into a growing buffer, a reader that
// never reads past the bytes it has, and the keeping aside of a damaged file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/c_gameprogress.h"

class CSaveWriter {
 public:
  void U8(std::uint8_t v) { m_bytes.push_back(v); }
  void U16(std::uint16_t v);
  void I32(std::int32_t v);
  void F32(float v);
  // The bytes and a terminating zero.
  void Text(const std::string& s);
  void Progress(const GameProgress& p);
  void Settings(const GameSettings& s);

  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
  // Replaces the file at once through the atomic whole-file write.
  bool WriteTo(const char* path) const;

 private:
  std::vector<std::uint8_t> m_bytes;
};

class CSaveReader {
 public:
  CSaveReader(const unsigned char* data, std::size_t size) : m_data(data), m_size(data ? size : 0) {}

  // Each gives false, and leaves its output and the position alone, when the bytes run out.
  bool U8(std::uint8_t& v);
  bool U16(std::uint16_t& v);
  bool I32(std::int32_t& v);
  bool F32(float& v);
  // Up to a zero byte that must lie within the data.
  bool Text(std::string& s);
  bool Progress(GameProgress& p);
  bool Settings(GameSettings& s);

  std::size_t Left() const { return m_size - m_pos; }

 private:
  bool take(std::size_t n, const unsigned char*& at);

  const unsigned char* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

// Copies a file that failed to read to "<path>.corrupt" (replacing an older one), before the game
// writes a new file over it; logs the outcome with the given owner's name.
void save_keepAside(const char* owner, const char* path, const unsigned char* data, std::size_t size);
