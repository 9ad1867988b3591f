// Animation playback, frame stepping and shared frame lists.
#include "tessel/graphics/a_anim.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_support.h"
#include "tessel/graphics/fake_renderdevice.h"

namespace {

aAnim makeAnim(int frames, int mode, float frameTime) {
  aAnim anim;
  for (int i = 0; i < frames; ++i) anim.addFrame(1, nullptr, Rect16{static_cast<std::int16_t>(i * 10), 0, 10, 10});
  anim.setMode(mode);
  anim.setFrameTime(frameTime);
  return anim;
}

struct PlaybackCase {
  const char* name;
  int frames;
  int mode;
  bool fromLast;  // start on the last frame instead of the first
  std::vector<float> updates;
  std::vector<int> framesAfter;  // current frame after each update
  std::vector<bool> stoppedAfter;
};

void PrintTo(const PlaybackCase& c, std::ostream* out) { *out << c.name; }

const PlaybackCase kPlayback[] = {
    // Once forwards: two steps reach frame 2, the next step stops there.
    {"once", 3, 0, false, {0.25f, 0.1f}, {2, 2}, {false, true}},
    // Looping: three steps wrap back to frame 0.
    {"loop", 3, 1, false, {0.35f}, {0}, {false}},
    // Ping-pong once: 1, 2, turn, 1, 0, stop.
    {"pingpong_once",
     3,
     4,
     false,
     {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f},
     {1, 2, 2, 1, 0, 0},
     {false, false, false, false, false, true}},
    // Bounce for ever: turns at both ends and keeps going.
    {"bounce",
     3,
     5,
     false,
     {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f},
     {1, 2, 2, 1, 0, 0, 1},
     {false, false, false, false, false, false, false}},
    // Once backwards from the last frame, stopping on the first.
    {"backwards", 3, 2, true, {0.1f, 0.1f, 0.1f}, {1, 0, 0}, {false, false, true}},
    // Looping backwards wraps from frame 0 to the last one.
    {"loop_backwards", 3, 3, false, {0.1f, 0.1f}, {2, 1}, {false, false}},
    // Backwards ping-pong once: turns at frame 0, plays forwards and stops on the last frame.
    {"backwards_pingpong",
     3,
     6,
     true,
     {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f},
     {1, 0, 0, 1, 2, 2},
     {false, false, false, false, false, true}},
    // A single frame in once mode stops at the first step.
    {"single_frame", 1, 0, false, {0.1f}, {0}, {true}},
};

class AnimPlayback : public ::testing::TestWithParam<PlaybackCase> {};

TEST_P(AnimPlayback, StepsThroughTheFramesByMode) {
  const PlaybackCase& c = GetParam();
  aAnim anim = makeAnim(c.frames, c.mode, 0.1f);
  if (c.fromLast) anim.toLastFrame();
  anim.play();
  ASSERT_EQ(c.updates.size(), c.framesAfter.size());
  for (std::size_t i = 0; i < c.updates.size(); ++i) {
    anim.update(c.updates[i]);
    EXPECT_EQ(anim.currentFrame(), c.framesAfter[i]) << "after update " << i;
    EXPECT_EQ(anim.isStopped(), c.stoppedAfter[i]) << "after update " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, AnimPlayback, ::testing::ValuesIn(kPlayback),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimTest, LoopKeepsTheRemainderOfTheElapsedTime) {
  aAnim anim = makeAnim(3, 1, 0.1f);
  anim.play();
  anim.update(0.35f);
  EXPECT_EQ(anim.currentFrame(), 0);
  EXPECT_NEAR(anim.elapsed(), 0.05f, 1e-5f);
}

TEST(AnimTest, StoppedUntilPlayAndPlayKeepsTheCurrentFrame) {
  aAnim anim = makeAnim(3, 1, 0.1f);
  EXPECT_TRUE(anim.isStopped());
  anim.update(1.0f);
  EXPECT_EQ(anim.currentFrame(), 0);
  anim.setFrame(2);
  anim.play();
  EXPECT_FALSE(anim.isStopped());
  EXPECT_EQ(anim.currentFrame(), 2);
  EXPECT_EQ(anim.playFlags(), 1);
}

TEST(AnimTest, SetFrameOutOfRangeChangesNothing) {
  aAnim anim = makeAnim(3, 0, 0.1f);
  anim.setFrame(1, 4);
  anim.setFrame(5, 0);
  EXPECT_EQ(anim.currentFrame(), 1);
  EXPECT_EQ(anim.stepsLeft(), 4);
  anim.setFrame(3, 0);  // one past the last
  EXPECT_EQ(anim.currentFrame(), 1);
  anim.setFrame(2, 0);  // steps 0: the frame's own
  EXPECT_EQ(anim.currentFrame(), 2);
  EXPECT_EQ(anim.stepsLeft(), 1);
}

TEST(AnimTest, FrameStepsHoldAFrameForSeveralSteps) {
  aFrameSet set;
  set.addFrame(3, nullptr, Rect16{0, 0, 5, 5});
  set.addFrame(1, nullptr, Rect16{5, 0, 5, 5});
  EXPECT_FALSE(set.nextFrame());
  EXPECT_FALSE(set.nextFrame());
  EXPECT_TRUE(set.nextFrame());
  EXPECT_EQ(set.currentFrame(), 1);
  EXPECT_TRUE(set.nextFrame());  // wraps
  EXPECT_EQ(set.currentFrame(), 0);
  EXPECT_EQ(set.stepsLeft(), 3);
  set.rewind();
  set.setFrame(0, 1);
  EXPECT_TRUE(set.prevFrame());  // wraps backwards
  EXPECT_EQ(set.currentFrame(), 1);
  EXPECT_TRUE(set.atLast());
}

TEST(AnimTest, EmptyFrameSetIsSafe) {
  aAnim anim;
  anim.setMode(5);
  anim.play();
  anim.update(1.0f);
  EXPECT_FALSE(anim.nextFrame());
  EXPECT_FALSE(anim.prevFrame());
  EXPECT_FALSE(anim.atLast());
  EXPECT_EQ(anim.frameWidth(), 0);
  EXPECT_EQ(anim.frameHeight(), 0);
  anim.toLastFrame();
  EXPECT_EQ(anim.currentFrame(), 0);
  test::FakeRenderDevice device;
  anim.draw(0, 0);
  EXPECT_TRUE(device.sprites.empty());
}

TEST(AnimTest, NonPositiveFrameTimeIsLoggedKeptAndDoesNotHang) {
  test::LogCapture log;
  aAnim anim = makeAnim(3, 1, 0.1f);
  anim.setFrameTime(0.0f);
  EXPECT_EQ(anim.frameTime(), 0.0f);
  anim.setFrameTime(-1.0f);
  EXPECT_EQ(anim.frameTime(), -1.0f);
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "aAnim::setFrameTime: t>0 (a_anim.cpp, line 27)");
  // Each update takes a single step instead of spinning.
  anim.play();
  anim.update(0.02f);
  EXPECT_EQ(anim.currentFrame(), 1);
  anim.update(0.02f);
  EXPECT_EQ(anim.currentFrame(), 2);
  anim.update(0.02f);
  EXPECT_EQ(anim.currentFrame(), 0);
}

TEST(AnimTest, HugeTimeStepsAreBounded) {
  for (int frames : {0, 3}) {
    aAnim anim = makeAnim(frames, 5, 0.025f);
    anim.play();
    anim.update(1e30f);  // the subtraction cannot even reduce this
    EXPECT_FALSE(anim.isStopped());
    EXPECT_EQ(anim.elapsed(), 0.0f);
    anim.update(0.025f);
    EXPECT_LT(anim.currentFrame(), 3);
  }
}

TEST(AnimTest, CopiesShareFramesButNotPlayback) {
  aAnim original = makeAnim(2, 5, 0.2f);
  original.play();
  original.update(0.2f);
  ASSERT_EQ(original.currentFrame(), 1);

  aAnim copy(original);
  EXPECT_TRUE(copy.sharesFramesWith(original));
  EXPECT_TRUE(copy.isStopped());
  EXPECT_EQ(copy.currentFrame(), 0);
  EXPECT_EQ(copy.frameTime(), 0.2f);
  EXPECT_EQ(copy.mode(), 5);

  aAnim assigned;
  assigned.addFrame(1, nullptr, Rect16{0, 0, 1, 1});
  assigned.play();
  assigned = original;
  EXPECT_TRUE(assigned.isStopped());
  EXPECT_TRUE(assigned.sharesFramesWith(original));
  EXPECT_EQ(assigned.frameCount(), 2);
  assigned = assigned;  // no-op on itself
  EXPECT_EQ(assigned.frameCount(), 2);

  // A frame added through one sharer is seen by all; so is a clear.
  copy.addFrame(1, nullptr, Rect16{20, 0, 10, 10});
  EXPECT_EQ(original.frameCount(), 3);
  EXPECT_EQ(assigned.frameCount(), 3);
  EXPECT_EQ(original.currentFrame(), 1);  // its position is its own
  original.clear();
  EXPECT_EQ(copy.frameCount(), 0);
  EXPECT_EQ(copy.frameWidth(), 0);
  copy.update(1.0f);
  copy.draw(0, 0);
}

TEST(AnimTest, LastHolderReleasesTheFrameImages) {
  test::FakeRenderDevice device;
  test::TempDir dir;
  test::writeFile(dir.file("a.fake"), test::FakeRenderDevice::picture(20, 10));
  aImage image(dir.file("a.fake").c_str(), aFormat_A8R8G8B8, aFormat_A8R8G8B8);
  ASSERT_EQ(image.texture()->refs(), 1);
  {
    aFrameSet first;
    first.addGridFrames(1, &image, 2, 2, 1);
    EXPECT_EQ(image.texture()->refs(), 3);
    aFrameSet second;
    second.share(first);
    {
      aFrameSet third(first);
      EXPECT_TRUE(third.sharesFramesWith(second));
    }
    EXPECT_EQ(image.texture()->refs(), 3);  // frame references are per frame, not per sharer
  }
  EXPECT_EQ(image.texture()->refs(), 1);
}

TEST(AnimTest, GridFramesCutThePictureRowByRow) {
  test::FakeRenderDevice device;
  test::TempDir dir;
  test::writeFile(dir.file("grid.fake"), test::FakeRenderDevice::picture(90, 61));
  aImage image(dir.file("grid.fake").c_str(), 0, 0);
  aFrameSet set;
  set.addGridFrames(1, &image, 5, 3, 2);
  ASSERT_EQ(set.frameCount(), 5);
  const Rect16 expected[] = {{0, 0, 30, 30}, {30, 0, 30, 30}, {60, 0, 30, 30}, {0, 30, 30, 30}, {30, 30, 30, 30}};
  for (std::uint16_t i = 0; i < 5; ++i) EXPECT_EQ(set.frame(i)->rect, expected[i]) << i;
  set.addGridFrames(1, &image, 10, 3, 0);  // no rows: nothing
  set.addGridFrames(1, &image, 10, 2, 1);  // stops when the rows are used up
  EXPECT_EQ(set.frameCount(), 7);
  EXPECT_EQ(set.currentFrame(), 0);  // adding rewinds

  set.setFrame(1);
  set.draw(5.0f, 6.0f, 0xFF00FF00);
  const Rect16 part{2, 3, 4, 5};
  set.drawPart(7.0f, 8.0f, part);
  ASSERT_EQ(device.sprites.size(), 2u);
  EXPECT_EQ(device.sprites[0].srcX, 30);
  EXPECT_EQ(device.sprites[0].srcW, 30);
  EXPECT_EQ(device.sprites[0].colour, 0xFF00FF00u);
  EXPECT_EQ(device.sprites[1].srcX, 32);
  EXPECT_EQ(device.sprites[1].srcY, 3);
  EXPECT_EQ(device.sprites[1].srcW, 4);
  EXPECT_EQ(device.sprites[1].srcH, 5);
}

}  // namespace
