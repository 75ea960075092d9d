// One run of the balancing report: its bound counts frames of play, as its
// row does, so a run cut off at --frames N shows N frames, the menu before
// the level aside.
#include "game/runner/balance_run.h"

#include <gtest/gtest.h>

#include <string>

namespace gs {
namespace {

TEST(BalanceRun, TheBoundCountsFramesOfPlay) {
  const struct {
    int64_t bound;
    std::string result;
  } cases[] = {{1, "unfinished"}, {100, "unfinished"}, {36000, "won"}};
  for (const auto& c : cases) {
    RunRecord r;
    std::string error;
    ASSERT_TRUE(PlayBalanceRun(1, 1, Skill::kExpert, c.bound, r, error)) << error;
    EXPECT_EQ(r.result, c.result) << c.bound;
    if (c.result == "unfinished") EXPECT_EQ(r.frames, c.bound);
    if (c.result == "won") EXPECT_LT(r.frames, c.bound);
  }
}

}  // namespace
}  // namespace gs
