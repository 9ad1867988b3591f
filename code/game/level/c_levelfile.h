// The level files of the three difficulty sets: header, offsets, the eight name tables and the
// level records, every count, offset, string and index checked against the bytes read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "game/level/c_gameobject.h"

// The name tables, in file order.
enum LevelTable : int {
  kTableBonus = 0,
  kTableEnemy,
  kTableTiles,
  kTableBirth,
  kTableBack,
  kTableSpikes,
  kTableButton,
  kTableDoor,
  kTableCount
};

// Object kinds of the object layer (code & 7); the index is code >> 3.
enum LevelObjectKind : int {
  kObjectNothing = 0,
  kObjectHero = 1,
  kObjectBonus = 2,
  kObjectBirth = 3,
  kObjectPortal = 4,
  kObjectSpikes = 5,
  kObjectButton = 6,
  kObjectDoor = 7
};
inline int object_kind(std::uint16_t code) { return code & 7; }
inline int object_index(std::uint16_t code) { return code >> 3; }
inline std::uint16_t object_code(int kind, int index) { return std::uint16_t((index << 3) | (kind & 7)); }

constexpr int kPortalEnds = 6;
constexpr int kUsableTilesets = 10;
constexpr std::size_t kEnemyRecordSize = 28;
// Faster enemies are refused: the level's sub-steps would stall the game.
constexpr float kMaxEnemySpeed = 30000.0f;

struct LevelEnemy {
  std::int32_t name = 0;  // index into the enemy names
  float normalSpeed = 0, fleeSpeed = 0, chaseSpeed = 0, escapeSpeed = 0;
  float sightRange = 0, birthDelay = 0;
};

// One level as read: the layers with every refused code cleared (tile: no tile, solid bit kept;
// object: nothing), the background -1 when none or refused, only valid bonus and enemy entries.
struct LevelRecord {
  std::uint16_t tiles[kCellCount];
  std::uint16_t objects[kCellCount];
  std::int32_t background = -1;
  std::vector<std::int32_t> extraBonuses;
  std::vector<LevelEnemy> enemies;
};

class CLevelFile {
 public:
  // "gamedata:levels/" + "easy.lev", "medium.lev", "hard.lev"; empty for another difficulty.
  static std::string PathFor(int difficulty);
  // The set of a difficulty, read on first use and kept; null (logged) when the file is missing
  // or its header is refused. Forget drops every kept set (tests, data reloads).
  static const CLevelFile* Get(int difficulty);
  static void Forget();

  // Reads the whole file; false (logged) when it is missing or the header or tables are refused.
  bool Load(const char* path);
  // The same over bytes in memory (copied).
  bool LoadFromMemory(const unsigned char* data, std::size_t size, const char* name = "memory");

  const std::string& GetFileName() const { return m_fileName; }
  int GetLevelCount() const { return int(m_offsets.size()); }
  // Level k (1-based); false with a "Level %i. ..." log line when k is outside 1–N or its record
  // does not fit the file. Single bad codes and indexes are refused one by one, each logged.
  bool GetLevel(int k, LevelRecord* out) const;

  const std::vector<std::string>& GetNames(int table) const;
  // Null when the table or the index is out of range.
  const char* GetName(int table, int index) const;

 private:
  bool parse(const char* name);

  std::string m_fileName;
  std::vector<unsigned char> m_bytes;
  std::vector<std::uint32_t> m_offsets;
  std::vector<std::string> m_names[kTableCount];
};
