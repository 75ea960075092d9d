#include "platform/backend/frame_pacer.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace gs
