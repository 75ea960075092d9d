// Free and kinematic bodies: gravity, a push and a spin applied at the next
// step, bodies added and taken away at run time, cosmetic bodies.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "physics_fixture.h"

namespace gs::test {
namespace {

constexpr float kDt = 1.f / 60.f;

using BodyTest = PhysicsTest;

TEST_F(BodyTest, FreeBodyFallsUnderGravity) {
  GameObject* jewel = Object("jewel", {0, 10, 0});
  Rigidbody& body = Physics().AddBody(*jewel);
  world.StepFrames(60);
  // Velocity first, then position, each step: after n steps v = g n dt, y drops g dt^2 n(n+1)/2.
  EXPECT_NEAR(body.velocity.y, -9.81f, 1e-3f);
  EXPECT_NEAR(jewel->Position().y, 10.f - 9.81f * kDt * kDt * 60 * 61 / 2, 1e-3f);
  EXPECT_FLOAT_EQ(jewel->Position().x, 0.f);
}

TEST_F(BodyTest, PushedAndSpunStartActsOnceAtTheNextStep) {
  GameObject* jewel = Object("jewel", {2, 0, 0});
  Rigidbody& body = Physics().AddBody(*jewel);
  body.AddForce({120, 0, -60});  // the push away from the column: 120 x dt = 2 units/s
  body.AddTorque({60, 0, 0});
  EXPECT_EQ(body.velocity, glm::vec3(0));  // nothing until the physics step
  world.Step();
  EXPECT_NEAR(body.velocity.x, 2.f, 1e-5f);
  EXPECT_NEAR(body.velocity.z, -1.f, 1e-5f);
  EXPECT_NEAR(body.velocity.y, -9.81f * kDt, 1e-5f);
  EXPECT_NEAR(body.angularVelocity.x, 1.f * (1.f - 0.05f * kDt), 1e-5f);
  EXPECT_EQ(body.PendingForce(), glm::vec3(0));
  world.StepFrames(59);
  // The push was not repeated: x kept its speed (no drag), the spin slowed only by angular drag.
  EXPECT_NEAR(body.velocity.x, 2.f, 1e-4f);
  EXPECT_NEAR(jewel->Position().x, 2.f + 2.f * 60 * kDt, 1e-3f);
  EXPECT_NEAR(body.angularVelocity.x, std::pow(1.f - 0.05f * kDt, 60.f), 1e-4f);
  // Turned about x by the integral of the spin: close to one radian.
  const glm::vec3 up = jewel->Up();
  EXPECT_NEAR(std::atan2(up.z, up.y), 0.975f, 0.01f);
}

TEST_F(BodyTest, SpinIsCappedAndLargerMassTakesLessPush) {
  GameObject* a = Object("a", {0, 0, 0});
  Rigidbody& light = Physics().AddBody(*a);
  light.AddTorque({0, 6000, 0});
  GameObject* b = Object("b", {0, 0, 0});
  Rigidbody& heavy = Physics().AddBody(*b);
  heavy.mass = 4.f;
  heavy.useGravity = false;
  heavy.AddForce({240, 0, 0});
  world.Step();
  EXPECT_NEAR(glm::length(light.angularVelocity), Rigidbody::kMaxAngularSpeed, 1e-4f);
  EXPECT_NEAR(heavy.velocity.x, 1.f, 1e-5f);
  EXPECT_FLOAT_EQ(heavy.velocity.y, 0.f);
}

TEST_F(BodyTest, KinematicBodyStaysWhereItIsPutAndDropsForces) {
  GameObject* ball = Object("ball", {0, 1, 0});
  Rigidbody* body = Kinematic(ball);
  body->useGravity = true;
  body->AddForce({100, 0, 0});
  world.StepFrames(10);
  EXPECT_EQ(ball->Position(), glm::vec3(0, 1, 0));
  body->isKinematic = false;  // the force from before does not linger
  body->useGravity = false;
  world.Step();
  EXPECT_EQ(body->velocity, glm::vec3(0));
}

TEST_F(BodyTest, RemovedBodyStopsAndAddedBodyIsReusedAtRest) {
  GameObject* jewel = Object("jewel", {0, 0, 0});
  Kinematic(jewel);
  Rigidbody& body = Physics().AddBody(*jewel);  // the thrown jewel's kinematic body becomes free
  EXPECT_EQ(jewel->GetComponent<Rigidbody>(), &body);
  EXPECT_FALSE(body.isKinematic);
  world.StepFrames(5);
  Physics().RemoveBody(*jewel);
  const glm::vec3 at = jewel->Position();
  world.StepFrames(5);
  EXPECT_EQ(jewel->Position(), at);
  Physics().AddBody(*jewel);
  EXPECT_EQ(body.velocity, glm::vec3(0));
  world.Step();
  EXPECT_NEAR(body.velocity.y, -9.81f * kDt, 1e-5f);
}

TEST_F(BodyTest, InactiveBodyDoesNotMove) {
  GameObject* jewel = Object("jewel", {0, 0, 0});
  Physics().AddBody(*jewel);
  jewel->SetActive(false);
  world.StepFrames(5);
  EXPECT_EQ(jewel->Position(), glm::vec3(0));
}

TEST_F(BodyTest, BodyOnAChildFallsInWorldSpace) {
  // A knocked-off jewel may still hang under the turned level parent.
  GameObject* parent = world.CreateObject("level");
  parent->SetLocalEulerAngles({0, 0, 90});
  parent->SetLocalScale(glm::vec3(2));
  GameObject* jewel = Object("jewel", {1, 1, 0});
  jewel->SetParent(parent);
  Physics().AddBody(*jewel);
  world.StepFrames(30);
  EXPECT_NEAR(jewel->Position().x, 1.f, 1e-4f);
  EXPECT_LT(jewel->Position().y, 0.f);
}

TEST_F(BodyTest, DestroyedAndUnloadedBodiesAreForgotten) {
  GameObject* a = Object("a", {0, 0, 0});
  a->AddComponent<SphereCollider>();
  Physics().AddBody(*a);
  Object("b", {0, 0, 0})->AddComponent<SphereCollider>();
  world.Step();
  EXPECT_EQ(Physics().ColliderCount(), 2u);
  world.Destroy(a);
  world.StepFrames(2);
  EXPECT_EQ(Physics().ColliderCount(), 1u);
  world.RegisterScene("Game", [](World& w) { w.CreateObject("x")->AddComponent<SphereCollider>(); });
  world.LoadScene(0);
  EXPECT_EQ(Physics().ColliderCount(), 1u);
  world.StepFrames(2);
}

// A cosmetic body moves only a look: a world where nothing is drawn holds it
// still while none of its volumes takes part, and moves it as soon as one does.
struct CosmeticCase {
  const char* name;
  bool cosmetic;
  bool nothingDrawn;
  bool volumeOn;
  bool falls;
};
void PrintTo(const CosmeticCase& c, std::ostream* os) { *os << c.name; }

class CosmeticBody : public PhysicsTest, public ::testing::WithParamInterface<CosmeticCase> {};

TEST_P(CosmeticBody, FallsOnlyWhereSomeoneCouldTell) {
  const CosmeticCase& c = GetParam();
  world.SetNothingDrawn(c.nothingDrawn);
  GameObject* jewel = Sphere("jewel", {0, 10, 0}, 0.1f, true);
  VolumeOf(jewel).SetEnabled(c.volumeOn);
  Rigidbody& body = Physics().AddBody(*jewel);
  body.cosmetic = c.cosmetic;
  world.StepFrames(10);
  EXPECT_EQ(jewel->Position().y < 10.f, c.falls);
}

const CosmeticCase kCosmeticCases[] = {
    {"HeldWhereNothingIsDrawn", true, true, false, false},
    {"FallsWhereItIsDrawn", true, false, false, true},
    {"FallsWithAVolumeTakingPart", true, true, true, true},
    {"APlainBodyAlwaysFalls", false, true, false, true},
};
INSTANTIATE_TEST_SUITE_P(Physics, CosmeticBody, ::testing::ValuesIn(kCosmeticCases),
                         [](const ::testing::TestParamInfo<CosmeticCase>& i) { return std::string(i.param.name); });

TEST_F(BodyTest, AddingABodyAgainMakesItAPlainOne) {
  world.SetNothingDrawn(true);
  GameObject* jewel = Object("jewel", {0, 10, 0});
  Physics().AddBody(*jewel).cosmetic = true;
  world.StepFrames(5);
  EXPECT_FLOAT_EQ(jewel->Position().y, 10.f);
  EXPECT_FALSE(Physics().AddBody(*jewel).cosmetic);
  world.StepFrames(5);
  EXPECT_LT(jewel->Position().y, 10.f);
}

}  // namespace
}  // namespace gs::test
