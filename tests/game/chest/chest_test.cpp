// The end of a level: the chest phase, the three knocks, the coin, the finish
// (once), the skip, and the chest hiding; the flying key; rings dropping.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/actors/destroyer_script.h"
#include "game/actors/thrown_jewel_script.h"
#include "game/bonuses/bonus_fixture.h"
#include "game/level/physics_calls.h"
#include "game/level/play_stats.h"
#include "game/tween/lerp_functions.h"
#include "platform/anim/particle_system.h"
#include "platform/services/haptics.h"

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
  const float rad = 20.f * 0.0174533f;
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

struct KeyCase {
  const char* name;
  int insertionsBefore;
  int chainLength;
  bool alreadySpawned;
  bool draws;
};

class FlyingKeyTest : public test::BonusFixture, public ::testing::WithParamInterface<KeyCase> {};

// The chance is drawn only once every other condition holds: the fifth
// insertion or later, 21 entries or more, no key yet this level.
TEST_P(FlyingKeyTest, DrawsOnlyWhenEveryConditionHolds) {
  const KeyCase& c = GetParam();
  LoadBonusLevel();
  MakeChain(Alternating(c.chainLength));
  spawn->countOfThrowing = c.insertionsBefore;
  spawn->isKeySpawned = c.alreadySpawned;
  Random copy = world.GameRandom();
  spawn->FlyingKeyTest();
  EXPECT_EQ(spawn->countOfThrowing, c.insertionsBefore + 1);
  EXPECT_EQ(copy.NextU32() != world.GameRandom().NextU32(), c.draws);
  if (!c.draws) {
    EXPECT_FALSE(spawn->key);
  }
}

INSTANTIATE_TEST_SUITE_P(Conditions, FlyingKeyTest,
                         ::testing::Values(KeyCase{"FourthInsertion", 3, 30, false, false},
                                           KeyCase{"TwentyEntries", 4, 20, false, false},
                                           KeyCase{"AlreadySpawned", 10, 30, true, false},
                                           KeyCase{"FifthInsertionOf21", 4, 21, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

using FlyingKey = test::BonusFixture;

// Tried again and again, a key appears (one in ten) beside object 16 of a
// 30-entry chain, and never a second one.
TEST_F(FlyingKey, AtMostOneKeyBesideTheFourteenthFromTheEnd) {
  LoadBonusLevel();
  MakeChain(Alternating(30));
  spawn->countOfThrowing = 4;
  int tries = 0;
  while (!spawn->key && tries < 500) {
    spawn->FlyingKeyTest();
    ++tries;
  }
  ASSERT_TRUE(spawn->key);
  const ObjectRef first = spawn->key;
  for (int i = 0; i < 200; ++i) spawn->FlyingKeyTest();
  EXPECT_EQ(spawn->key, first);
  const glm::vec3 p = Chain()[16].ball->LocalPosition();
  EXPECT_LT(glm::length(first->LocalPosition() - glm::vec3(p.x * 1.3f, p.y - 1.2f, p.z * 1.3f)), kEps);
  EXPECT_EQ(first->Parent(), spawn->parentTransform.get());
  EXPECT_LT(glm::length(first->LocalScale() - glm::vec3(0.7f)), kEps);
}

// A throw that passes through the key collects it (one coin) and flies on;
// the key spins away and is gone 1.1 s later, and the counter shows the coin.
TEST_F(FlyingKey, AThrowThroughTheKeyCollectsItOnce) {
  LoadBonusLevel();
  world.System<Prefs>().SetInt("Money", 4);
  GameObject* key = world.Instantiate(*spawn->flyingKeyPrefab);
  key->SetPosition(glm::vec3(5.f, 5.f, 0.f));
  key->SetLocalScale(glm::vec3(0.7f));
  spawn->key = key;
  ObjectRef keyRef = key;
  GameObject* ball = Thrown(0);
  ball->SetPosition(glm::vec3(5.f, 3.f, 0.f));
  world.Step();
  auto* script = ball->GetComponent<ThrownJewelScript>();
  script->StartCoroutine(LerpFunctions::Throw(ball, glm::vec3(5.f, 8.f, 0.f), 0.5f));
  int frames = 0;
  while (Money() == 4 && frames < 60) {
    world.Step();
    ++frames;
  }
  ASSERT_EQ(Money(), 5) << "the throw met the key";
  EXPECT_FALSE(script->isTriggered) << "the throw is still live for the chain";
  EXPECT_FALSE(ColliderEnabled(*key));
  StepSeconds(1.f);
  ASSERT_TRUE(keyRef);
  EXPECT_LT(keyRef->LocalScale().x, 0.01f) << "it has spun away";
  StepSeconds(0.15f);
  EXPECT_FALSE(keyRef);
  EXPECT_EQ(Money(), 5) << "one coin for one key";
}

using Rings = test::BonusFixture;

// A ring still dropping when another run above it goes starts its drop again
// from where it has got to.
TEST_F(Rings, ADroppingRingDropsAgainFromWhereItIs) {
  LoadBonusLevel();
  MakeChain(Alternating(60));
  world.Step();
  GameObject* ring = world.Instantiate(*spawn->ringPrefab, spawn->parentTransform.get());
  ring->SetLocalPosition(glm::vec3(0.f, Chain()[40].ball->LocalPosition().y, 0.f));
  spawn->rings = {ring};
  spawn->CheckRings(Chain()[30].ball->LocalPosition().y);
  StepSeconds(0.5f);
  const float midway = ring->LocalPosition().y;
  spawn->CheckRings(Chain()[10].ball->LocalPosition().y);
  StepSeconds(1.f);
  EXPECT_NEAR(ring->LocalPosition().y, midway - 10.f, kEps);
  EXPECT_FALSE(ring->ActiveSelf());
}

struct RingCase {
  const char* name;
  float offset;  // ring height minus the removed run's top
  bool drops;
};

class RingDrop : public test::BonusFixture, public ::testing::WithParamInterface<RingCase> {};

// A removed run drops the rings that stand lower than its top: they sink 10
// while swelling fourfold, and are switched off 1.1 s later.
TEST_P(RingDrop, RingsBelowARemovedRunDrop) {
  LoadBonusLevel();
  MakeChain(Alternating(60));
  world.Step();
  const float top = Chain()[20].ball->LocalPosition().y;
  GameObject* ring = world.Instantiate(*spawn->ringPrefab, spawn->parentTransform.get());
  ring->SetLocalPosition(glm::vec3(0.f, top + GetParam().offset, 0.f));
  spawn->rings = {ring};
  const glm::vec3 start = ring->LocalPosition();
  world.Step();
  control->DeleteLineOfBalls(20, 22);
  EXPECT_EQ(ColliderEnabled(*ring), !GetParam().drops);
  StepSeconds(1.f);
  if (GetParam().drops) {
    EXPECT_LT(glm::length(ring->LocalPosition() - (start - glm::vec3(0.f, 10.f, 0.f))), kEps);
    EXPECT_NEAR(ring->LocalScale().x, 4.f, 0.02f);
  } else {
    EXPECT_LT(glm::length(ring->LocalPosition() - start), kEps);
  }
  StepSeconds(0.15f);
  EXPECT_EQ(ring->ActiveSelf(), !GetParam().drops);
}

INSTANTIATE_TEST_SUITE_P(Heights, RingDrop,
                         ::testing::Values(RingCase{"Below", -0.5f, true}, RingCase{"Level", 0.f, false},
                                           RingCase{"Above", 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gs
