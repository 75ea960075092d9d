// The laser: the beam's countdown and its effect on what it touches, the gun's
// setup and end, and the beam in the real scene rising where a throw rises.
#include "game/actors/laser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/actors/laser_script.h"
#include "game/level/physics_calls.h"
#include "platform/render/line_renderer.h"
#include "support/bonus_fixture.h"
#include "support/game_scene_fixture.h"

namespace gs {
namespace {

constexpr float kEps = 1e-4f;

struct NameCase {
  const char* text;
  bool ok;
  int value;
};

class BeamTargetName : public ::testing::TestWithParam<NameCase> {};

TEST_P(BeamTargetName, ReadsWholeNumbersOnly) {
  int n = -12345;
  EXPECT_EQ(ParseBeamTargetName(GetParam().text, n), GetParam().ok) << GetParam().text;
  if (GetParam().ok) {
    EXPECT_EQ(n, GetParam().value);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, BeamTargetName,
                         ::testing::Values(NameCase{"17", true, 17}, NameCase{" 17\t", true, 17},
                                           NameCase{"+5", true, 5}, NameCase{"-3", true, -3},
                                           NameCase{"2147483647", true, 2147483647},
                                           NameCase{"-2147483648", true, -2147483647 - 1},
                                           NameCase{"2147483648", false, 0}, NameCase{"12a", false, 0},
                                           NameCase{"- 3", false, 0}, NameCase{"", false, 0}, NameCase{"+", false, 0},
                                           NameCase{"Ring", false, 0}));

// StaleNumber: an object named like a chain index that no longer stands in the
// chain (a bonus object taken away with a run keeps its volume for a second).
enum class Target { Jewel, Chest, Ring, Column, StaleNumber };

struct BeamCase {
  const char* name;
  Target target;
};

class BeamTest : public test::BonusFixture, public ::testing::WithParamInterface<BeamCase> {
 protected:
  // A firing beam at `at`, under a rig of its own, and a gun whose glow it moves.
  Laser& Beam(glm::vec3 at) {
    gun = spawn->GetLaserObject();
    gun->SetPosition(glm::vec3(20.f, 0.f, 0.f));
    SetColliderEnabled(*gun, false);
    control->laser = gun;
    GameObject* rig = world.CreateObject("Rig");
    GameObject* beam = world.CreateObject("Beam", rig);
    beam->SetPosition(at);
    beam->AddComponent<LineRenderer>();
    return *beam->AddComponent<Laser>();
  }
  GameObject& Glow() { return *gun->GetComponent<LaserScript>()->lightOnBall; }
  ObjectRef gun;
};

// Under the target from the first frame: the glow sits on the hit point; the
// effect falls on the eleventh frame of contact and the countdown restarts.
TEST_P(BeamTest, EffectEveryElevenFramesOfContact) {
  const Target target = GetParam().target;
  LoadBonusLevel();
  MakeChain(Alternating(30));
  world.Step();
  ObjectRef hit;
  switch (target) {
    case Target::Jewel:
      hit = Chain()[17].ball;
      break;
    case Target::Chest:
      spawn->SpawnChest();
      hit = spawn->chest;
      break;
    case Target::Ring:
      hit = world.Instantiate(*spawn->ringPrefab);
      hit->SetPosition(glm::vec3(5.f, 4.f, 0.f));
      break;
    case Target::Column:
      hit = world.CreateObject("Column");
      hit->SetPosition(glm::vec3(5.f, 4.f, 0.f));
      AddCapsuleVolume(*hit, 0.3f, 2.f, /*trigger=*/false);
      break;
    case Target::StaleNumber:
      hit = world.CreateObject("5");
      hit->SetPosition(glm::vec3(5.f, 4.f, 0.f));
      AddSphereVolume(*hit, 0.1f, /*trigger=*/true);
      break;
  }
  world.StepFrames(40);  // the chest has appeared
  const glm::vec3 targetPos = hit->Position();
  Laser& laser = Beam(targetPos - glm::vec3(0.f, 1.5f, 0.f));
  const size_t chainBefore = Chain().size();

  world.StepFrames(10);
  EXPECT_TRUE(Glow().ActiveSelf());
  const glm::vec3 point = laser.lr->GetPosition(1);
  EXPECT_LT(glm::length(Glow().Position() - point), kEps);
  EXPECT_NEAR(point.x, targetPos.x, 1e-3f);
  EXPECT_NEAR(point.z, targetPos.z, 1e-3f);
  EXPECT_LT(point.y, targetPos.y) << "the beam ends where it meets the target's volume";
  EXPECT_LT(glm::length(laser.lr->GetPosition(0) - (targetPos - glm::vec3(0.f, 1.5f, 0.f))), kEps);
  EXPECT_EQ(Chain().size(), chainBefore);
  EXPECT_EQ(spawn->openChestCounter, 0);
  EXPECT_GT(laser.timeToDestroy, 0.f);

  world.Step();
  EXPECT_FLOAT_EQ(laser.timeToDestroy, Laser::kEffectInterval);
  switch (target) {
    case Target::Jewel:
      ASSERT_EQ(Chain().size(), chainBefore - 1);
      for (const auto& e : Chain()) EXPECT_NE(e.ball, hit) << "jewel 17 left the chain";
      EXPECT_FALSE(ColliderEnabled(*hit)) << "it falls off";
      break;
    case Target::Chest:
      EXPECT_EQ(spawn->openChestCounter, 1);
      EXPECT_TRUE(control->impact->ActiveSelf());
      EXPECT_LT(glm::length(control->impact->Position() - targetPos), kEps);
      break;
    case Target::Ring:
    case Target::Column:
    case Target::StaleNumber:
      EXPECT_EQ(Chain().size(), chainBefore);
      EXPECT_FALSE(control->impact->ActiveSelf());
      break;
  }
  ExpectInvariants(/*checkSlots=*/false);
}

INSTANTIATE_TEST_SUITE_P(Targets, BeamTest,
                         ::testing::Values(BeamCase{"Jewel17", Target::Jewel}, BeamCase{"Chest", Target::Chest},
                                           BeamCase{"Ring", Target::Ring}, BeamCase{"Column", Target::Column},
                                           BeamCase{"StaleNumber", Target::StaleNumber}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BeamTest, ABeamThatMeetsNothingIsTenUnitsLongAndKeepsItsCount) {
  LoadBonusLevel();
  Laser& laser = Beam(glm::vec3(50.f, 0.f, 0.f));
  laser.timeToDestroy = 0.05f;
  world.StepFrames(20);
  EXPECT_LT(glm::length(laser.lr->GetPosition(1) - glm::vec3(50.f, 10.f, 0.f)), kEps);
  EXPECT_FLOAT_EQ(laser.timeToDestroy, Laser::kEffectInterval) << "the start step sets it";
  EXPECT_FALSE(Glow().ActiveSelf());
}

// The beam passes through what stands on its own rig (the gun, the queued
// balls, the camera's contact volume) to the jewel beyond.
TEST_F(BeamTest, PassesThroughItsOwnRig) {
  LoadBonusLevel();
  MakeChain(Alternating(30));
  world.Step();
  const glm::vec3 jewel = Chain()[17].ball->Position();
  Laser& laser = Beam(jewel - glm::vec3(0.f, 1.f, 0.f));
  GameObject* rig = laser.gameObject().Parent();
  GameObject* queued = world.CreateObject("QueuedBall", rig);
  queued->SetPosition(jewel - glm::vec3(0.f, 0.7f, 0.f));
  AddSphereVolume(*queued, 0.1f, false);
  GameObject* contact = world.CreateObject("CameraContact");
  contact->tag = "MainCamera";
  contact->SetPosition(jewel - glm::vec3(0.f, 0.4f, 0.f));
  AddSphereVolume(*contact, 0.15f, true);
  world.Step();
  EXPECT_GT(laser.lr->GetPosition(1).y, jewel.y - 0.2f);
}

class LaserBonus : public test::BonusFixture {
 protected:
  void SetUpLaser() {
    LoadBonusLevel();
    MakeChain(Alternating(40));
    control->StartLevel();
    StepSeconds(0.7f);
    node = control->cameraTransform.get();
    ready = control->thrownBallsList[0];
    waiting = control->thrownBallsList[1];
    control->HitLaser();
    gun = control->laser;
    ASSERT_TRUE(gun);
    script = gun->GetComponent<LaserScript>();
    fire = script->fire;
  }
  GameObject* node = nullptr;
  ObjectRef ready, waiting, gun, fire;
  LaserScript* script = nullptr;
};

TEST_F(LaserBonus, TheGunTakesItsPlaceAndFires) {
  SetUpLaser();
  EXPECT_TRUE(LogHas("Включаем режим лазера"));
  EXPECT_EQ(gun->Parent(), node);
  EXPECT_LT(glm::length(gun->LocalEulerAngles() - glm::vec3(270.f, 0.f, 0.f)), 1e-2f);
  EXPECT_FALSE(ColliderEnabled(*gun)) << "the gun's copy of the pickup's volume takes no part";
  EXPECT_FALSE(gun->GetChild(0)->GetChild(0)->GetChild(0)->GetComponent<Animator>()->Enabled());
  EXPECT_FALSE(script->idle->ActiveSelf());
  EXPECT_TRUE(script->ready->ActiveSelf());
  EXPECT_EQ(fire->Parent(), node) << "the firing part no longer follows the gun";
  EXPECT_LT(glm::length(fire->LocalPosition() - glm::vec3(0.f, -0.76f, 1.92f)), kEps);
  const glm::quat upright = fire->Rotation();
  EXPECT_NEAR(std::fabs(upright.w), 1.f, 1e-4f) << "upright in the world";
  EXPECT_TRUE(fire->ActiveSelf());

  StepSeconds(0.5f);
  EXPECT_LT(glm::length(gun->LocalPosition() - glm::vec3(0.f, -0.628f, 1.89f)), kEps);
  EXPECT_LT(glm::length(ready->LocalPosition() - (control->firstBallPos - glm::vec3(0.f, 2.f, 0.f))), kEps);
  EXPECT_LT(glm::length(waiting->LocalPosition() - (control->secondBallPos - glm::vec3(0.f, 2.f, 0.f))), kEps);
  EXPECT_FLOAT_EQ(Alpha(control->defaultPointer), 0.f);
}

// The laser ends on time even while the game is paused: the beam goes off,
// the glow with it, the default pointer comes back, the gun and its firing
// part are gone 0.2 s later and the queued balls rise back.
TEST_F(LaserBonus, EndsOnTimeEvenWhilePaused) {
  SetUpLaser();
  StepSeconds(2.f);
  control->PauseMode();
  StepSeconds(2.9f);
  EXPECT_TRUE(fire->ActiveSelf());
  StepSeconds(0.1f);
  EXPECT_FALSE(fire->ActiveSelf());
  EXPECT_FALSE(script->lightOnBall->ActiveSelf());
  StepSeconds(0.2f);
  EXPECT_FALSE(gun);
  EXPECT_FALSE(fire);
  EXPECT_LT(glm::length(ready->LocalPosition() - control->firstBallPos), kEps);
  EXPECT_LT(glm::length(waiting->LocalPosition() - control->secondBallPos), kEps);
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(Alpha(control->defaultPointer), 1.f);
}

TEST_F(LaserBonus, ASecondPickupTakesTheRunningGunDown) {
  SetUpLaser();
  StepSeconds(1.f);
  control->HitLaser();
  world.Step();
  EXPECT_FALSE(gun);
  EXPECT_FALSE(fire);
  ASSERT_TRUE(control->laser);
  EXPECT_NE(control->laser, gun);
}

// Two pickups, two ends: the queue sinks once and rises once, so after both
// ends, and a throw in between, the balls wait at their spots.
TEST_F(LaserBonus, TwoPickupsLeaveTheQueueAtItsSpots) {
  SetUpLaser();
  control->speed = 0.f;  // the camera stays below the helix
  control->lastBallY = node->Position().y;
  StepSeconds(1.f);
  control->HitLaser();
  StepSeconds(4.3f);  // the first pickup's end has come
  EXPECT_FALSE(control->laser);
  EXPECT_LT(glm::length(ready->LocalPosition() - control->firstBallPos), kEps);
  EXPECT_LT(glm::length(waiting->LocalPosition() - control->secondBallPos), kEps);
  control->ThrowJewel();
  StepSeconds(1.f);  // the second pickup's end
  ASSERT_EQ(control->thrownBallsList.size(), 2u);
  EXPECT_LT(glm::length(control->thrownBallsList[0]->LocalPosition() - control->firstBallPos), kEps);
  EXPECT_LT(glm::length(control->thrownBallsList[1]->LocalPosition() - control->secondBallPos), kEps);
}

// A laser picked up just after a throw, while the queued balls still glide to
// their spots: they sink 2 below their spots, not below where they were
// caught, and rise back onto them when the laser ends.
class LaserAfterThrow : public test::BonusFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LaserAfterThrow, TheQueueSinksAndRisesRelativeToItsSpots) {
  LoadBonusLevel();
  MakeChain(Alternating(40));
  control->StartLevel();
  control->speed = 0.f;  // the camera stays below the helix
  StepSeconds(0.7f);     // the opening glides are over
  control->lastBallY = control->cameraTransform->Position().y;
  control->ThrowJewel();
  world.StepFrames(GetParam());
  control->HitLaser();
  const glm::vec3 sink(0.f, -2.f, 0.f);
  StepSeconds(0.4f);
  ASSERT_EQ(control->thrownBallsList.size(), 2u);
  ObjectRef ready = control->thrownBallsList[0], waiting = control->thrownBallsList[1];
  EXPECT_LT(glm::length(ready->LocalPosition() - (control->firstBallPos + sink)), kEps);
  EXPECT_LT(glm::length(waiting->LocalPosition() - (control->secondBallPos + sink)), kEps);
  StepSeconds(4.8f);  // the laser's end, 5 s after the pickup, and the 0.1 s rise
  EXPECT_LT(glm::length(ready->LocalPosition() - control->firstBallPos), kEps);
  EXPECT_LT(glm::length(waiting->LocalPosition() - control->secondBallPos), kEps);
}

INSTANTIATE_TEST_SUITE_P(FramesAfterTheThrow, LaserAfterThrow, ::testing::Values(0, 1, 2, 6));

// In the game scene the beam rises along the jewel line in front of the
// player, meets the lowest jewel there and eats into the chain.
class LaserInScene : public test::GameSceneFixture {};

TEST_F(LaserInScene, TheBeamRisesWhereAThrowRisesAndEatsJewels) {
  Load({{"Education", 1}, {"Level", 2}});
  Play();
  const size_t before = controller().ballsList.size();
  controller().HitLaser();
  EXPECT_EQ(ui().cps, ControlPanelState::Laser);
  StepSeconds(1.f);
  GameObject* fire = controller().laser->GetComponent<LaserScript>()->fire.get();
  const glm::vec3 start = fire->Position();
  EXPECT_NEAR(glm::length(glm::vec2(start.x, start.z)), 0.5f, 0.02f) << "on the jewel line";
  EXPECT_LE(controller().ballsList.size(), before - 3) << "a jewel every 0.18 s";
  // It meets something in every frame: a beam that meets nothing is exactly
  // 10 units long. (While the chain glides up over a gap the beam reaches
  // past the gliding jewel, so its length is not always the lowest jewel's.)
  for (int frame = 0; frame < 30; ++frame, Step()) {
    const float length = fire->GetComponent<LineRenderer>()->GetPosition(1).y - fire->Position().y;
    EXPECT_GT(std::fabs(length - 10.f), 1e-3f) << "frame " << frame;
  }
  StepSeconds(3.6f);
  EXPECT_EQ(ui().cps, ControlPanelState::Ball);
}

// A laser that outlasts the level's end leaves the control panel in its pause
// state, so the tap that skips the finish still works, and the aim sprite hidden.
TEST_F(LaserInScene, ALaserEndingAfterTheChestOpenedLeavesTheSkipTap) {
  Load({{"Education", 1}, {"Level", 2}});
  Play();
  controller().HitLaser();
  StepSeconds(1.f);
  ObjectRef gun = controller().laser;
  controller().ReadyToOpenChest(glm::vec3(0.f, 10.f, 0.f));
  StepSeconds(4.1f);
  EXPECT_EQ(ui().cps, ControlPanelState::Pause);
  StepSeconds(0.5f);
  EXPECT_FALSE(gun) << "the gun is still taken away";
  EXPECT_FLOAT_EQ(controller().defaultPointer->GetComponent<SpriteRenderer>()->color.a, 0.f)
      << "the aim sprite stays hidden";
}

}  // namespace
}  // namespace gs
