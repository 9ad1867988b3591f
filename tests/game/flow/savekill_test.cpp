// A child saving profiles in a loop is killed at random points; the file on disk must always read
// back whole as one of the versions the child wrote.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "game/flow/c_profilemanager.h"
#include "support/test_support.h"

namespace {

// Version v: 1 + v % 5 profiles, each carrying v in its score and its own index in its level.
CProfileManager version(int v) {
  CProfileManager m;
  for (int i = 0; i < 1 + v % 5; ++i) {
    const std::string name = "Player" + std::to_string(i);
    m.Add(name.c_str());
    GameProgress p;
    p.score = v;
    p.level = i;
    m.SetData(name.c_str(), p, GameSettings{});
  }
  return m;
}

// The version the profiles form, or -1 when they are no version at all.
int versionOf(const std::vector<Profile>& profiles) {
  if (profiles.empty()) return -1;
  const int v = profiles[0].progress.score;
  if (v < 0 || static_cast<int>(profiles.size()) != 1 + v % 5) return -1;
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    if (profiles[i].name != "Player" + std::to_string(i)) return -1;
    if (profiles[i].progress.score != v || profiles[i].progress.level != static_cast<int>(i)) return -1;
  }
  return v;
}

TEST(SaveKill, AKilledWriterNeverLeavesAPartialFile) {
  test::TempDir dir;
  const std::string path = dir.file("profiles.save");
  ASSERT_TRUE(version(0).Save(path.c_str()));

  std::mt19937 random(20261218);
  std::set<int> seen;
  int kills = 0;
  for (int round = 1; round <= 200; ++round) {
    int saved[2];
    ASSERT_EQ(pipe(saved), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(saved[0]);
      fcntl(saved[1], F_SETFL, O_NONBLOCK);
      for (int v = round * 1000;; ++v) {
        version(v).Save(path.c_str());
        const char done = 1;
        [[maybe_unused]] ssize_t n = write(saved[1], &done, 1);  // a full pipe just drops the note
      }
    }
    close(saved[1]);
    // After the child's first whole save, kill it somewhere inside one of the following ones.
    char done = 0;
    ASSERT_EQ(read(saved[0], &done, 1), 1);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(saved[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself";
    ++kills;

    CProfileManager back;
    ASSERT_TRUE(back.Load(path.c_str()));
    const int v = versionOf(back.GetProfiles());
    ASSERT_GE(v, 0) << "round " << round << ": the file is no complete version";
    EXPECT_GE(v, round * 1000) << "the file holds no save of this round";
    EXPECT_LT(v, (round + 1) * 1000);
    seen.insert(v);
  }
  EXPECT_EQ(kills, 200);
  EXPECT_EQ(seen.size(), 200u);
  EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
}

}  // namespace
