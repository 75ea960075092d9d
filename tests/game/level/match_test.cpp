// Runs and the removals they trigger, on hand-made chains: a thrown jewel
// joins where it struck, the run found goes with everything below it, and the
// chain's invariants hold afterwards. Which run a chain holds is the run
// search's own table (chain_rules_test.cpp); here, what the controller does
// with it.
#include <gtest/gtest.h>

#include "game/level/physics_calls.h"
#include "platform/anim/particle_system.h"
#include "platform/physics/rigidbody.h"
#include "support/level_fixture.h"

namespace gs {
namespace {

struct MatchCase {
  const char* name;
  std::vector<int> chain;
  int struck;  // index the thrown jewel strikes
  int colour;  // its colour
  std::vector<int> after;
  const char* removal;  // the removal log line, or nullptr for no run
};

class RunSearch : public test::LevelFixture, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(RunSearch, RemovesTheRunAndDropsTheHead) {
  const MatchCase c = GetParam();
  Load(1);
  MakeChain(c.chain);
  spawn->AddJewelToList(std::to_string(c.struck), Thrown(c.colour));
  EXPECT_EQ(Colours(), c.after);
  if (c.removal) {
    EXPECT_TRUE(LogHas(c.removal)) << c.removal;
    EXPECT_EQ(control->comboCounter, 1);
  } else {
    EXPECT_FALSE(LogHas("Удаляем элементы с 0 до 2"));
    EXPECT_EQ(control->comboCounter, 0);
  }
  ExpectInvariants();
}

INSTANTIATE_TEST_SUITE_P(Chains, RunSearch,
                         ::testing::Values(
                             // 2 1 1 0 + a 1 at index 3 -> 2 1 1 1 0: the run [1, 3] goes, the 0 falls.
                             MatchCase{"ThreeOfOneInTheMiddle", {2, 1, 1, 0}, 3, 1, {2}, "Удаляем элементы с 1 до 3"},
                             MatchCase{"TwoNeighboursAndAnotherColour", {0, 0, 1}, 2, 1, {0, 0, 1, 1}, nullptr},
                             MatchCase{"NewJewelAtTheTop", {1, 1, 0, 0}, 0, 1, {}, "Удаляем элементы с 0 до 2"},
                             MatchCase{"RunAtTheBottom", {0, 1, 1}, 2, 1, {0}, "Удаляем элементы с 1 до 3"}),
                         [](const auto& info) { return std::string(info.param.name); });

using Removal = test::LevelFixture;

// A removed jewel stays a second with its colour model off and its burst on
// in its own colour, more particles for a longer run; the head falls for 2 s.
TEST_F(Removal, BurstsThenFallingHead) {
  Load(1);
  for (const auto& [runLength, particles] : {std::pair{3, 1}, std::pair{8, 6}}) {
    std::vector<int> colours(static_cast<size_t>(runLength - 1), 1);
    colours.insert(colours.begin(), 0);
    colours.push_back(0);
    colours.push_back(0);  // the head: 1 + run + 2 below
    MakeChain(colours);
    std::vector<ObjectRef> run;
    for (int i = 1; i < runLength; ++i) run.push_back(Chain()[static_cast<size_t>(i)].ball);
    ObjectRef head = Chain().back().ball;
    GameObject* top = Chain()[0].ball.get();
    spawn->AddJewelToList(std::to_string(runLength), Thrown(1));
    ASSERT_EQ(Colours(), (std::vector<int>{0})) << runLength;
    for (const ObjectRef& r : run) {
      ASSERT_TRUE(r);
      EXPECT_FALSE(ColliderEnabled(*r));
      EXPECT_FALSE(r->GetChild(1)->ActiveSelf());
      GameObject* burst = r->GetChild(r->ChildCount() - 1);
      EXPECT_TRUE(burst->ActiveSelf());
      const auto* ps = burst->GetComponent<ParticleSystem>();
      EXPECT_EQ(ps->bursts.at(0).count, particles);
      EXPECT_EQ(ps->startColor, spawn->GetColor(1));
    }
    ASSERT_TRUE(head);
    EXPECT_FALSE(ColliderEnabled(*head));
    ASSERT_NE(head->GetComponent<Rigidbody>(), nullptr);
    EXPECT_FALSE(head->GetComponent<Rigidbody>()->isKinematic);
    // The reference height is now that of the lowest jewel left.
    EXPECT_FLOAT_EQ(control->lastBallY, top->Position().y);
    EXPECT_EQ(spawn->ballCount, 1);
    world.StepFrames(59);
    EXPECT_TRUE(run.front());
    world.StepFrames(2);
    EXPECT_FALSE(run.front());
    EXPECT_TRUE(head);
    world.StepFrames(60);
    EXPECT_FALSE(head);
    ExpectInvariants();
  }
}

TEST_F(Removal, LineRemovalLogsAndRejectsStretchesOutsideTheChain) {
  Load(1);
  MakeChain({0, 1, 0, 1, 0});
  control->DeleteLineOfBalls(1, 2);
  EXPECT_TRUE(LogHas("В списке имеется 5 элементов"));
  EXPECT_TRUE(LogHas("Удаляем элементы с 1 до 2"));
  EXPECT_EQ(Colours(), (std::vector<int>{0}));
  ExpectInvariants();
  control->DeleteLineOfBalls(0, 3);  // past the end: nothing
  control->DeleteLineOfBalls(-1, 0);
  EXPECT_EQ(Colours(), (std::vector<int>{0}));
  control->DeleteLineOfBalls(0, 0);
  EXPECT_TRUE(Chain().empty());
  EXPECT_TRUE(LogHas("Финиш"));
  EXPECT_EQ(spawn->colorStatistics, (std::vector<int>{0, 0}));
}

// Four runs in a row make a fireball due and start the count again; a throw
// that removes nothing ends the combo.
TEST_F(Removal, ComboCountsRunsInARow) {
  Load(1);
  const std::vector<int> withRun = {1, 0, 0, 0, 1};
  for (int run = 1; run <= 5; ++run) {
    MakeChain(withRun);
    control->CheckMatchingOfNewBall(2);
    EXPECT_EQ(control->comboCounter, run == 4 ? 0 : run % 4) << run;
    EXPECT_EQ(control->isSpawnFireball, run >= 4) << run;
    EXPECT_EQ(control->countOfFireball, 1);
  }
  MakeChain({0, 1, 0});
  control->CheckMatchingOfNewBall(1);
  EXPECT_EQ(control->comboCounter, 0);
}

// A run of six or more may bring a bonus object 0.3 s later, 4 times in 10,
// from level 6 on.
struct BonusCase {
  int level, atLeast, atMost;  // bonus objects in 100 runs of six
};

class LongRuns : public test::LevelFixture, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(LongRuns, BringABonusFromLevelSix) {
  const BonusCase c = GetParam();
  Load(c.level);
  int bonuses = 0;
  for (int trial = 0; trial < 100; ++trial) {
    MakeChain({1, 0, 0, 0, 0, 0, 0, 1});
    control->CheckMatchingOfNewBall(3);
    world.StepFrames(17);
    EXPECT_EQ(Chain().size(), 1u);
    world.StepFrames(2);
    if (Chain().size() == 2u) {
      ++bonuses;
      EXPECT_EQ(Chain().back().activeNum, -1);
      EXPECT_EQ(Chain().back().ball->name, "1");
    }
  }
  EXPECT_GE(bonuses, c.atLeast);
  EXPECT_LE(bonuses, c.atMost);
}

INSTANTIATE_TEST_SUITE_P(Levels, LongRuns, ::testing::Values(BonusCase{5, 0, 0}, BonusCase{6, 20, 60}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// A long run that empties the chain starts the chest phase at once; the bonus
// it may bring 0.3 s later would stand alone in the empty helix, out of reach,
// and is not added. (30 runs of six: the bonus falls due 4 times in 10.)
TEST_F(Removal, ALongRunThatEmptiesTheChainBringsNoBonus) {
  Load(6);
  control->StartLevel();
  for (int trial = 0; trial < 30; ++trial) {
    MakeChain({0, 0, 0, 0, 0, 0});
    control->CheckMatchingOfNewBall(0);
    ASSERT_TRUE(Chain().empty());
    ASSERT_TRUE(spawn->chest);
    world.StepFrames(20);
    EXPECT_TRUE(Chain().empty()) << "trial " << trial;
  }
}

}  // namespace
}  // namespace gs
