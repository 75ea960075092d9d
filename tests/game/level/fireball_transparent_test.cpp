// The fireball's and the transparent ball's stretches, the transparent pickup,
// the order in which due special balls reach the launcher, and the impact
// effect's showing.
#include <gtest/gtest.h>

#include <string>

#include "game/actors/thrown_jewel_script.h"
#include "game/level/physics_calls.h"
#include "game/level/play_stats.h"
#include "game/tween/lerp_functions.h"
#include "platform/anim/particle_system.h"
#include "support/bonus_fixture.h"

namespace gs {
namespace {

struct StretchCase {
  const char* name;
  bool fireball;
  int chainLength;
  int struck;
  int removedStart;  // -1: nothing removed
  int removedFinish;
  int left;  // entries left in the chain afterwards
};

// Which stretch each strike takes is the rules' own table (chain_rules_test.cpp);
// here, the controller's removal of it: the lines it logs, what stays, the end
// of the combo and the chest phase of an emptied chain.
class StretchTest : public test::BonusFixture, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(StretchTest, RemovesTheStretchAndDropsWhatLiesBelow) {
  const StretchCase& c = GetParam();
  LoadBonusLevel();
  MakeChain(Alternating(c.chainLength));
  world.Step();
  std::vector<ObjectRef> kept;
  for (int i = 0; i < c.left; ++i) kept.push_back(Chain()[static_cast<size_t>(i)].ball);
  control->comboCounter = 3;

  const std::string s = std::to_string(c.struck);
  if (c.fireball) {
    control->CheckMatchFireball(s);
  } else {
    control->CheckMatchTransparentBall(s);
  }

  const std::string who = c.fireball ? "Фаербол" : "Прозрачный";
  EXPECT_TRUE(LogHas(who + " попал в " + s));
  if (c.removedStart >= 0) {
    const std::string range = std::to_string(c.removedStart) + " до " + std::to_string(c.removedFinish);
    EXPECT_TRUE(LogHas("Удаляем элементы с " + range));
    // The fireball's top entry goes as a line of one, without a stretch line.
    if (!(c.fireball && c.struck == 0)) {
      EXPECT_TRUE(LogHas(who + " удаляет шары с " + range));
    }
  } else {
    EXPECT_EQ(world.GetLog().Count("В списке имеется " + std::to_string(c.chainLength) + " элементов"), 0u);
  }
  ASSERT_EQ(Chain().size(), static_cast<size_t>(c.left));
  for (int i = 0; i < c.left; ++i) EXPECT_EQ(Chain()[static_cast<size_t>(i)].ball, kept[static_cast<size_t>(i)]);
  EXPECT_EQ(control->comboCounter, 0) << "every strike ends the combo";
  EXPECT_EQ(static_cast<bool>(spawn->chest), c.left == 0) << "an emptied chain starts the chest phase";
  ExpectInvariants();
}

INSTANTIATE_TEST_SUITE_P(Cases, StretchTest,
                         ::testing::Values(StretchCase{"FireballIndex10Of30", true, 30, 10, 3, 10, 3},
                                           StretchCase{"FireballIndex3Of30", true, 30, 3, 0, 7, 0},
                                           StretchCase{"FireballIndex0Of30", true, 30, 0, 0, 0, 0},
                                           StretchCase{"FireballIndexPastTheEnd", true, 10, 12, -1, -1, 10},
                                           StretchCase{"TransparentIndex1Of2", false, 2, 1, -1, -1, 2},
                                           StretchCase{"TransparentIndex6Of20", false, 20, 6, 3, 6, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pickup taken along by a stretch stays in sight for its last second under
// its old chain number. A throw that rises through it in that second must
// pass: no bonus, no bomb, and no chain entry lost.
struct LeavingPickupCase {
  const char* name;
  int kind;  // bonus template index
};

class LeavingPickup : public test::BonusFixture, public ::testing::WithParamInterface<LeavingPickupCase> {};

TEST_P(LeavingPickup, ThrowPassesThroughIt) {
  LoadBonusLevel();
  std::vector<int> colours = Alternating(20);
  colours[5] = -1;
  MakeChain(colours, GetParam().kind);
  control->isGame = true;
  const float speed = control->speed;
  world.Step();
  ObjectRef pickup = Chain()[5].ball;
  control->CheckMatchTransparentBall("6");  // takes [3, 6], the pickup with it
  ASSERT_EQ(Chain().size(), 3u);
  ASSERT_TRUE(pickup);
  EXPECT_FALSE(ColliderEnabled(*pickup));

  GameObject* ball = Thrown(0);
  ObjectRef ballRef(ball);
  const glm::vec3 at = pickup->Position();
  ball->SetPosition(at - glm::vec3(0.f, 0.6f, 0.f));
  ball->GetComponent<ThrownJewelScript>()->StartCoroutine(
      LerpFunctions::Throw(ball, at + glm::vec3(0.f, 0.6f, 0.f), 0.2f));
  StepSeconds(0.3f);

  EXPECT_EQ(Chain().size(), 3u);
  EXPECT_FALSE(control->laser);
  EXPECT_EQ(control->speed, speed);
  EXPECT_FALSE(control->isSpawnTransparentBall);
  EXPECT_FALSE(control->pointerObject->ActiveSelf());
  ASSERT_TRUE(ballRef) << "the ball flew on";
  EXPECT_FALSE(ball->GetComponent<ThrownJewelScript>()->isTriggered) << "the ball met nothing";
  StepSeconds(1.f);
  EXPECT_FALSE(pickup) << "gone when its second is up";
  ExpectInvariants();
}

INSTANTIATE_TEST_SUITE_P(Kinds, LeavingPickup,
                         ::testing::Values(LeavingPickupCase{"Laser", kLaserBonus},
                                           LeavingPickupCase{"Pause", kPauseBonus},
                                           LeavingPickupCase{"Transparent", kTransparentBonus},
                                           LeavingPickupCase{"Pointer", kPointerBonus},
                                           LeavingPickupCase{"Bomb", kBombBonus}),
                         [](const auto& info) { return std::string(info.param.name); });

using SpecialBalls = test::BonusFixture;

// A fireball strike does not take back a fireball or transparent balls already due.
TEST_F(SpecialBalls, StrikesLeaveDueBallsDue) {
  LoadBonusLevel();
  MakeChain(Alternating(30));
  control->isSpawnFireball = true;
  control->HitTransparent();
  control->CheckMatchFireball("10");
  EXPECT_TRUE(control->isSpawnFireball);
  EXPECT_TRUE(control->isSpawnTransparentBall);
  EXPECT_EQ(control->countOfTransparentBall, 2);
}

// A fireball due before transparent balls comes first; then the refill that
// clears the fireball brings a jewel; then the two transparent balls; then a
// jewel again. A second pickup before both are delivered sets the count back to 2.
TEST_F(SpecialBalls, FireballGoesBeforeTransparentBalls) {
  LoadBonusLevel();
  MakeChain(Alternating(60));
  control->StartLevel();
  control->isSpawnFireball = true;
  control->countOfFireball = 1;
  control->HitTransparent();
  EXPECT_TRUE(LogHas("Спавн прозрачного"));
  std::vector<std::string> delivered;
  for (int i = 0; i < 5; ++i) {
    control->ThrowJewel();
    delivered.push_back(control->thrownBallsList.back()->tag);
  }
  EXPECT_EQ(delivered,
            (std::vector<std::string>{"Fireball", "ThrownBall", "Transparent", "Transparent", "ThrownBall"}));
  EXPECT_FALSE(control->isSpawnTransparentBall);

  control->HitTransparent();
  control->ThrowJewel();
  control->HitTransparent();
  for (int i = 0; i < 2; ++i) {
    control->ThrowJewel();
    EXPECT_EQ(control->thrownBallsList.back()->tag, "Transparent");
  }
  control->ThrowJewel();
  EXPECT_EQ(control->thrownBallsList.back()->tag, "ThrownBall");
}

// Every showing schedules its own hide and none is withdrawn: the first
// strike's hide cuts a second showing 0.3 s later short.
TEST_F(SpecialBalls, FirstImpactHideCutsASecondShowingShort) {
  LoadBonusLevel();
  GameObject& fx = *control->impact;
  EXPECT_FALSE(fx.ActiveSelf());
  control->ShowImpact(glm::vec3(1.f, 2.f, 3.f));
  EXPECT_TRUE(fx.ActiveSelf());
  EXPECT_TRUE(fx.GetComponent<ParticleSystem>()->IsPlaying());
  StepSeconds(0.3f);
  control->ShowImpact(glm::vec3(0.f, 5.f, 0.f));
  EXPECT_EQ(fx.Position(), glm::vec3(0.f, 5.f, 0.f)) << "the second strike moves it at once";
  StepSeconds(0.15f);
  EXPECT_TRUE(fx.ActiveSelf());
  StepSeconds(0.1f);
  EXPECT_FALSE(fx.ActiveSelf()) << "hidden 0.5 s after the first strike, 0.25 s into the second showing";
  EXPECT_FALSE(fx.GetComponent<ParticleSystem>()->IsPlaying());
  control->ShowImpact(glm::vec3(0.f));
  StepSeconds(0.25f);
  EXPECT_FALSE(fx.ActiveSelf()) << "the second strike's hide falls due and finds nothing more to hide";
}

// A throw whose ready ball was destroyed while waiting launches nothing; the
// waiting ball moves up and the waiting spot is refilled.
TEST_F(SpecialBalls, ThrowOfADestroyedReadyBallLaunchesNothing) {
  LoadBonusLevel();
  MakeChain(Alternating(40));
  control->StartLevel();
  StepSeconds(0.7f);
  ObjectRef waiting = control->thrownBallsList[1];
  world.Destroy(control->thrownBallsList[0].get());
  world.Step();
  const int throwsBefore = world.System<PlayStats>().throws;
  control->ThrowJewel();
  EXPECT_EQ(world.System<PlayStats>().throws, throwsBefore);
  ASSERT_EQ(control->thrownBallsList.size(), 2u);
  EXPECT_EQ(control->thrownBallsList[0], waiting);
  ASSERT_TRUE(control->thrownBallsList[1]);
  StepSeconds(0.3f);
  EXPECT_LT(glm::length(waiting->LocalPosition() - control->firstBallPos), 1e-4f);
  EXPECT_LT(glm::length(control->thrownBallsList[1]->LocalPosition() - control->secondBallPos), 1e-4f);
  EXPECT_EQ(Chain().size(), 40u) << "nothing flew into the chain";
}

}  // namespace
}  // namespace gs
