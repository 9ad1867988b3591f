// The level files of the three difficulty sets, read whole and checked against the bytes read.
#include "game/level/c_levelfile.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tessel/files/a_fileserver.h"
#include "tessel/shell/a_log.h"

namespace {

// A layer is one 16-bit code per cell, 800 bytes for 400 cells: the tile layer starts at byte 0 of
// a record, the object layer at 800.
constexpr std::size_t kLayerBytes = 2 * kCellCount;
constexpr std::size_t kBackgroundAt = 2 * kLayerBytes;  // 1600
// 1608 bytes, the part of a record whose size does not depend on its contents. The extra bonus
// indexes, the enemy count and the enemies follow it, so their positions must be worked out from
// the counts.
constexpr std::size_t kFixedRecord = kBackgroundAt + 8;  // background and the extra-bonus count

// Indexed by LevelTable in the log lines, so the order must stay that of the enum.
const char* const kTableNames[kTableCount] = {"bonus",      "enemy",  "tileset", "birth point",
                                              "background", "spikes", "button",  "door"};

// Puts a little-endian value together byte by byte, so neither the alignment of p nor the host's
// byte order matters. The shifts are done unsigned because a top byte of 0x80 or more would not
// fit a signed int. The caller must have checked that four bytes are there.
std::int32_t readI32(const unsigned char* p) {
  return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                      std::uint32_t(p[3]) << 24);
}
std::uint16_t readU16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }
float readF32(const unsigned char* p) {
  const std::uint32_t bits = std::uint32_t(readI32(p));
  float f;
  // Copying the bits avoids reading an integer through a float pointer, which the language does
  // not allow.
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// One slot per difficulty, filled by Get. Pointers handed out by Get point into these objects and
// end with Forget.
std::unique_ptr<CLevelFile> s_sets[3];

// The table an object kind names, or -1.
int tableOfKind(int kind) {
  // Hero starts and portal ends carry a direction or an end number instead of a name index, so
  // they give -1 and GetLevel checks them separately.
  switch (kind) {
    case kObjectBonus: return kTableBonus;
    case kObjectBirth: return kTableBirth;
    case kObjectSpikes: return kTableSpikes;
    case kObjectButton: return kTableButton;
    case kObjectDoor: return kTableDoor;
    default: return -1;
  }
}

// The limit is on the magnitude, so negative speeds down to -30000 pass too.
bool speedOk(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxEnemySpeed; }

}  // namespace

std::string CLevelFile::PathFor(int difficulty) {
  static const char* const kFiles[3] = {"easy.lev", "medium.lev", "hard.lev"};
  if (difficulty < 0 || difficulty > 2) return std::string();
  return std::string("gamedata:levels/") + kFiles[difficulty];
}

const CLevelFile* CLevelFile::Get(int difficulty) {
  if (difficulty < 0 || difficulty > 2) {
    writeLog("CLevelFile. No level set for difficulty %i", difficulty);
    return nullptr;
  }
  if (!s_sets[difficulty]) {
    auto set = std::make_unique<CLevelFile>();
    // A set that fails to load is dropped and its slot stays null, so the next Get tries the file
    // again.
    if (!set->Load(PathFor(difficulty).c_str())) return nullptr;
    s_sets[difficulty] = std::move(set);
  }
  return s_sets[difficulty].get();
}

void CLevelFile::Forget() {
  for (auto& set : s_sets) set.reset();
}

bool CLevelFile::Load(const char* path) {
  unsigned size = 0;
  unsigned char* data = file_readFullAndMalloc(path, &size);
  // An object that held an earlier file is emptied here, so after a failed read it reports no
  // levels instead of the old ones.
  if (data == nullptr) {
    writeLog("Level file %s. Cannot read the file", path);
    m_fileName = path;
    m_bytes.clear();
    m_offsets.clear();
    for (auto& t : m_names) t.clear();
    return false;
  }
  m_bytes.assign(data, data + size);
  std::free(data);
  return parse(path);
}

bool CLevelFile::LoadFromMemory(const unsigned char* data, std::size_t size, const char* name) {
  // A null pointer becomes an empty input, which parse then refuses as too short for the level
  // count.
  if (data == nullptr) size = 0;
  m_bytes.assign(data, data + size);
  return parse(name);
}

// Reads the header from m_bytes: level count, offsets, then the eight name tables. The level
// records stay as raw bytes until GetLevel decodes one.
bool CLevelFile::parse(const char* name) {
  m_fileName = name;
  m_offsets.clear();
  for (auto& t : m_names) t.clear();
  const std::size_t size = m_bytes.size();
  const unsigned char* b = m_bytes.data();
  // Clears whatever was filled in so far, so a refused file has a level count of 0 and GetLevel
  // turns down every k.
  auto refuse = [&](const char* why) {
    writeLog("Level file %s. %s", name, why);
    m_offsets.clear();
    for (auto& t : m_names) t.clear();
    return false;
  };

  if (size < 4) return refuse("Too short for the level count");
  const std::int32_t n = readI32(b);
  if (n < 0) return refuse("Negative level count");
  // Dividing the space left avoids an overflow that multiplying n could cause. A file of 24 bytes
  // has room for at most (24 - 4) / 4 = 5 offsets.
  if (std::size_t(n) > (size - 4) / 4) return refuse("Level count larger than the file");
  std::size_t pos = 4;
  m_offsets.resize(std::size_t(n));
  // Offsets are stored unchecked. GetLevel tests each one when asked, so a bad offset costs one
  // level and not the set.
  for (std::int32_t i = 0; i < n; ++i, pos += 4) m_offsets[std::size_t(i)] = std::uint32_t(readI32(b + pos));

  for (int t = 0; t < kTableCount; ++t) {
    // pos never passes size, so the unsigned difference cannot wrap. Every step that moves pos
    // must keep it so.
    if (size - pos < 4) return refuse("Name tables cut short");
    const std::int32_t count = readI32(b + pos);
    pos += 4;
    // Every name takes at least its terminating zero.
    if (count < 0 || std::size_t(count) > size - pos) {
      writeLog("Level file %s. Bad count %i in the %s names", name, count, kTableNames[t]);
      return refuse("Name tables refused");
    }
    m_names[t].reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) {
      // The search is bounded by the end of the file, so a name without its zero is found out
      // before anything is read past the buffer.
      const void* zero = std::memchr(b + pos, 0, size - pos);
      if (zero == nullptr) {
        writeLog("Level file %s. A %s name has no terminating zero", name, kTableNames[t]);
        return refuse("Name tables refused");
      }
      const std::size_t len = std::size_t(static_cast<const unsigned char*>(zero) - (b + pos));
      m_names[t].emplace_back(reinterpret_cast<const char*>(b + pos), len);
      // Steps over the name and its zero: "door" has length 4 and moves pos by 5. An empty name is
      // kept and moves it by 1, so later indexes do not shift.
      pos += len + 1;
    }
  }
  return true;
}

const std::vector<std::string>& CLevelFile::GetNames(int table) const {
  static const std::vector<std::string> kEmpty;
  return table >= 0 && table < kTableCount ? m_names[table] : kEmpty;
}

const char* CLevelFile::GetName(int table, int index) const {
  const auto& names = GetNames(table);
  return index >= 0 && std::size_t(index) < names.size() ? names[std::size_t(index)].c_str() : nullptr;
}

// Checks that all parts of the record fit before the first write to out. A false return therefore
// leaves out untouched, and past those checks bad entries are cleared or skipped while the level
// is still accepted.
bool CLevelFile::GetLevel(int k, LevelRecord* out) const {
  if (out == nullptr || k < 1 || k > GetLevelCount()) return false;
  const std::size_t size = m_bytes.size();
  const unsigned char* b = m_bytes.data();
  const std::size_t off = m_offsets[std::size_t(k - 1)];
  // The offset is compared first, because size - off would wrap to a huge number for an offset
  // beyond the end.
  if (off > size || size - off < kFixedRecord) {
    writeLog("Level %i. Record at offset %zu lies outside the file of %zu bytes", k, off, size);
    return false;
  }
  const unsigned char* r = b + off;
  std::size_t left = size - off - kFixedRecord;
  const std::int32_t extra = readI32(r + kBackgroundAt + 4);
  // left counts the bytes after the fixed part. With 10 bytes left, a count of 2 passes, and the 2
  // bytes that remain then fail the test for the enemy count.
  if (extra < 0 || std::size_t(extra) > left / 4) {
    writeLog("Level %i. Extra bonus count %i larger than the file", k, extra);
    return false;
  }
  left -= std::size_t(extra) * 4;
  if (left < 4) {
    writeLog("Level %i. Enemy list cut short", k);
    return false;
  }
  const unsigned char* e = r + kFixedRecord + std::size_t(extra) * 4;
  const std::int32_t enemies = readI32(e);
  left -= 4;
  if (enemies < 0 || std::size_t(enemies) > left / kEnemyRecordSize) {
    writeLog("Level %i. Enemy count %i larger than the file", k, enemies);
    return false;
  }

  const int tilesets = int(m_names[kTableTiles].size());
  for (int i = 0; i < kCellCount; ++i) {
    std::uint16_t code = readU16(r + 2 * i);
    // The low 15 bits all set mean no tile. That value would read as tileset 31 and be logged as
    // an error, so it skips the check.
    if ((code & 0x7FFF) != 0x7FFF) {
      // Bits 10 to 14 hold the tileset number: 0x8C05 gives 3. If the file names only two
      // tilesets, that code becomes 0xFFFF, no tile with the solid bit kept.
      const int set = (code >> 10) & 0x1F;
      if (set >= kUsableTilesets || set >= tilesets) {
        writeLog("Level %i. Cell %i: tileset number %i has no tileset", k, i, set);
        code = std::uint16_t((code & 0x8000) | 0x7FFF);
      }
    }
    out->tiles[i] = code;
  }

  // Each portal end may stand in one cell. The first in cell order wins and later ones are
  // cleared.
  bool portalSeen[kPortalEnds] = {};
  for (int i = 0; i < kCellCount; ++i) {
    std::uint16_t code = readU16(r + kLayerBytes + 2 * i);
    const int kind = object_kind(code);
    const int index = object_index(code);
    const int table = tableOfKind(kind);
    // The index comes from an unsigned code and cannot be negative, so the upper bound is enough.
    // Code 26 is kind 2 with index 3, a bonus that needs at least four bonus names.
    if (table >= 0 && std::size_t(index) >= m_names[table].size()) {
      writeLog("Level %i. Cell %i: %s name index %i out of range", k, i, kTableNames[table], index);
      code = 0;
    } else if (kind == kObjectHero && index > 3) {
      writeLog("Level %i. Cell %i: hero start direction %i out of range", k, i, index);
      code = 0;
    } else if (kind == kObjectPortal) {
      if (index >= kPortalEnds) {
        writeLog("Level %i. Cell %i: portal end %i out of range", k, i, index);
        code = 0;
      } else if (portalSeen[index]) {
        writeLog("Level %i. Cell %i: portal end %i used twice", k, i, index);
        code = 0;
      } else {
        portalSeen[index] = true;
      }
    }
    out->objects[i] = code;
  }

  out->background = readI32(r + kBackgroundAt);
  // Only an index that is too large is logged. A negative one is a plain "no background" and is
  // brought to -1 below.
  if (out->background >= 0 && std::size_t(out->background) >= m_names[kTableBack].size()) {
    writeLog("Level %i. Background name index %i out of range", k, out->background);
    out->background = -1;
  }
  if (out->background < 0) out->background = -1;

  out->extraBonuses.clear();
  for (std::int32_t i = 0; i < extra; ++i) {
    const std::int32_t index = readI32(r + kFixedRecord + 4 * std::size_t(i));
    if (index < 0 || std::size_t(index) >= m_names[kTableBonus].size()) {
      writeLog("Level %i. Extra bonus %i: bonus name index %i out of range", k, i + 1, index);
      // A refused entry is left out, so positions in the result can differ from those in the file.
      // The log line gives the file position, counted from 1.
      continue;
    }
    out->extraBonuses.push_back(index);
  }

  out->enemies.clear();
  for (std::int32_t i = 0; i < enemies; ++i) {
    // e points at the enemy count, so the first enemy starts 4 bytes further on.
    const unsigned char* p = e + 4 + kEnemyRecordSize * std::size_t(i);
    LevelEnemy en;
    en.name = readI32(p);
    en.normalSpeed = readF32(p + 4);
    en.fleeSpeed = readF32(p + 8);
    en.chaseSpeed = readF32(p + 12);
    en.escapeSpeed = readF32(p + 16);
    en.sightRange = readF32(p + 20);
    en.birthDelay = readF32(p + 24);
    if (en.name < 0 || std::size_t(en.name) >= m_names[kTableEnemy].size()) {
      writeLog("Level %i. Enemy %i: enemy name index %i out of range", k, i + 1, en.name);
      continue;
    }
    // One bad value drops the whole enemy. Sight range and birth delay only have to be finite and
    // have no upper limit here.
    if (!speedOk(en.normalSpeed) || !speedOk(en.fleeSpeed) || !speedOk(en.chaseSpeed) ||
        !speedOk(en.escapeSpeed) || !std::isfinite(en.sightRange) || !std::isfinite(en.birthDelay)) {
      writeLog("Level %i. Enemy %i: speeds, sight range or birth delay out of range", k, i + 1);
      continue;
    }
    out->enemies.push_back(en);
  }
  return true;
}
