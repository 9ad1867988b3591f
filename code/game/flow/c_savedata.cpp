// Packed little-endian save records.
#include "game/flow/c_savedata.h"

#include <cstring>

#include "tessel/files/a_fileserver.h"
#include "tessel/shell/a_log.h"

// Save records are built by appending bytes, low byte first, to a growing vector, and read back by
// a cursor that moves forward with each successful read. Progress and Settings are fixed sequences
// of the scalar methods; as no tags or field names are stored, the reader must take the fields in
// exactly the writer's order and widths. Reads check what is left before touching the data, so
// short input gives false instead of a read past the end.
void CSaveWriter::U16(std::uint16_t v) {
  m_bytes.push_back(static_cast<std::uint8_t>(v));
  m_bytes.push_back(static_cast<std::uint8_t>(v >> 8));
}

void CSaveWriter::I32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(static_cast<std::uint8_t>(u >> shift));
}

void CSaveWriter::F32(float v) {
  // The bit pattern is copied, not the value converted, so the float comes back exactly: 1.0f is
  // stored as 00 00 80 3F.
  std::uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  I32(static_cast<std::int32_t>(u));
}

void CSaveWriter::Text(const std::string& s) {
  // A zero byte inside the text would end it early on reading; the text ends there on writing too.
  m_bytes.insert(m_bytes.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(std::strlen(s.c_str())));
  m_bytes.push_back(0);
}

void CSaveWriter::Progress(const GameProgress& p) {
  I32(p.letterMask);
  I32(p.storyBonusCount);
  I32(p.difficulty);
  I32(p.level);
  I32(p.score);
  I32(p.lives);
}

void CSaveWriter::Settings(const GameSettings& s) {
  F32(s.soundVolume);
  F32(s.musicVolume);
  U8(s.fullscreen);
  U8(s.cursor);
  U8(s.vsync);
}

bool CSaveWriter::WriteTo(const char* path) const {
  return file_writeFull(path, m_bytes.data(), static_cast<unsigned>(m_bytes.size()));
}

bool CSaveReader::take(std::size_t n, const unsigned char*& at) {
  // Comparing with what is left, rather than m_pos + n with the size, cannot overflow for a large
  // n.
  if (Left() < n) return false;
  at = m_data + m_pos;
  m_pos += n;
  return true;
}

bool CSaveReader::U8(std::uint8_t& v) {
  const unsigned char* at;
  if (!take(1, at)) return false;
  v = at[0];
  return true;
}

bool CSaveReader::U16(std::uint16_t& v) {
  const unsigned char* at;
  if (!take(2, at)) return false;
  v = static_cast<std::uint16_t>(at[0] | at[1] << 8);
  return true;
}

bool CSaveReader::I32(std::int32_t& v) {
  const unsigned char* at;
  if (!take(4, at)) return false;
  // The bytes are widened to unsigned before shifting; at[3] << 24 on a plain int would run into
  // the sign bit for bytes from 0x80 up.
  const std::uint32_t u = static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                          static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
  v = static_cast<std::int32_t>(u);
  return true;
}

bool CSaveReader::F32(float& v) {
  std::int32_t i;
  if (!I32(i)) return false;
  std::memcpy(&v, &i, sizeof v);
  return true;
}

bool CSaveReader::Text(std::string& s) {
  if (Left() == 0) return false;
  const void* zero = std::memchr(m_data + m_pos, 0, Left());
  if (!zero) return false;
  const std::size_t length = static_cast<const unsigned char*>(zero) - (m_data + m_pos);
  s.assign(reinterpret_cast<const char*>(m_data + m_pos), length);
  m_pos += length + 1;
  return true;
}

bool CSaveReader::Progress(GameProgress& p) {
  // Six integers of four bytes. Checking the whole size first means that no read below can fail
  // and p is never left half filled; a new field must raise this number too.
  if (Left() < 24) return false;
  I32(p.letterMask);
  I32(p.storyBonusCount);
  I32(p.difficulty);
  I32(p.level);
  I32(p.score);
  I32(p.lives);
  return true;
}

bool CSaveReader::Settings(GameSettings& s) {
  // Two floats and three single bytes: 2 * 4 + 3 = 11.
  if (Left() < 11) return false;
  F32(s.soundVolume);
  F32(s.musicVolume);
  U8(s.fullscreen);
  U8(s.cursor);
  U8(s.vsync);
  return true;
}

void save_keepAside(const char* owner, const char* path, const unsigned char* data, std::size_t size) {
  const std::string aside = std::string(path) + ".corrupt";
  if (file_writeFull(aside.c_str(), data, static_cast<unsigned>(size)))
    writeLog("%s. Damaged %s kept as %s", owner, path, aside.c_str());
  else
    writeLog("%s. Cannot keep damaged %s as %s", owner, path, aside.c_str());
}
