// One copy per user: the lock, the raise request, a lock left by a killed copy.
#include "tessel/shell/a_singleinstance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/test_support.h"

namespace {

// A refused acquire() is what sends the raise request, and polling consumes it. The refused object
// stays usable: once the first lets go, it can take the lock itself.
TEST(SingleInstance, SecondCopyIsRefusedAndAsksTheFirstToRaise) {
  test::TempDir dir;
  aSingleInstance first("Korvane", dir.path().c_str());
  ASSERT_TRUE(first.acquire());
  EXPECT_FALSE(first.pollRaiseRequest());

  aSingleInstance second("Korvane", dir.path().c_str());
  EXPECT_FALSE(second.acquire());
  EXPECT_TRUE(first.pollRaiseRequest());
  EXPECT_FALSE(first.pollRaiseRequest());  // one request, served once

  first.release();
  EXPECT_TRUE(second.acquire());
}

TEST(SingleInstance, OtherNamesDoNotConflict) {
  test::TempDir dir;
  aSingleInstance a("Korvane", dir.path().c_str());
  aSingleInstance b("Other", dir.path().c_str());
  EXPECT_TRUE(a.acquire());
  EXPECT_TRUE(b.acquire());
}

TEST(SingleInstance, LockOfAKilledCopyDoesNotBlock) {
  test::TempDir dir;
  int ready[2];
  // The child reports through this pipe once it has tried the lock; without that the parent could
  // get there first.
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    aSingleInstance held("Korvane", dir.path().c_str());
    char ok = held.acquire() ? '1' : '0';
    (void)!write(ready[1], &ok, 1);
    // Keeps the lock held until the child is killed.
    for (;;) pause();
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, '1');
  {
    // A fresh object in its own block, gone before the child is killed.
    aSingleInstance blocked("Korvane", dir.path().c_str());
    EXPECT_FALSE(blocked.acquire());
  }
  // SIGKILL cannot be caught, so no destructor runs in the child and nothing tidies up its files.
  kill(child, SIGKILL);
  // Once the child has been reaped, the system has closed its files and with them dropped its
  // lock.
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);

  // Lock and socket files are still there; neither may stop the next start.
  EXPECT_EQ(access((dir.path() + "Korvane.lock").c_str(), F_OK), 0);
  aSingleInstance next("Korvane", dir.path().c_str());
  EXPECT_TRUE(next.acquire());
  aSingleInstance again("Korvane", dir.path().c_str());
  EXPECT_FALSE(again.acquire());
  // The request arrives, so the new holder listens on a working socket despite the one left
  // behind.
  EXPECT_TRUE(next.pollRaiseRequest());
}

// Anyone who can reach the socket may write to it, so a datagram that is not the raise request
// must be dropped.
TEST(SingleInstance, IgnoresForeignDatagrams) {
  test::TempDir dir;
  aSingleInstance first("Korvane", dir.path().c_str());
  ASSERT_TRUE(first.acquire());
  int s = socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", first.socketPath().c_str());
  const char junk[] = "delete everything\n";
  // Confirms that the datagram was sent; otherwise the false answer below would mean nothing.
  ASSERT_GT(sendto(s, junk, sizeof junk, 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  close(s);
  EXPECT_FALSE(first.pollRaiseRequest());
}

}  // namespace
