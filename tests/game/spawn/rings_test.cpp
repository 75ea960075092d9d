// Rings dropping under a removal, and the flying key: when it may appear,
// where, and a throw through it collecting it once.
#include <gtest/gtest.h>

#include <string>

#include "game/actors/thrown_jewel_script.h"
#include "game/level/physics_calls.h"
#include "game/tween/lerp_functions.h"
#include "support/bonus_fixture.h"

namespace gs {
namespace {

constexpr float kEps = 1e-3f;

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
