// The end of a won level: the chest phase, the three knocks, the coin, the
// finish (once), the skip, and the chest hiding.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/actors/destroyer_script.h"
#include "game/level/play_stats.h"
#include "game/rules/angles.h"
#include "platform/anim/particle_system.h"
#include "platform/services/haptics.h"
#include "support/bonus_fixture.h"

namespace gs {
namespace {

constexpr float kEps = 1e-3f;

class ChestTest : public test::BonusFixture {
 protected:
  // A running level whose chain has just emptied.
  void ToChestPhase(int level = 10) {
    LoadBonusLevel(level);
    MakeChain(Alternating(20));
    control->StartLevel();
    world.Step();
    levelSpeed = control->speed;
    turnSpeed = control->rotationColumnAnimator->speed;
    control->DeleteLineOfBalls(0, 19);
    ASSERT_TRUE(spawn->chest);
  }
  GameObject& Chest() { return *spawn->chest; }
  float DoorAngle() { return spawn->chestDoor->LocalEulerAngles().z; }
  float levelSpeed = 0.f;
  float turnSpeed = 0.f;
};

struct PhaseCase {
  const char* name;
  int level;
};

class ChestPhase : public ChestTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(ChestPhase, AnEmptiedChainPlacesTheChestAndSpeedsUp) {
  ToChestPhase(GetParam().level);
  EXPECT_TRUE(LogHas("Финиш"));
  EXPECT_TRUE(control->isGame) << "the player goes on throwing, at the chest";
  EXPECT_FLOAT_EQ(control->speed, levelSpeed * 4.f);
  if (GetParam().level == 1) {
    EXPECT_EQ(control->speed, 0.f) << "only the catch-up climb moves the camera";
  }
  EXPECT_FLOAT_EQ(control->rotationColumnAnimator->speed, turnSpeed * 1.5f);
  EXPECT_EQ(Chest().Parent(), spawn->parentTransform.get());
  const float rad = 20.f * kDegToRad;  // slot 1 stands 20 degrees round
  const glm::vec3 expected(0.7f * std::cos(rad), spawn->realColumnHeight - 3.f, 0.7f * std::sin(rad));
  EXPECT_LT(glm::length(Chest().LocalPosition() - expected), kEps);
  EXPECT_NEAR(std::fabs(glm::dot(Chest().LocalRotation(), EulerToQuat(glm::vec3(0.f, 340.f, 270.f)))), 1.f, 1e-5f);
  EXPECT_TRUE(spawn->chestAnimator->IsPlaying("ChestAnimation"));
  EXPECT_FALSE(spawn->chestDestroyer);
  StepSeconds(0.95f);
  EXPECT_FALSE(spawn->chestDestroyer);
  StepSeconds(0.1f);
  EXPECT_TRUE(spawn->chestDestroyer);

  // The phase starts once: a further empty-chain refresh places no second chest.
  const ObjectRef chest = spawn->chest;
  const float speed = control->speed;
  control->LaserDestroyBall(0);
  control->FinishChest();
  EXPECT_EQ(spawn->chest, chest);
  EXPECT_FLOAT_EQ(control->speed, speed);
}

INSTANTIATE_TEST_SUITE_P(Levels, ChestPhase, ::testing::Values(PhaseCase{"Level1", 1}, PhaseCase{"Level10", 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChestTest, ThreeKnocksOpenTheDoorStepByStepAndOpenTheChestOnce) {
  ToChestPhase();
  world.System<Prefs>().SetInt("Vibrate", 1);
  world.System<Haptics>().ClearRecorded();
  const float angles[] = {12.f, 30.f, 60.f};
  for (int knock = 1; knock <= 3; ++knock) {
    spawn->OpenChest();
    EXPECT_EQ(spawn->openChestCounter, knock);
    EXPECT_TRUE(spawn->chestAnimator->IsPlaying("ChestScaleAnimation"));
    EXPECT_TRUE(spawn->coins->IsPlaying());
    EXPECT_EQ(Money(), knock == 3 ? 1 : 0) << "the coin comes with the third knock, before any screen";
    EXPECT_EQ(control->isGame, knock < 3);
    StepSeconds(0.4f);
    EXPECT_NEAR(DoorAngle(), angles[knock - 1], 0.1f) << "knock " << knock;
  }
  std::vector<HapticKind> kinds;
  for (const HapticEvent& e : world.System<Haptics>().Recorded()) kinds.push_back(e.kind);
  EXPECT_EQ(kinds, (std::vector<HapticKind>{HapticKind::Light, HapticKind::Light, HapticKind::Medium}));
  EXPECT_TRUE(control->thrownBallsList.empty()) << "the queue is emptied when the chest opens";

  // The key shows 1 s after the third knock.
  GameObject& inner = *Chest().GetChild(2);
  StepSeconds(0.5f);
  EXPECT_FALSE(inner.GetComponent<Animator>()->IsPlaying("KeyAnimation"));
  StepSeconds(0.15f);
  EXPECT_TRUE(inner.GetComponent<Animator>()->IsPlaying("KeyAnimation"));

  spawn->OpenChest();
  EXPECT_EQ(spawn->openChestCounter, 4);
  EXPECT_EQ(Money(), 1) << "later knocks open nothing more";
  EXPECT_NEAR(DoorAngle(), 60.f, 0.1f);
}

struct CoinCase {
  const char* name;
  int knocks;
  int money;
};

class ChestCoin : public ChestTest, public ::testing::WithParamInterface<CoinCase> {};

// The chest gives its coin only when opened; a chest that hides unopened ends
// the level as finished without it.
TEST_P(ChestCoin, OnlyAnOpenedChestGivesACoin) {
  ToChestPhase();
  for (int i = 0; i < GetParam().knocks; ++i) spawn->OpenChest();
  StepSeconds(1.5f);
  spawn->HideChest();
  EXPECT_EQ(spawn->openChestCounter, -1);
  EXPECT_FALSE(control->isGame);
  StepSeconds(3.f);
  EXPECT_EQ(Money(), GetParam().money);
  EXPECT_EQ(CompleteEvents(), 1);
  EXPECT_TRUE(world.System<PlayStats>().finished);
  EXPECT_LT(glm::length(Chest().LocalScale()), kEps) << "the chest shrinks away";
}

INSTANTIATE_TEST_SUITE_P(Knocks, ChestCoin,
                         ::testing::Values(CoinCase{"Opened", 3, 1}, CoinCase{"TwoKnocks", 2, 0},
                                           CoinCase{"Untouched", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A hidden chest stays hidden: knocks that still reach it as it shrinks away
// (a beam still firing, a ball still in flight) neither swing its door nor
// open it for a coin.
TEST_P(ChestCoin, KnocksOnAHiddenChestDoNothing) {
  ToChestPhase();
  world.System<Prefs>().SetInt("Vibrate", 1);
  for (int i = 0; i < GetParam().knocks; ++i) spawn->OpenChest();
  StepSeconds(1.5f);
  spawn->HideChest();
  const float door = DoorAngle();
  world.System<Haptics>().ClearRecorded();
  for (int i = 0; i < 4; ++i) spawn->OpenChest();
  StepSeconds(1.5f);
  EXPECT_EQ(spawn->openChestCounter, -1);
  EXPECT_EQ(Money(), GetParam().money);
  EXPECT_NEAR(DoorAngle(), door, 0.1f);
  EXPECT_TRUE(world.System<Haptics>().Recorded().empty());
  EXPECT_EQ(CompleteEvents(), 1);
}

struct SkipCase {
  const char* name;
  float tapAfter;  // seconds after the chest opened
  bool skips;
};

class FinishSkip : public ChestTest, public ::testing::WithParamInterface<SkipCase> {};

// A tap in the first 0.5 s after opening is ignored; a later one brings the
// finish at once. The pending finish 3 s after opening then changes nothing.
TEST_P(FinishSkip, ATapSkipsOnlyAfterHalfASecond) {
  ToChestPhase();
  for (int i = 0; i < 3; ++i) spawn->OpenChest();
  StepSeconds(GetParam().tapAfter);
  control->TryToSkipFinish();
  EXPECT_EQ(CompleteEvents(), GetParam().skips ? 1 : 0);
  StepSeconds(2.9f - GetParam().tapAfter);
  EXPECT_EQ(CompleteEvents(), GetParam().skips ? 1 : 0);
  StepSeconds(0.2f);
  EXPECT_EQ(CompleteEvents(), 1) << "one completion event, whichever way the finish came";
  const auto& sent = world.System<Analytics>().Sent();
  EXPECT_EQ(sent.back().label, "10");
  spawn->HideChest();
  control->ShowFinishUI();
  EXPECT_EQ(CompleteEvents(), 1);
}

INSTANTIATE_TEST_SUITE_P(Taps, FinishSkip,
                         ::testing::Values(SkipCase{"At0_4s", 0.4f, false}, SkipCase{"At0_6s", 0.6f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A throw that reaches the destroyer in the chest's first second does not hide
// it; one after that does, and a second one does nothing more.
TEST_F(ChestTest, TheDestroyerHidesTheChestOnceItsFirstSecondIsOver) {
  ToChestPhase();
  GameObject* destroyer = world.Instantiate(*spawn->destroyerPrefab);
  auto* rule = destroyer->GetComponent<DestroyerScript>();
  auto throwIn = [&] {
    GameObject* ball = Thrown(0);
    rule->OnTriggerEnter(*ball);
  };
  StepSeconds(0.9f);
  throwIn();
  EXPECT_EQ(spawn->openChestCounter, 0);
  EXPECT_EQ(CompleteEvents(), 0);
  StepSeconds(0.2f);
  throwIn();
  EXPECT_EQ(spawn->openChestCounter, -1);
  EXPECT_EQ(CompleteEvents(), 1);
  throwIn();
  EXPECT_EQ(CompleteEvents(), 1);
}

}  // namespace
}  // namespace gs
