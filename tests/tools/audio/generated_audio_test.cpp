// The sounds and music the build generated: every published name exists, the lists agree, and
// every file meets the loudness rules (effects at -2 dBFS peak, tracks at -1 dBFS peak with
// matching RMS, no clipping, no DC, no silent start) and the tracks are long loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "decoded.h"
#include "support/test_support.h"

namespace {

const std::string kSounds = std::string(KORVANE_SOUND_DIR) + "/";
const std::string kMusic = std::string(KORVANE_MUSIC_DIR) + "/";

std::vector<std::string> lines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

struct Property {
  std::string file;
  int loop = -1;
  float volume = -1;
};

// Read the way the engine reads the file: "%s %d %f".
std::map<std::string, Property> properties() {
  std::map<std::string, Property> out;
  for (const std::string& line : lines(kSounds + "properties.txt")) {
    char file[256] = {};
    Property p;
    EXPECT_EQ(std::sscanf(line.c_str(), "%255s %d %f", file, &p.loop, &p.volume), 3) << line;
    p.file = file;
    const std::string name = p.file.substr(0, p.file.rfind('.'));
    EXPECT_TRUE(out.emplace(name, p).second) << name << " is listed twice";
  }
  return out;
}

std::vector<std::string> loadList() { return lines(kSounds + "load.txt"); }

TEST(GeneratedSounds, TheLoadListNamesAPropertiesEntryAndAFileForEverySound) {
  const auto props = properties();
  const auto list = loadList();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.size(), props.size());
  for (const std::string& name : list) {
    const auto it = props.find(name);
    ASSERT_NE(it, props.end()) << name;
    EXPECT_EQ(it->second.file, name + ".ogg");
    EXPECT_EQ(it->second.loop, 0) << name;  // nothing of the game loops an effect
    EXPECT_GT(it->second.volume, 0.0f) << name;
    EXPECT_LE(it->second.volume, 1.0f) << name;
    EXPECT_TRUE(std::filesystem::is_regular_file(kSounds + it->second.file)) << name;
  }
}

// The names the configuration and GUI files use are the ones published beside the sources.
TEST(GeneratedSounds, EveryPublishedNameIsMade) {
  const std::string readme = test::readFile(KORVANE_SOUNDS_README);
  ASSERT_FALSE(readme.empty());
  const auto list = loadList();
  const std::set<std::string> made(list.begin(), list.end());
  const std::size_t start = readme.find("## Sound names");
  const std::size_t end = readme.find("## Music");
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  const std::string table = readme.substr(start, end - start);
  std::set<std::string> published;
  std::istringstream rows(table);
  for (std::string row; std::getline(rows, row);) {
    if (row.rfind("| `", 0) != 0) continue;
    // Every `Name` in the first column.
    const std::string first = row.substr(0, row.find('|', 1));
    for (std::size_t open = first.find('`'); open != std::string::npos; open = first.find('`', open + 1)) {
      const std::size_t close = first.find('`', open + 1);
      if (close == std::string::npos) break;
      published.insert(first.substr(open + 1, close - open - 1));
      open = close;
    }
  }
  EXPECT_GT(published.size(), 30u);
  for (const std::string& n : published) EXPECT_TRUE(made.count(n)) << n << " is published but not made";
  // The numbered enemy sounds are published as a range, checked against their counts below.
  for (const std::string& n : made) {
    if (n.rfind("EnemyDeath", 0) != 0) {
      EXPECT_TRUE(published.count(n)) << n << " is made but not published";
    }
  }

  // The numbered enemy sounds exist for every index up to the published counts.
  for (const auto& [key, prefix] : {std::pair{"EatSoundCount", "EnemyDeathEat"}, std::pair{"GasSoundCount", "EnemyDeathGas"}}) {
    const std::size_t at = readme.find(std::string(key) + " = ");
    ASSERT_NE(at, std::string::npos) << key;
    const int count = std::atoi(readme.c_str() + at + std::strlen(key) + 3);
    EXPECT_GE(count, 1);
    for (int i = 1; i <= count; ++i) EXPECT_TRUE(made.count(prefix + std::to_string(i))) << prefix << i;
    EXPECT_FALSE(made.count(prefix + std::to_string(count + 1))) << "more " << prefix << " than " << key;
  }
}

class GeneratedEffect : public ::testing::TestWithParam<std::string> {};

TEST_P(GeneratedEffect, MeetsTheLevels) {
  const test::Decoded d = test::decodeOggFile(kSounds + GetParam() + ".ogg");
  ASSERT_EQ(d.channels, 1);
  EXPECT_EQ(d.rate, 44100);
  EXPECT_GT(d.seconds(), 0.03);
  EXPECT_LT(d.seconds(), 4.0);
  const test::Levels l = test::measure(d);
  EXPECT_NEAR(l.peakDb, -2.0, 1.0);
  EXPECT_EQ(l.clipped, 0u);
  EXPECT_LT(l.dc, 0.003);
  EXPECT_LT(l.leadingSilence, 0.05);
  // No long silent tail (the game waits for some of these to end): the last tenth is still heard.
  EXPECT_GT(test::rmsDb(d, d.frames() - d.frames() / 10, d.frames() / 10), l.peakDb - 70.0);
}

INSTANTIATE_TEST_SUITE_P(Sounds, GeneratedEffect, ::testing::ValuesIn(loadList()),
                         [](const auto& info) { return info.param; });

// The level-complete count-up waits for this jingle: it must be a jingle, not a beep or a song.
TEST(GeneratedSounds, TheLevelCompleteJingleLastsTwoToThreeSeconds) {
  const test::Decoded d = test::decodeOggFile(kSounds + "LevelCompleted.ogg");
  EXPECT_GE(d.seconds(), 2.0);
  EXPECT_LE(d.seconds(), 3.0);
}

// Pellets vary: several names, each a different pitch, so the bonus can pick among them.
TEST(GeneratedSounds, PelletSoundsDifferFromEachOther) {
  std::vector<test::Decoded> pellets;
  for (const std::string& n : loadList())
    if (n.rfind("Pellet", 0) == 0) pellets.push_back(test::decodeOggFile(kSounds + n + ".ogg"));
  ASSERT_GE(pellets.size(), 2u);
  // Zero crossings per second stand in for the pitch.
  std::vector<double> crossings;
  for (const test::Decoded& p : pellets) {
    int n = 0;
    for (std::size_t i = 1; i < p.samples.size(); ++i) n += (p.samples[i - 1] < 0) != (p.samples[i] < 0);
    crossings.push_back(n / p.seconds());
  }
  std::sort(crossings.begin(), crossings.end());
  for (std::size_t i = 1; i < crossings.size(); ++i) EXPECT_GT(crossings[i], crossings[i - 1] * 1.05);
}

std::vector<std::string> tracks() {
  // The menu music and every track of the playlist once.
  std::vector<std::string> out = {"menu.ogg"};
  for (const std::string& line : lines(kMusic + "playlist.txt"))
    if (std::find(out.begin(), out.end(), line) == out.end()) out.push_back(line);
  return out;
}

// The levels per story location, in order, from the story file when there is one.
std::vector<int> levelsPerLocation() {
  std::vector<int> out;
  bool inLocation = false;
  for (const std::string& line : lines(KORVANE_STORY_INI)) {
    if (line[0] == '[') inLocation = line.rfind("[Loc]", 0) == 0;
    else if (inLocation && line.rfind("LevelsNum", 0) == 0) out.push_back(std::atoi(line.c_str() + line.find('=') + 1));
  }
  return out;
}

TEST(GeneratedMusic, ThePlaylistGivesEachLocationItsOwnTrackForEachOfItsLevels) {
  const auto list = lines(kMusic + "playlist.txt");
  EXPECT_GE(std::set<std::string>(list.begin(), list.end()).size(), 4u);
  EXPECT_EQ(std::count(list.begin(), list.end(), "menu.ogg"), 0);
  for (const std::string& t : list) EXPECT_TRUE(std::filesystem::is_regular_file(kMusic + t)) << t;
  // Runs of one track, one run per location as long as that location has levels.
  std::vector<int> runs;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i == 0 || list[i] != list[i - 1]) runs.push_back(0);
    ++runs.back();
  }
  std::vector<int> expected = levelsPerLocation();
  expected.erase(std::remove(expected.begin(), expected.end(), 0), expected.end());
  if (expected.empty()) expected.assign(list.size(), 1);  // no story: every track once
  EXPECT_EQ(runs, expected);
}

class GeneratedTrack : public ::testing::TestWithParam<std::string> {};

TEST_P(GeneratedTrack, IsALongLevelledLoop) {
  const test::Decoded d = test::decodeOggFile(kMusic + GetParam());
  ASSERT_EQ(d.channels, 2);
  EXPECT_EQ(d.rate, 44100);
  EXPECT_GE(d.seconds(), 90.0);
  const test::Levels l = test::measure(d);
  EXPECT_NEAR(l.peakDb, -1.0, 0.3);
  EXPECT_EQ(l.clipped, 0u);
  EXPECT_LT(l.dc, 0.002);
  EXPECT_LT(l.leadingSilence, 0.3);
  // Loopable: the end runs into the start at the same loudness and without a jump.
  const std::size_t second = std::size_t(d.rate);
  EXPECT_NEAR(test::rmsDb(d, 0, second), test::rmsDb(d, d.frames() - second, second), 6.0);
  // The jump from the last sample to the first is no larger than the steps around the seam (the
  // start is a downbeat, so those include attacks).
  const std::size_t near = 441;  // 10 ms
  for (int c = 0; c < d.channels; ++c) {
    const auto at = [&](std::size_t f) { return d.samples[f * 2 + std::size_t(c)]; };
    double largest = 0.0;
    for (std::size_t f = 1; f < near; ++f) largest = std::max(largest, double(std::fabs(at(f) - at(f - 1))));
    for (std::size_t f = d.frames() - near; f < d.frames(); ++f)
      largest = std::max(largest, double(std::fabs(at(f) - at(f - 1))));
    const double seam = std::fabs(at(0) - at(d.frames() - 1));
    EXPECT_LT(seam, 1.5 * largest + 0.005) << "channel " << c;
  }
}

INSTANTIATE_TEST_SUITE_P(Music, GeneratedTrack, ::testing::ValuesIn(tracks()), [](const auto& info) {
  return info.param.substr(0, info.param.find('.'));
});

TEST(GeneratedMusic, TracksAreEquallyLoud) {
  double lo = 0.0, hi = -200.0;
  for (const std::string& t : tracks()) {
    const double rms = test::measure(test::decodeOggFile(kMusic + t)).rmsDb;
    lo = std::min(lo, rms);
    hi = std::max(hi, rms);
  }
  EXPECT_LE(hi - lo, 2.0) << "RMS from " << lo << " to " << hi << " dBFS";
}

}  // namespace
