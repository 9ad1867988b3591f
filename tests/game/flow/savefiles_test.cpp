// The three save files byte for byte, their readers on damaged data, and the profile list and
// high-score table operations.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/flow/c_highscores.h"
#include "game/flow/c_profilemanager.h"
#include "game/flow/c_settingsfile.h"
#include "support/test_support.h"
#include "tessel/shell/a_random.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian bytes built by hand, independent of the game's writer.
struct Builder {
  // Every call appends here and returns the builder, so a record can be written as one chain in
  // file order.
  Bytes b;
  Builder& u8(std::uint8_t v) {
    b.push_back(v);
    return *this;
  }
  // The low byte goes first: 0x0102 becomes 02 01.
  Builder& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  Builder& u32(std::uint32_t v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF).u8((v >> 16) & 0xFF).u8(v >> 24); }
  // Text has no length in front and ends with a zero byte, so "Al" takes three bytes.
  Builder& text(const std::string& s) {
    for (char c : s) u8(static_cast<std::uint8_t>(c));
    return u8(0);
  }
};

// IEEE 754 single precision patterns.
constexpr std::uint32_t kHalf = 0x3F000000, kQuarter = 0x3E800000, kPoint8 = 0x3F4CCCCD, kPoint4 = 0x3ECCCCCD;

// The -1 checks that the sign survives as FF FF FF FF, and 4500 needs more than one byte, so a
// wrong byte order would show.
const GameProgress kProgress{-1, 2, 1, 3, 4500, 2};
// 0.5 and 0.25 are exact in binary, and the three flags are the opposite of their defaults, so a
// field that was never read can't pass.
const GameSettings kSettings{0.5f, 0.25f, 0, 1, 1};

std::vector<Profile> twoProfiles() { return {{"Al", kProgress, kSettings}, {"bo", GameProgress{}, GameSettings{}}}; }

// A two-byte count, then for each profile the name, two floats, three flag bytes and six 32-bit
// numbers. Each record here takes 3 + 8 + 3 + 24 = 38 bytes, so the file has 78.
Bytes twoProfilesFile() {
  Builder f;
  f.u16(2);
  f.text("Al").u32(kHalf).u32(kQuarter).u8(0).u8(1).u8(1);
  f.u32(0xFFFFFFFF).u32(2).u32(1).u32(3).u32(4500).u32(2);
  f.text("bo").u32(kPoint8).u32(kPoint4).u8(1).u8(0).u8(0);
  for (int i = 0; i < 6; ++i) f.u32(0);
  return f.b;
}

// The entries take 4 + 4 and 2 + 4 bytes after the count, 16 in all. The score of -5 is stored as
// FB FF FF FF.
Bytes highScoreFile() {
  Builder f;
  f.u16(2).text("ZED").u32(10000).text("B").u32(static_cast<std::uint32_t>(-5));
  return f.b;
}

// One record without a count, and the progress comes before the settings: 3 + 24 + 11 = 38 bytes.
Bytes settingsFile() {
  Builder f;
  f.text("Al").u32(0xFFFFFFFF).u32(2).u32(1).u32(3).u32(4500).u32(2);
  f.u32(kHalf).u32(kQuarter).u8(0).u8(1).u8(1);
  return f.b;
}

void expectSameProfiles(const std::vector<Profile>& a, const std::vector<Profile>& b) {
  // The sizes must agree before the loop, which uses the indices of a on b as well.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].name, b[i].name);
    EXPECT_TRUE(a[i].progress == b[i].progress) << a[i].name;
    EXPECT_TRUE(a[i].settings == b[i].settings) << a[i].name;
  }
}

Bytes readBytes(const std::string& path) {
  const std::string s = test::readFile(path);
  return Bytes(s.begin(), s.end());
}

void writeBytes(const std::string& path, const Bytes& b) { test::writeFile(path, std::string(b.begin(), b.end())); }

class SaveFiles : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::LogCapture log;
  std::string path(const char* name) const { return dir.file(name); }
};

// --- Formats ---

TEST(SaveDefaults, SettingsAndProgressStartAsDocumented) {
  // The numbers are written out here because the expected files above also contain the defaults.
  // Changing one changes what a new profile saves.
  const GameSettings s;
  EXPECT_FLOAT_EQ(s.soundVolume, 0.8f);
  EXPECT_FLOAT_EQ(s.musicVolume, 0.4f);
  EXPECT_EQ(s.fullscreen, 1);
  EXPECT_EQ(s.cursor, 0);
  EXPECT_EQ(s.vsync, 0);
  EXPECT_TRUE(GameProgress{} == (GameProgress{0, 0, 0, 0, 0, 0}));
}

TEST_F(SaveFiles, ProfilesFileByteForByte) {
  CProfileManager m;
  for (const Profile& p : twoProfiles()) {
    ASSERT_TRUE(m.Add(p.name.c_str()));
    // Add() makes the profile with default data, and SetData() then finds it by name, so the order
    // matters.
    m.SetData(p.name.c_str(), p.progress, p.settings);
  }
  ASSERT_TRUE(m.Save(path("profiles.save").c_str()));
  EXPECT_EQ(readBytes(path("profiles.save")), twoProfilesFile());

  // The reader gets the bytes built by hand and not the saved file, so a mistake shared by reader
  // and writer can't cancel out.
  writeBytes(path("other.save"), twoProfilesFile());
  CProfileManager back;
  ASSERT_TRUE(back.Load(path("other.save").c_str()));
  expectSameProfiles(back.GetProfiles(), twoProfiles());
  // An undamaged file must not be reported in the log.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SaveFiles, HighScoreFileByteForByte) {
  std::vector<HighScoreEntry> out;
  const Bytes file = highScoreFile();
  ASSERT_TRUE(CHighScores::Decode(file.data(), file.size(), 13, out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].name, "ZED");
  EXPECT_EQ(out[0].score, 10000);
  EXPECT_EQ(out[1].name, "B");
  EXPECT_EQ(out[1].score, -5);

  CHighScores table;
  writeBytes(path("highscore.save"), file);
  ASSERT_TRUE(table.Load(path("highscore.save").c_str()));
  ASSERT_EQ(table.GetEntries().size(), 2u);
  ASSERT_TRUE(table.Save(path("again.save").c_str()));
  EXPECT_EQ(readBytes(path("again.save")), file);
}

TEST_F(SaveFiles, SettingsFileByteForByteWithProgressFirst) {
  const SettingsRecord record{"Al", kProgress, kSettings};
  ASSERT_TRUE(settings_save(path("settings.save").c_str(), record));
  EXPECT_EQ(readBytes(path("settings.save")), settingsFile());

  SettingsRecord back;
  ASSERT_TRUE(settings_load(path("settings.save").c_str(), back));
  EXPECT_EQ(back.name, "Al");
  EXPECT_TRUE(back.progress == kProgress);
  EXPECT_TRUE(back.settings == kSettings);

  // The same values as a profile record: settings first there.
  const Bytes profile = CProfileManager::Encode({{"Al", kProgress, kSettings}});
  const Bytes settings = settingsFile();
  ASSERT_EQ(profile.size(), settings.size() + 2);
  // Skips the count (2) and the name (3) to reach the 11 bytes of settings, which are the last 11
  // in the settings file.
  EXPECT_EQ(Bytes(profile.begin() + 2 + 3, profile.begin() + 2 + 3 + 11), Bytes(settings.end() - 11, settings.end()));
  // The 24 bytes of progress end the profile record, but follow the name in the settings file, at
  // 3 to 27.
  EXPECT_EQ(Bytes(profile.end() - 24, profile.end()), Bytes(settings.begin() + 3, settings.begin() + 27));
}

TEST_F(SaveFiles, SettingsWithAnEmptyNameAndMissingFile) {
  ASSERT_TRUE(settings_save(path("settings.save").c_str(), SettingsRecord{}));
  // An empty name is still one zero byte: 1 + 24 + 11 = 36.
  EXPECT_EQ(readBytes(path("settings.save")).size(), 36u);
  // Filled with other values first, so the load has to overwrite them. An empty name is a valid
  // record and not a failure.
  SettingsRecord back{"Somebody", kProgress, kSettings};
  ASSERT_TRUE(settings_load(path("settings.save").c_str(), back));
  EXPECT_EQ(back.name, "");
  EXPECT_TRUE(back.settings == GameSettings{});

  SettingsRecord untouched{"Kept", kProgress, kSettings};
  EXPECT_FALSE(settings_load(path("nothing.save").c_str(), untouched));
  EXPECT_EQ(untouched.name, "Kept");
}

TEST_F(SaveFiles, WritersGrowBeyondTenThousandBytes) {
  CProfileManager m;
  for (int i = 0; i < 600; ++i) {
    // "Player" and nine digits make 15 characters, which with the closing zero just fill the
    // buffer.
    char name[16];
    std::snprintf(name, sizeof name, "Player%09d", i);  // 15 characters
    ASSERT_TRUE(m.Add(name));
    GameProgress p;
    // Each profile has its own score, so records that change places are noticed.
    p.score = i;
    m.SetData(name, p, GameSettings{});
  }
  ASSERT_TRUE(m.Save(path("profiles.save").c_str()));
  // A record takes 16 + 11 + 24 = 51 bytes, so the file has 30602.
  EXPECT_EQ(readBytes(path("profiles.save")).size(), 2u + 600u * 51u);
  CProfileManager back;
  ASSERT_TRUE(back.Load(path("profiles.save").c_str()));
  expectSameProfiles(back.GetProfiles(), m.GetProfiles());

  std::vector<HighScoreEntry> long_names(13, HighScoreEntry{std::string(2000, 'Q'), 7});
  // Each entry takes 2000 characters, a zero byte and a four-byte score.
  EXPECT_EQ(CHighScores::Encode(long_names).size(), 2u + 13u * 2005u);
}

// --- Damaged files ---

// Every cut of a whole file: the reader keeps exactly the records that end before the cut and
// reports the file as not whole. The bytes sit in a buffer of exactly the cut's size, so a read
// past them is caught by the address sanitizer.
TEST(SaveReaders, ReadEveryCutUpToItsLastCompleteRecord) {
  const Bytes profiles = twoProfilesFile();  // records end at 2 + 38 and 2 + 76
  // Stops before the full size, since the whole file is the one length that must succeed. A cut at
  // 39 keeps no profile, and cuts from 40 to 77 keep the first.
  for (std::size_t cut = 0; cut < profiles.size(); ++cut) {
    SCOPED_TRACE(cut);
    std::vector<std::uint8_t> part(profiles.begin(), profiles.begin() + cut);
    std::vector<Profile> out;
    EXPECT_FALSE(CProfileManager::Decode(part.data(), part.size(), out));
    EXPECT_EQ(out.size(), cut >= 40 ? 1u : 0u);
  }
  const Bytes scores = highScoreFile();  // entries end at 2 + 8 and 2 + 14
  for (std::size_t cut = 0; cut < scores.size(); ++cut) {
    SCOPED_TRACE(cut);
    std::vector<std::uint8_t> part(scores.begin(), scores.begin() + cut);
    std::vector<HighScoreEntry> out;
    EXPECT_FALSE(CHighScores::Decode(part.data(), part.size(), 13, out));
    EXPECT_EQ(out.size(), cut >= 10 ? 1u : 0u);
  }
  const Bytes settings = settingsFile();
  for (std::size_t cut = 0; cut < settings.size(); ++cut) {
    SCOPED_TRACE(cut);
    std::vector<std::uint8_t> part(settings.begin(), settings.begin() + cut);
    SettingsRecord record{"Kept", {}, {}};
    // Starts as true, so the decoder has to set it to false itself.
    bool complete = true;
    EXPECT_FALSE(settings_decode(part.data(), part.size(), record, &complete));
    EXPECT_FALSE(complete);
    // There is only one record, so any cut loses it, and the caller's record must stay as it was
    // instead of being half filled.
    EXPECT_EQ(record.name, "Kept");
  }
}

TEST(SaveReaders, CountsAboveTheCapacityAndTrailingBytes) {
  Builder many;
  many.u16(20);
  for (int i = 0; i < 20; ++i) many.text("N" + std::to_string(i)).u32(static_cast<std::uint32_t>(1000 - i));
  std::vector<HighScoreEntry> out;
  EXPECT_TRUE(CHighScores::Decode(many.b.data(), many.b.size(), 13, out));  // the rest is ignored, not damage
  ASSERT_EQ(out.size(), 13u);
  EXPECT_EQ(out[12].name, "N12");

  Bytes profiles = twoProfilesFile();
  // One byte after the last record makes the result false, yet both profiles are kept.
  profiles.push_back(7);
  std::vector<Profile> read;
  EXPECT_FALSE(CProfileManager::Decode(profiles.data(), profiles.size(), read));
  EXPECT_EQ(read.size(), 2u);

  // A name twice: only our writer's invariant (unique names) survives.
  Bytes twice = CProfileManager::Encode({{"Al", kProgress, kSettings}, {"Al", {}, {}}});
  std::vector<Profile> unique;
  EXPECT_FALSE(CProfileManager::Decode(twice.data(), twice.size(), unique));
  ASSERT_EQ(unique.size(), 1u);
  EXPECT_TRUE(unique[0].progress == kProgress);
}

// One damaged file and what loading it must give. load runs the loader with its own checks and may
// save afterwards, and line is a printf format whose %s stands for the path.
struct DamageCase {
  const char* file;
  Bytes bytes;
  std::function<bool(const std::string&)> load;  // the loader's result
  bool loaded;
  const char* line;
};

TEST_F(SaveFiles, ADamagedFileIsLoggedAndKeptAsideBeforeItIsRewritten) {
  const Bytes profiles = twoProfilesFile();
  const Bytes scores = highScoreFile();
  const Bytes settings = settingsFile();
  const DamageCase cases[] = {
      {"profiles.save", Bytes(profiles.begin(), profiles.end() - 3),
       [](const std::string& p) {
         // The missing three bytes cost only the second profile. Saving to the same path at once
         // overwrites the damaged file, so its bytes can survive only in the copy.
         CProfileManager m;
         const bool ok = m.Load(p.c_str());
         EXPECT_EQ(m.GetProfiles().size(), 1u);
         EXPECT_TRUE(m.Save(p.c_str()));
         return ok;
       },
       true, "CProfileManager. File %s is damaged: 1 profiles read"},
      {"profiles.save", Bytes{5},
       [](const std::string& p) {
         // One byte is too short for the count, so nothing is read, but the load still returns
         // true because the file was there.
         CProfileManager m;
         const bool ok = m.Load(p.c_str());
         EXPECT_TRUE(m.IsEmpty());
         return ok;
       },
       true, "CProfileManager. File %s is damaged: 0 profiles read"},
      {"highscore.save", Bytes(scores.begin(), scores.end() - 1),
       [](const std::string& p) {
         CHighScores t;
         const bool ok = t.Load(p.c_str());
         EXPECT_EQ(t.GetEntries().size(), 1u);
         EXPECT_TRUE(t.Save(p.c_str()));
         return ok;
       },
       true, "CHighScores. File %s is damaged: 1 entries read"},
      {"settings.save", Bytes(settings.begin(), settings.end() - 1),
       [](const std::string& p) {
         // Unlike the lists, a damaged settings file makes the load return false, since there is
         // no part of it to keep.
         SettingsRecord r{"Kept", {}, {}};
         const bool ok = settings_load(p.c_str(), r);
         EXPECT_EQ(r.name, "Kept");  // defaults stay
         EXPECT_TRUE(settings_save(p.c_str(), r));
         return ok;
       },
       false, "settings. File %s is damaged: defaults kept"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string file = path(c.file);
    writeBytes(file + ".corrupt", Bytes{1, 2, 3});  // an older one is replaced
    writeBytes(file, c.bytes);
    log.clear();
    EXPECT_EQ(c.load(file), c.loaded);
    char line[512];
    std::snprintf(line, sizeof line, c.line, file.c_str());
    EXPECT_TRUE(log.contains(line)) << log.text();
    EXPECT_TRUE(log.contains("Damaged " + file + " kept as " + file + ".corrupt"));
    // Compared after the loader has run, and in three of the cases after it has saved too. The
    // copy must hold the damaged bytes and neither the rewritten file nor the older 1, 2, 3.
    EXPECT_EQ(readBytes(file + ".corrupt"), c.bytes);
  }
}

TEST_F(SaveFiles, MissingAndEmptyFilesAreAbsentAndNothingIsKeptAside) {
  CProfileManager m;
  EXPECT_FALSE(m.Load(path("profiles.save").c_str()));
  CHighScores t;
  EXPECT_FALSE(t.Load(path("highscore.save").c_str()));
  // A file of no bytes counts as absent, so the load returns false. A file of one byte counts as
  // damaged and returns true.
  writeBytes(path("profiles.save"), {});
  EXPECT_FALSE(m.Load(path("profiles.save").c_str()));
  EXPECT_TRUE(m.IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(path("profiles.save.corrupt")));
  EXPECT_FALSE(std::filesystem::exists(path("highscore.save.corrupt")));
}

TEST_F(SaveFiles, AWriteThatFailsIsLoggedAndLeavesNothingBehind) {
  CProfileManager m;
  m.Add("Al");
  // The directories don't exist and Save() doesn't make them, so the write can't succeed.
  const std::string missingDir = path("no/such/dir/profiles.save");
  EXPECT_FALSE(m.Save(missingDir.c_str()));
  EXPECT_TRUE(log.contains("CProfileManager. Cannot write " + missingDir));
}

// --- Profile list ---

TEST(ProfileManager, NamesAreUniqueAndCaseSensitive) {
  CProfileManager m;
  EXPECT_TRUE(m.IsEmpty());
  EXPECT_TRUE(m.Add("Ann"));
  EXPECT_FALSE(m.Add("Ann"));
  EXPECT_TRUE(m.Add("ann"));
  EXPECT_TRUE(m.Add("Ann2"));
  EXPECT_FALSE(m.IsEmpty());
  ASSERT_EQ(m.GetProfiles().size(), 3u);
  EXPECT_TRUE(m.GetProfiles()[1].progress == GameProgress{});
  EXPECT_TRUE(m.GetProfiles()[1].settings == GameSettings{});

  // Adding doesn't move the cursor. It stays at -1 until a name is found, and a search that fails
  // leaves it where it was.
  EXPECT_EQ(m.GetCursor(), -1);
  EXPECT_TRUE(m.Find("ann"));
  EXPECT_EQ(m.GetCursor(), 1);
  EXPECT_FALSE(m.Find("AN"));
  EXPECT_EQ(m.GetCursor(), 1);

  // Only the exact name goes: "ann" and "Ann2" stay, and "ann" moves up to index 0.
  EXPECT_TRUE(m.Remove("Ann"));
  EXPECT_FALSE(m.Remove("Ann"));
  ASSERT_EQ(m.GetProfiles().size(), 2u);
  EXPECT_EQ(m.GetProfiles()[0].name, "ann");
}

TEST(ProfileManager, DataOfUnknownNamesIsLeftAlone) {
  CProfileManager m;
  m.Add("Ann");
  m.SetData("Ann", kProgress, kSettings);
  // Setting data for a name that isn't in the list must not add it.
  m.SetData("Bob", GameProgress{9, 9, 9, 9, 9, 9}, GameSettings{});
  ASSERT_EQ(m.GetProfiles().size(), 1u);

  // Filled with values of their own, so it shows if GetData() writes to them for an unknown name.
  GameProgress p{7, 7, 7, 7, 7, 7};
  GameSettings s{0.1f, 0.1f, 0, 0, 0};
  m.GetData("Bob", p, s);
  EXPECT_TRUE(p == (GameProgress{7, 7, 7, 7, 7, 7}));
  EXPECT_FLOAT_EQ(s.soundVolume, 0.1f);
  m.GetData("Ann", p, s);
  EXPECT_TRUE(p == kProgress);
  EXPECT_TRUE(s == kSettings);
}

// --- High scores ---

std::vector<std::int32_t> scoresOf(const CHighScores& t) {
  std::vector<std::int32_t> out;
  for (const auto& e : t.GetEntries()) out.push_back(e.score);
  return out;
}

// position is the index Add() has to return, or -1 when the score doesn't get into the table.
struct AddCase {
  const char* what;
  std::int32_t score;
  int position;
};

TEST(HighScores, AddPlacesBelowEqualScoresAndKeepsTheCapacity) {
  const AddCase cases[] = {
      {"best", 20000, 0},
      {"equal to the best goes below it", 13000, 1},
      {"in the middle", 6500, 7},
      {"above the last", 1001, 12},
      {"equal to the last", 1000, -1},
      {"14th best", 999, -1},
      {"zero", 0, -1},
      {"negative", -10, -1},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.what);
    CHighScores t;
    // Fills the table with 13000, 12000 and so on down to 1000. A score of 6500 has seven entries
    // above it, 13000 to 7000, and so lands at 7.
    t.MakeDefault(1000, 1000, 1);
    ASSERT_EQ(t.GetEntries().size(), 13u);
    const std::vector<std::int32_t> before = scoresOf(t);
    EXPECT_EQ(t.Add("NEW", c.score), c.position);
    ASSERT_EQ(t.GetEntries().size(), 13u);
    if (c.position < 0) {
      // A refused score must leave the table as it was. 1000 is refused because it would go below
      // the equal last entry, in 14th place.
      EXPECT_EQ(scoresOf(t), before);
      continue;
    }
    EXPECT_EQ(t.GetEntries()[static_cast<std::size_t>(c.position)].name, "NEW");
    EXPECT_EQ(t.GetEntries()[static_cast<std::size_t>(c.position)].score, c.score);
    std::vector<std::int32_t> expected = before;
    // The same change made on a plain list: insert at the position, then drop the last. For 1001
    // at 12 that drops the 1000.
    expected.insert(expected.begin() + c.position, c.score);
    expected.pop_back();  // the lowest drops out of a full table
    EXPECT_EQ(scoresOf(t), expected);
  }
}

TEST(HighScores, AnEmptyTableFillsUpToItsCapacity) {
  CHighScores t;
  // The scores rise, so each new one goes to the top. The 14th, 1400, pushes out the 100 and
  // leaves 200 as the last.
  for (int i = 1; i <= 14; ++i) t.Add("P", 100 * i);
  ASSERT_EQ(t.GetEntries().size(), 13u);
  EXPECT_EQ(t.GetEntries().front().score, 1400);
  EXPECT_EQ(t.GetEntries().back().score, 200);
  const Bytes file = CHighScores::Encode(t.GetEntries());
  // Puts the two-byte count together again, low byte first.
  EXPECT_EQ(file[0] | file[1] << 8, 13);
}

TEST(HighScores, LoadTakesAtMostItsCapacity) {
  test::TempDir dir;
  Builder many;
  many.u16(15);
  for (int i = 0; i < 15; ++i) many.text("N").u32(static_cast<std::uint32_t>(100 - i));
  writeBytes(dir.file("highscore.save"), many.b);
  CHighScores t;
  ASSERT_TRUE(t.Load(dir.file("highscore.save").c_str()));
  EXPECT_EQ(t.GetEntries().size(), 13u);
  // More entries than the table holds are not damage, so no copy is kept aside.
  EXPECT_FALSE(std::filesystem::exists(dir.file("highscore.save.corrupt")));
}

TEST(HighScores, DefaultTableDrawsNamesFromTheClockSeedAndRestoresTheSequence) {
  a_srand(4242);
  const int r0 = a_rand();
  // Seeded again after r0 was read, so MakeDefault() starts from the same point and draws r0 as
  // its first number.
  a_srand(4242);

  CHighScores t;
  t.MakeDefault(1000, 1000, 777);
  // The shared sequence goes on from the number drawn first.
  const int after = a_rand();
  // MakeDefault() takes one number from the shared sequence, uses its own seed for the names and
  // then seeds with that number. The next number must therefore be the first one after seeding
  // with r0.
  a_srand(static_cast<unsigned>(r0));
  EXPECT_EQ(after, a_rand());

  // Repeats the draws for the names: one for each entry from the best score down, reduced to 0 to
  // 75.
  a_srand(777);
  ASSERT_EQ(t.GetEntries().size(), 13u);
  for (int k = 0; k < 13; ++k) {
    EXPECT_EQ(t.GetEntries()[k].score, 1000 * (13 - k));
    EXPECT_EQ(t.GetEntries()[k].name, CHighScores::DefaultName(a_rand() % 76));
  }

  CHighScores again, other;
  again.MakeDefault(1000, 1000, 777);
  other.MakeDefault(1000, 1000, 778);
  bool same = true, differs = false;
  for (int k = 0; k < 13; ++k) {
    same = same && again.GetEntries()[k].name == t.GetEntries()[k].name;
    // One name that differs is enough, as two seeds may still agree in some places.
    differs = differs || other.GetEntries()[k].name != t.GetEntries()[k].name;
  }
  EXPECT_TRUE(same);
  EXPECT_TRUE(differs);
}

TEST(HighScores, SeventySixDistinctUpperCaseDefaultNames) {
  std::set<std::string> names;
  for (int i = 0; i < CHighScores::kDefaultNameCount; ++i) {
    const std::string n = CHighScores::DefaultName(i);
    ASSERT_FALSE(n.empty());
    for (char c : n) EXPECT_TRUE(c >= 'A' && c <= 'Z') << n;
    // A set drops repeated names, so a size of 76 below means that no two are equal.
    names.insert(n);
  }
  EXPECT_EQ(names.size(), 76u);
  // An index one past the last name gives an empty text.
  EXPECT_STREQ(CHighScores::DefaultName(76), "");
}

TEST(HighScores, TheClockSeedIsTheLowPartOfAFileTime) {
  using namespace std::chrono;
  // 1970-01-01 is the file time 0x019DB1DED53E8000; one second later 10^7 ticks more.
  EXPECT_EQ(highscores_timeSeed(system_clock::time_point{}), 0xD53E8000u);
  EXPECT_EQ(highscores_timeSeed(system_clock::time_point{seconds(1)}), 0xD53E8000u + 10000000u);
  // A tick is 100 nanoseconds, so 3 microseconds add 30.
  EXPECT_EQ(highscores_timeSeed(system_clock::time_point{microseconds(3)}), 0xD53E8000u + 30u);
}

}  // namespace
