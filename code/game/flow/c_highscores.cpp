// The high-score table: entering scores, the default table and the packed file.
#include "game/flow/c_highscores.h"

#include <chrono>
#include <cstdlib>

#include "game/flow/c_savedata.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/graphics/a_font.h"
#include "tessel/gui/a_gui.h"
#include "tessel/shell/a_log.h"
#include "tessel/shell/a_random.h"

namespace {

// Keeps a ranked table of names and scores in m_entries, which Load or MakeDefault refills from
// scratch and Add then updates in place. Save and Load wrap file access around Encode and Decode,
// which must agree on the layout: a 16-bit count, then a name and a score per entry. Nothing here
// sorts the table: Add relies on the entries already standing from best to worst, and Draw shows
// them in stored order.
const char* const kDefaultNames[CHighScores::kDefaultNameCount] = {
    "ADA",    "ALVAR",  "AMOS",   "ANIKA",  "ARLO",   "ASTRID", "BASIL",   "BEATA",  "BRAM",   "BRONA",  "CALLA",
    "CASPER", "CELINE", "CORIN",  "DAGNY",  "DARIO",  "DELIA",  "DORIAN",  "EDDA",   "ELIAS",  "ELOISE", "EMRYS",
    "FABIAN", "FENNA",  "FLORA",  "GIDEON", "GRETA",  "GUNNAR", "HALDIS",  "HUGO",   "IDRIS",  "ILSE",   "INGRID",
    "IVO",    "JANNA",  "JORIS",  "JUNO",   "KASPAR", "KETTY",  "LARS",    "LEVI",   "LINNEA", "LORCAN", "MAEVE",
    "MALIK",  "MIRELA", "MORTEN", "NADIA",  "NIKO",   "NORA",   "ODILE",   "OSKAR",  "PALOMA", "PERRIN", "PIA",
    "QUINN",  "RAGNA",  "RASMUS", "RONJA",  "SABINE", "SILAS",  "SOLVEIG", "TAMSIN", "TEODOR", "THEA",   "TOBIAS",
    "ULLA",   "URIEL",  "VERA",   "VIGGO",  "WILMA",  "XAVER",  "YARA",    "YNGVE",  "ZELDA",  "ZENO",
};

constexpr std::size_t kMaxCount = 0xFFFF;  // the count field's limit

}  // namespace

std::uint32_t highscores_timeSeed(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  // 11644473600 seconds lie between 1601-01-01 and 1970-01-01.
  const auto since1970 = duration_cast<nanoseconds>(when.time_since_epoch()).count();
  // A time before 1970 gives a negative count, but the unsigned addition wraps back to the right
  // sum: one second earlier simply yields 10,000,000 ticks fewer.
  const std::uint64_t ticks = static_cast<std::uint64_t>(since1970 / 100) + 11644473600ull * 10000000ull;
  // The low half wraps after 2^32 ticks, about 429 seconds, so seeds repeat roughly every seven
  // minutes.
  return static_cast<std::uint32_t>(ticks);
}

CHighScores::CHighScores(int capacity) : m_capacity(capacity < 0 ? 0 : capacity) {}

const char* CHighScores::DefaultName(int index) {
  return index >= 0 && index < kDefaultNameCount ? kDefaultNames[index] : "";
}

std::vector<std::uint8_t> CHighScores::Encode(const std::vector<HighScoreEntry>& entries) {
  // Without this limit the 16-bit cast would wrap, and a table of 65536 entries would announce 0.
  const std::size_t count = entries.size() < kMaxCount ? entries.size() : kMaxCount;
  CSaveWriter w;
  w.U16(static_cast<std::uint16_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    w.Text(entries[i].name);
    w.I32(entries[i].score);
  }
  return w.Bytes();
}

bool CHighScores::Decode(const unsigned char* data, std::size_t size, int capacity, std::vector<HighScoreEntry>& out) {
  CSaveReader r(data, size);
  std::uint16_t count = 0;
  if (!r.U16(count)) return false;
  const int wanted = count < capacity ? count : capacity;
  for (int i = 0; i < wanted; ++i) {
    HighScoreEntry e;
    // Each entry is read into a local first, so a truncated one never reaches out, while those
    // already appended stay there for Load to keep.
    if (!r.Text(e.name) || !r.I32(e.score)) return false;
    out.push_back(std::move(e));
  }
  // Entries beyond the capacity are left unread; otherwise the file must end here.
  return count > capacity || r.Left() == 0;
}

bool CHighScores::Load(const char* path) {
  m_entries.clear();
  if (!file_exists(path)) return false;
  unsigned size = 0;
  unsigned char* data = file_readFullAndMalloc(path, &size);
  if (!data) return false;
  if (!Decode(data, size, m_capacity, m_entries)) {
    writeLog("CHighScores. File %s is damaged: %u entries read", path, static_cast<unsigned>(m_entries.size()));
    // This needs the raw bytes, so it must come before the free. Load still returns true
    // afterwards, with whatever entries were recovered.
    save_keepAside("CHighScores", path, data, size);
  }
  std::free(data);
  return true;
}

bool CHighScores::Save(const char* path) const {
  const std::vector<std::uint8_t> bytes = Encode(m_entries);
  if (file_writeFull(path, bytes.data(), static_cast<unsigned>(bytes.size()))) return true;
  writeLog("CHighScores. Cannot write %s", path);
  return false;
}

void CHighScores::MakeDefault(int base, int step) { MakeDefault(base, step, highscores_timeSeed()); }

void CHighScores::MakeDefault(int base, int step, std::uint32_t timeSeed) {
  // One number is drawn before reseeding and becomes the seed at the end, so later draws follow
  // from the earlier sequence and not from the clock.
  const int r0 = a_rand();
  a_srand(timeSeed);
  m_entries.clear();
  for (int k = 0; k < m_capacity; ++k) {
    // The 64-bit arithmetic keeps the product from overflowing int. With capacity 13, base 100 and
    // step 50, the scores run from 700 down to 100.
    const std::int64_t score = static_cast<std::int64_t>(base) + static_cast<std::int64_t>(step) * (m_capacity - 1 - k);
    m_entries.push_back(HighScoreEntry{kDefaultNames[a_rand() % kDefaultNameCount], static_cast<std::int32_t>(score)});
  }
  a_srand(static_cast<unsigned>(r0));
}

int CHighScores::Add(const char* name, std::int32_t score) {
  if (score <= 0) return -1;
  int position = 0;
  // Equal scores are passed over, so the earlier holder keeps the better rank: adding 200 to 300,
  // 200, 100 returns position 2.
  while (position < static_cast<int>(m_entries.size()) && m_entries[static_cast<std::size_t>(position)].score >= score)
    ++position;
  if (position >= m_capacity) return -1;
  m_entries.insert(m_entries.begin() + position, HighScoreEntry{name ? name : "", score});
  // The new entry is never the one dropped, because its position is below the capacity and the
  // surplus entry sits exactly at it.
  if (static_cast<int>(m_entries.size()) > m_capacity) m_entries.pop_back();
  return position;
}

void CHighScores::Draw(int lastRank) const {
  aFont* font = aGUI::getFont("Normal");
  if (!font) {
    writeLog("CHighScores. Font 'Normal' not found");
    return;
  }
  font->setScale(0.7f);
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    const float y = 120.0f + 27.0f * static_cast<float>(i);
    // The value returned by Add fits lastRank directly, since -1 matches no row and highlights
    // nothing.
    font->setColour(static_cast<int>(i) == lastRank ? 0xFFFFFFFF : 0xFFFFFF00);
    font->print(150, y, m_entries[i].name.c_str(), 16);
    font->printf(550, y, 16, "%i", m_entries[i].score);
  }
}
