// The ball supply: colours weighted by the chain, the special balls.
#include <gtest/gtest.h>

#include "support/level_fixture.h"

namespace gs {
namespace {

// One draw handed to PickColour. `stats` counts the jewels of each colour, `r` is the random
// number, tested from 0 up to and including 1, and `previous` is the colour that comes again when
// no share covers `r`.
struct PickCase {
  const char* name;
  std::vector<int> stats;
  size_t n;  // chain length, bonus objects included
  float r;
  int previous;
  int expected;
};

class ColourPick : public ::testing::TestWithParam<PickCase> {};

// The shares are added up colour by colour and the first running total above `r` wins. With {6, 3}
// in 10, r = 0.6 is not below 0.6, so colour 0 is passed over and colour 1 comes. The comparison
// is strict, so with one colour left and r = 1 the total of 1 does not cover it and the previous
// colour stays, even though its count is 0.
TEST_P(ColourPick, FollowsTheChainsShares) {
  const PickCase c = GetParam();
  EXPECT_EQ(SpawnScript::PickColour(c.stats, static_cast<int>(c.stats.size()), c.n, c.r, c.previous), c.expected);
}

// 6 of colour 0, 3 of colour 1 and a bonus object in 10: shares 0.6 and 0.9.
INSTANTIATE_TEST_SUITE_P(Shares, ColourPick,
                         ::testing::Values(PickCase{"BelowTheFirstShare", {6, 3}, 10, 0.f, 1, 0},
                                           PickCase{"JustBelow06", {6, 3}, 10, 0.5999f, 1, 0},
                                           PickCase{"At06", {6, 3}, 10, 0.6f, 0, 1},
                                           PickCase{"JustBelow09", {6, 3}, 10, 0.8999f, 0, 1},
                                           // In float arithmetic 0.6 + 0.3 lands a hair above 0.9f, so the repeat
                                           // starts just above it.
                                           PickCase{"BonusShareRepeats", {6, 3}, 10, 0.9001f, 0, 0},
                                           PickCase{"BonusShareRepeatsOther", {6, 3}, 10, 0.95f, 1, 1},
                                           PickCase{"OneColourLeft", {0, 0, 7}, 7, 0.3f, 0, 2},
                                           PickCase{"OneColourLeftRIsOne", {0, 0, 7}, 7, 1.f, 1, 1},
                                           PickCase{"GoneColourNeverDrawnFresh", {0, 5}, 5, 0.f, 0, 1},
                                           PickCase{"EmptyChainKeepsThePrevious", {0, 0}, 0, 0.2f, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

using Supply = test::LevelFixture;

TEST_F(Supply, RandomBallIsColouredAndLeavesTheCountsAlone) {
  Load(1);
  // Three of colour 0 and one of colour 1 make the expected share of colour 0 3 / 4, the 0.75
  // checked at the end.
  MakeChain({0, 0, 0, 1});
  const std::vector<int> before = spawn->colorStatistics;
  int zeros = 0;
  for (int i = 0; i < 400; ++i) {
    GameObject* ball = spawn->GetRandomBall();
    const int c = spawn->randomNumber;
    zeros += c == 0;
    EXPECT_EQ(ball->tag, "ThrownBall");
    EXPECT_EQ(ball->Parent(), nullptr);
    EXPECT_TRUE(ball->GetChild(c)->ActiveSelf());
    // `1 - c` names the other colour, which works only because the chain holds just colours 0 and
    // 1.
    EXPECT_FALSE(ball->GetChild(1 - c)->ActiveSelf());
    EXPECT_TRUE(ball->GetChild(c)->GetComponent<Animator>()->IsPlaying("Walk"));
    EXPECT_EQ(ball->GetComponent<ThrownJewelScript>()->myColor, spawn->GetColor(c));
    EXPECT_EQ(ball->GetChild(c)->GetChild(0)->GetComponent<MeshRenderer>()->EffectiveColor(), spawn->GetColor(c));
    EXPECT_EQ(ball->LocalScale(), glm::vec3(1.f));
    // Each ball goes before the next is made, so 400 of them do not pile up in the world.
    world.Destroy(ball);
  }
  EXPECT_EQ(spawn->colorStatistics, before);
  // Over 400 draws the standard deviation of the share is about 0.022, so 0.08 leaves room for
  // chance but still tells 0.75 from an even split.
  EXPECT_NEAR(zeros / 400.f, 0.75f, 0.08f);
}

// With an empty chain there are no weights: no draw is made and the previous
// colour comes again.
TEST_F(Supply, EmptyChainRepeatsThePreviousColourWithoutADraw) {
  Load(1);
  MakeChain({});
  spawn->randomNumber = 1;
  // The copy has the same state as the game's generator. If both give the same next number after
  // the call, GetRandomBall has drawn nothing.
  Random copy = world.GameRandom();
  GameObject* ball = spawn->GetRandomBall();
  EXPECT_EQ(spawn->randomNumber, 1);
  EXPECT_TRUE(ball->GetChild(1)->ActiveSelf());
  EXPECT_EQ(world.GameRandom().NextU32(), copy.NextU32());
}

TEST_F(Supply, SpecialBallsAndPickups) {
  Load(1);
  GameObject* fire = spawn->GetFireball();
  EXPECT_EQ(fire->tag, "Fireball");
  EXPECT_EQ(fire->GetComponent<ThrownJewelScript>()->myColor, glm::vec4(0.f, 0.f, 0.f, 1.f));
  GameObject* glass = spawn->GetTransparentPrefab();
  EXPECT_EQ(glass->tag, "Transparent");
  // A single value fills all four components, so this is opaque white, against the fireball's
  // opaque black.
  EXPECT_EQ(glass->GetComponent<ThrownJewelScript>()->myColor, glm::vec4(1.f));
  EXPECT_EQ(spawn->GetLaserObject()->tag, "Laser");
  EXPECT_EQ(spawn->GetPauseObject()->tag, "PauseBall");
  EXPECT_EQ(spawn->GetPointerPrefab()->tag, "Pointer");
}

}  // namespace
}  // namespace gs
