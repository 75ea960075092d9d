// The resolution drawn from the frame times: where it starts, how far and
// how fast it falls when frames are slow, how it finds the highest scale that
// fits and then stops trying, and what it leaves unmeasured. A model GPU
// stands in for the display: its frame takes a time that grows with the
// scene's pixels (the square of the scale), never less than a 60 Hz frame.
#include "platform/render/render_scale.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace gs {
namespace {

struct Gpu {
  double secondsPerScaleSquared;
  double Frame(float scale) const { return std::max(1.0 / 60.0, secondsPerScaleSquared * scale * scale); }
};

// `seconds` of display frames of `gpu` at the scale chosen frame by frame.
void Play(RenderScale& s, const Gpu& gpu, double seconds) {
  for (double t = 0.0; t < seconds;) {
    const double frame = gpu.Frame(s.Scale());
    s.Frame(frame);
    t += frame;
  }
}

TEST(RenderScaleTest, StartsAtTheDevicesRatioAndStaysThereWhileFramesAreFast) {
  RenderScale s;
  s.SetRange(1.f, 3.f);
  EXPECT_FLOAT_EQ(s.Scale(), 3.f);
  Play(s, Gpu{0.001}, 60.0);
  EXPECT_FLOAT_EQ(s.Scale(), 3.f);
  EXPECT_FLOAT_EQ(s.Fraction(), 1.f);
  EXPECT_EQ(s.Changes(), 0);
}

// A GPU that draws the full scale at 30 frames a second holds 60 up to a scale
// of sqrt(1/60 / 0.0037) = 2.12. The first slow half second drops the scale
// at once below that (3 * sqrt(1/2), less the margin, down to an eighth:
// 1.875); steps up find 2.125, the highest eighth that keeps 57 frames a
// second (2.25 takes 18.7 ms a frame); then the tries thin out.
TEST(RenderScaleTest, SlowFramesLowerItAtOnceAndItSettlesOnTheHighestScaleThatFits) {
  RenderScale s;
  s.SetRange(1.f, 3.f);
  const Gpu gpu{(1.0 / 30.0) / 9.0};
  Play(s, gpu, 1.0);
  EXPECT_FLOAT_EQ(s.Scale(), 1.875f);
  EXPECT_EQ(s.Changes(), 1);
  Play(s, gpu, 59.0);
  const int changes = s.Changes();
  Play(s, gpu, 40.0);
  EXPECT_FLOAT_EQ(s.Scale(), 2.125f);
  EXPECT_FLOAT_EQ(s.Fraction(), 2.125f / 3.f);
  // The tries of 2.25 come 3, 6, 12, 24 and 48 s apart.
  EXPECT_LE(s.Changes() - changes, 2) << "at most one more try after the first minute";
}

TEST(RenderScaleTest, AStepUpIsTriedOnlyAfterSecondsOfFastFrames) {
  RenderScale s;
  s.SetRange(1.f, 3.f);
  const Gpu gpu{(1.0 / 30.0) / 9.0};
  Play(s, gpu, 1.0);
  ASSERT_FLOAT_EQ(s.Scale(), 1.875f);
  Play(s, gpu, RenderScale::kFirstRiseWait - 0.6);
  EXPECT_FLOAT_EQ(s.Scale(), 1.875f);
  Play(s, gpu, 1.0);
  EXPECT_FLOAT_EQ(s.Scale(), 2.f);
}

struct FloorCase {
  float lowest, highest;
  float expected;
};

class RenderScaleFloorTest : public ::testing::TestWithParam<FloorCase> {};

// However slow the frames (5 a second at any scale here), never under one
// pixel per point, nor under a device ratio below one; a device at one pixel
// per point never changes.
TEST_P(RenderScaleFloorTest, NeverBelowTheLowest) {
  const FloorCase c = GetParam();
  RenderScale s;
  s.SetRange(c.lowest, c.highest);
  for (int i = 0; i < 100; ++i) s.Frame(0.2);
  EXPECT_FLOAT_EQ(s.Scale(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RenderScaleFloorTest,
                         ::testing::Values(FloorCase{1.f, 3.f, 1.f}, FloorCase{1.f, 2.625f, 1.f},
                                           FloorCase{1.f, 1.f, 1.f}, FloorCase{0.75f, 0.75f, 0.75f},
                                           FloorCase{2.f, 1.5f, 1.5f}));

// A hidden page, a scene load or a shader compile shows as one long frame: it
// says nothing about the scene's cost.
TEST(RenderScaleTest, LongFramesMeasureNothing) {
  RenderScale s;
  s.SetRange(1.f, 3.f);
  for (int i = 0; i < 20; ++i) {
    s.Frame(0.5);
    Play(s, Gpu{0.001}, 0.3);
  }
  EXPECT_FLOAT_EQ(s.Scale(), 3.f);
}

TEST(RenderScaleTest, ANewRangeStartsAgainAtItsHighestAndTheSameRangeChangesNothing) {
  RenderScale s;
  s.SetRange(1.f, 3.f);
  Play(s, Gpu{0.01}, 2.0);
  ASSERT_LT(s.Scale(), 3.f);
  s.SetRange(1.f, 2.f);
  EXPECT_FLOAT_EQ(s.Scale(), 2.f);
  Play(s, Gpu{0.01}, 2.0);
  const float lowered = s.Scale();
  ASSERT_LT(lowered, 2.f);
  s.SetRange(1.f, 2.f);
  EXPECT_FLOAT_EQ(s.Scale(), lowered);
}

}  // namespace
}  // namespace gs
