// aTimer over a virtual clock: readings, truncation, the busy wait.
#include "tessel/shell/a_timer.h"

#include <gtest/gtest.h>

namespace {

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { timer_setSource(&clock); }
  void TearDown() override { timer_setSource(nullptr); }
  aVirtualClock clock;
};

TEST_F(TimerTest, ReadsTimeSinceReset) {
  aTimer t;
  t.reset();
  EXPECT_FLOAT_EQ(t.getSeconds(), 0.f);
  clock.advance(2.7539);
  EXPECT_NEAR(t.getSeconds(), 2.7539f, 1e-5);
  EXPECT_EQ(t.getWholeSeconds(), 2);
  EXPECT_EQ(t.getMilliseconds(), 2753);
  t.reset();
  EXPECT_EQ(t.getMilliseconds(), 0);
}

TEST_F(TimerTest, KeepsMillisecondsAfterALongUptime) {
  clock.set(3.0e6);  // about 35 days: a float of seconds would be off by a quarter second
  aTimer t;
  t.reset();
  clock.advance(0.001);
  EXPECT_EQ(t.getMilliseconds(), 1);
}

TEST_F(TimerTest, WaitPassesAtLeastTheTimeAndKeepsTheStart) {
  aTimer t;
  t.reset();
  clock.advance(1.0);
  t.wait(250);
  EXPECT_GE(t.getMilliseconds(), 1250);
  EXPECT_LT(t.getMilliseconds(), 1252);
  t.wait(0);
  EXPECT_LT(t.getMilliseconds(), 1252);
}

TEST(TimerSteady, RealClockMovesForward) {
  aTimer t;
  t.reset();
  t.wait(2);
  EXPECT_GE(t.getMilliseconds(), 2);
}

}  // namespace
