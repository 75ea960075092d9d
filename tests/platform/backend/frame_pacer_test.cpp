#include "platform/backend/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace gs {
namespace {

struct PacingCase {
  const char* name;
  std::vector<double> frameSeconds;  // wall time of each display frame
  std::vector<int> steps;            // simulation steps expected after each
};

class FramePacerTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacerTest, StepsFollowTheWallClock) {
  FramePacer pacer;
  const PacingCase& c = GetParam();
  std::vector<int> got;
  for (double s : c.frameSeconds) got.push_back(pacer.Advance(s));
  EXPECT_EQ(got, c.steps);
}

constexpr double k60 = 1.0 / 60.0;

INSTANTIATE_TEST_SUITE_P(Displays, FramePacerTest,
                         ::testing::Values(
                             // A 60 Hz display steps once a frame, jitter or not.
                             PacingCase{"sixty", {k60, k60, k60, k60}, {1, 1, 1, 1}},
                             PacingCase{"jitter", {k60 - 0.0015, k60 + 0.0015, k60 - 0.001, k60 + 0.001}, {1, 1, 1, 1}},
                             // 120 Hz: every other frame.
                             PacingCase{"oneTwenty", {k60 / 2, k60 / 2, k60 / 2, k60 / 2}, {0, 1, 0, 1}},
                             // 30 Hz: two steps a frame.
                             PacingCase{"thirty", {2 * k60, 2 * k60}, {2, 2}},
                             // A two-second stall counts as a quarter second at most, then play goes on.
                             PacingCase{"stall", {k60, 2.0, k60}, {1, 15, 1}},
                             // A clock that stood still or went back runs nothing.
                             PacingCase{"backwards", {0.0, -1.0, k60}, {0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Over ten minutes of any display, the simulation has stepped 60 times a
// second of wall time: the steps counted equal 60 x the seconds, give or take
// the one step that the last frame's remainder may hold.
struct DisplayCase {
  const char* name;
  double hertz;
  double jitter = 0.0;  // each frame's time off by up to this much either way (seconds)
  int slowEvery = 0;    // every slowEvery-th frame takes twice as long (a dropped frame), 0: none
};

class LongRunTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(LongRunTest, SixtyStepsASecond) {
  const DisplayCase& c = GetParam();
  std::mt19937 random(7);
  std::uniform_real_distribution<double> off(-c.jitter, c.jitter);
  FramePacer pacer;
  double wall = 0.0;
  int64_t steps = 0;
  for (int frame = 1; wall < 600.0; ++frame) {
    double seconds = 1.0 / c.hertz + off(random);
    if (c.slowEvery > 0 && frame % c.slowEvery == 0) seconds *= 2.0;
    wall += seconds;
    steps += pacer.Advance(seconds);
  }
  EXPECT_NEAR(static_cast<double>(steps), 60.0 * wall, 1.0) << "measured rate " << steps / wall << " steps/s";
}

INSTANTIATE_TEST_SUITE_P(
    Displays, LongRunTest,
    ::testing::Values(DisplayCase{"hz30", 30}, DisplayCase{"hz59_94", 59.94}, DisplayCase{"hz60", 60},
                      DisplayCase{"hz75", 75}, DisplayCase{"hz90", 90}, DisplayCase{"hz120", 120},
                      DisplayCase{"hz144", 144}, DisplayCase{"hz165", 165}, DisplayCase{"hz240", 240},
                      DisplayCase{"hz60Jittery", 60, 0.0015}, DisplayCase{"hz144Jittery", 144, 0.0005},
                      DisplayCase{"hz120Dropping", 120, 0.0003, 7}, DisplayCase{"hz165Dropping", 165, 0.0, 11}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gs
