// The difficulty curve against the table of sample levels, and the controller
// building each level from the stored level number.
#include "game/level/difficulty_curve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/level_fixture.h"

namespace gs {
namespace {

struct Row {
  int level;
  int balls, colours, bonuses, rings;
  float bonusPercent;      // as displayed: rounded to 2 decimals
  float speedThousandths;  // as displayed: 2 decimals (3 significant digits)
};

class DifficultyTable : public ::testing::TestWithParam<Row> {};

TEST_P(DifficultyTable, MatchesTheSampleLevels) {
  const Row r = GetParam();
  const LevelParams p = ComputeLevelParams(r.level);
  EXPECT_EQ(p.countOfBalls, r.balls);
  EXPECT_EQ(p.countOfColors, r.colours);
  EXPECT_EQ(p.countOfBonuses, r.bonuses);
  EXPECT_EQ(p.countOfRings, r.rings);
  EXPECT_NEAR(p.bonusChance * 100.f, r.bonusPercent, 0.0051f);
  const float tolerance = r.speedThousandths >= 10.f ? 0.051f : 0.0051f;
  EXPECT_NEAR(p.speed * 1000.f, r.speedThousandths, tolerance);
}

INSTANTIATE_TEST_SUITE_P(SampleLevels, DifficultyTable,
                         ::testing::Values(Row{1, 35, 2, 0, 0, 0.f, 0.f}, Row{2, 45, 3, 0, 0, 0.f, 0.49f},
                                           Row{3, 52, 3, 0, 0, 0.f, 1.43f}, Row{4, 58, 3, 1, 0, 2.94f, 2.09f},
                                           Row{8, 75, 3, 2, 1, 2.88f, 3.68f}, Row{9, 78, 4, 2, 1, 2.87f, 3.95f},
                                           Row{13, 89, 4, 3, 1, 2.81f, 4.80f}, Row{19, 103, 4, 4, 1, 2.72f, 5.67f},
                                           Row{30, 122, 5, 4, 2, 2.55f, 6.72f}, Row{70, 166, 6, 4, 5, 1.95f, 8.67f},
                                           Row{100, 189, 6, 4, 7, 1.50f, 9.49f}, Row{200, 244, 6, 4, 13, 0.f, 11.1f}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// Where each step of the curve changes: colours 2|3 at 1|2, 3|4 at 8|9, 4|5 at
// 29|30, 5|6 at 69|70; bonus kinds at 3|4, 7|8, 12|13, 18|19; the first ring
// at level 8.
TEST(DifficultyCurve, StepsChangeAtTheirBoundaries) {
  const int colourSteps[][2] = {{1, 2}, {2, 3}, {8, 3}, {9, 4}, {29, 4}, {30, 5}, {69, 5}, {70, 6}};
  for (const auto& [level, colours] : colourSteps) EXPECT_EQ(ComputeLevelParams(level).countOfColors, colours) << level;
  const int bonusSteps[][2] = {{3, 0}, {4, 1}, {7, 1}, {8, 2}, {12, 2}, {13, 3}, {18, 3}, {19, 4}};
  for (const auto& [level, kinds] : bonusSteps) EXPECT_EQ(ComputeLevelParams(level).countOfBonuses, kinds) << level;
  EXPECT_EQ(ComputeLevelParams(7).countOfRings, 0);
  EXPECT_EQ(ComputeLevelParams(8).countOfRings, 1);
  EXPECT_EQ(ComputeLevelParams(3).bonusChance, 0.f);
  EXPECT_GT(ComputeLevelParams(4).bonusChance, 0.f);
  EXPECT_LT(ComputeLevelParams(201).bonusChance, 0.f);  // negative beyond 200: never a bonus object
}

// The curve grows at every level a person could reach; past its ceiling a
// level is built with the ceiling's parameters (level 2147483647 would ask for
// 90,046 jewels and 141 million rings).
TEST(DifficultyCurve, LevelsPastTheCeilingAreBuiltLikeIt) {
  const LevelParams top = ComputeLevelParams(kLevelCeiling);
  EXPECT_EQ(ComputeLevelParams(kLevelCeiling + 1), top);
  EXPECT_EQ(ComputeLevelParams(2147483647), top);
  const LevelParams far = ComputeLevelParams(100000);
  EXPECT_LT(far.countOfBalls, top.countOfBalls);
  EXPECT_LT(far.countOfRings, top.countOfRings);
  EXPECT_LT(far.speed, top.speed);
}

using ControllerLevels = test::LevelFixture;

TEST_F(ControllerLevels, BuildsTheStoredLevel) {
  Load(9);
  EXPECT_EQ(control->countOfBalls, 78);
  EXPECT_EQ(control->countOfColors, 4);
  EXPECT_EQ(control->countOfBonuses, 2);
  EXPECT_EQ(control->countOfRings, 1);
  EXPECT_EQ(Chain().size(), 78u);
  EXPECT_EQ(spawn->colorCount, 4);
  EXPECT_FALSE(control->isGame);
  ExpectInvariants();
}

// The stored level is read through one accessor: zero and negative values
// build level 1 rather than a level from a garbage number.
TEST_F(ControllerLevels, StoredLevelBelowOneBuildsLevelOne) {
  Load(-5);
  EXPECT_EQ(control->countOfBalls, 35);
  EXPECT_EQ(control->countOfColors, 2);
  EXPECT_EQ(control->speed, 0.f);
}

// A hand-edited save at the largest level builds a playable level and keeps its number.
TEST_F(ControllerLevels, TheLargestStoredLevelBuildsTheCeilingsLevel) {
  Load(2147483647);
  const LevelParams top = ComputeLevelParams(kLevelCeiling);
  EXPECT_EQ(control->countOfBalls, top.countOfBalls);
  EXPECT_EQ(control->countOfRings, top.countOfRings);
  EXPECT_EQ(Chain().size(), static_cast<size_t>(top.countOfBalls));
  EXPECT_EQ(world.System<Prefs>().GetInt("Level"), 2147483647);
  ExpectInvariants();
}

TEST_F(ControllerLevels, TestModeBuildsTwentyJewelsAgainstFifty) {
  Load(40, 0, /*testMode=*/true);
  EXPECT_EQ(control->countOfBalls, 50);
  EXPECT_EQ(Chain().size(), 20u);
  EXPECT_EQ(spawn->colorCount, 2);
  EXPECT_TRUE(spawn->rings.empty());
}

}  // namespace
}  // namespace gs
