// The ray cast and the sphere overlap query.
#include <gtest/gtest.h>

#include <ostream>

#include "physics_fixture.h"

namespace gs::test {
namespace {

using QueryTest = PhysicsTest;

// The ray meets two volumes: "near" has its lower surface at 2 - 0.5 = 1.5 and "far" at 5 - 0.5 =
// 4.5. "near" must win although it was created second and is a trigger. "behind" lies on the same
// line at negative y, so it must not count.
TEST_F(QueryTest, RayReturnsTheNearestVolumeTriggersIncluded) {
  Sphere("far", {0, 5, 0}, 0.5f, false);
  Sphere("near", {0, 2, 0}, 0.5f, true);
  Box("behind", {0, -3, 0}, glm::vec3(1), false);
  // Distance is in world units: measured in lengths of this direction, the hit at 1.5 would come
  // out as 0.5.
  std::optional<RaycastHit> hit = Physics().Raycast({0, 0, 0}, {0, 3, 0});  // length of the direction is ignored
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name, "near");
  EXPECT_NEAR(hit->distance, 1.5f, 1e-5f);
  EXPECT_NEAR(hit->point.y, 1.5f, 1e-5f);
  EXPECT_EQ(hit->collider, hit->object->GetComponent<Collider>());
}

// The origin at y = 0.2 is inside the box, which spans -0.5 to 0.5. Neither its start nor its far
// face at 0.5 may be reported, so the ray goes on to the jewel.
TEST_F(QueryTest, RaySkipsTheVolumeItStartsIn) {
  Box("gun", {0, 0, 0}, glm::vec3(1), true);
  Sphere("jewel", {0, 4, 0}, 0.5f, true);
  std::optional<RaycastHit> hit = Physics().Raycast({0, 0.2f, 0}, {0, 1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name, "jewel");
}

TEST_F(QueryTest, RayIgnoresSwitchedOffAndInactiveVolumesAndMayMiss) {
  // This volume and the next lie squarely on the ray, so only their switched-off state keeps them
  // from being hit.
  VolumeOf(Sphere("off", {0, 1, 0}, 0.5f, true)).SetEnabled(false);
  Sphere("inactive", {0, 2, 0}, 0.5f, true)->SetActive(false);
  Sphere("aside", {3, 3, 0}, 0.5f, true);
  EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 1, 0}));
  // A zero direction can't be normalised; the query must answer with a miss.
  EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, 0}));
  // No step runs between creating this volume and casting, so the query has to see new volumes at
  // once.
  GameObject* back = Sphere("back", {0, 4, 0}, 0.5f, false);
  std::optional<RaycastHit> hit = Physics().Raycast({0, 0, 0}, {0, 1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, back);
}

// Where a ray up the y axis from the origin enters each kind of volume.
struct RayCase {
  // Also becomes the test name's suffix, so it must be unique and hold only characters gtest
  // accepts.
  const char* name;
  // Builds the volume in the running test's own world; the test ignores the returned object.
  std::function<GameObject*(PhysicsTest&)> make;
  float expected;  // distance; negative for a miss
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of RayCase.
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class RayShapeTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayShapeTest, EntersAtTheSurface) {
  GetParam().make(*this);
  std::optional<RaycastHit> hit = Physics().Raycast({0, 0, 0}, {0, 1, 0});
  if (GetParam().expected < 0) {
    EXPECT_FALSE(hit);
  } else {
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, GetParam().expected, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RayShapeTest,
    ::testing::Values(RayCase{"Sphere",
                              [](PhysicsTest& t) {
                                return t.Sphere("s", {0, 3, 0}, 0.5f, true);
                              },
                              2.5f},
                      RayCase{"SphereOffCentre",
                              [](PhysicsTest& t) {
                                // At 0.3 off centre the surface is sqrt(0.25 - 0.09) = 0.4 below
                                // the centre, giving 3 - 0.4.
                                return t.Sphere("s", {0.3f, 3, 0}, 0.5f, true);
                              },
                              2.6f},
                      RayCase{"SphereScaledByItsObject",
                              [](PhysicsTest& t) {
                                GameObject* o = t.Sphere("s", {0, 3, 0}, 0.5f, true);
                                // The radius becomes 0.5 x 2 = 1, so the ray enters at 3 - 1 = 2.
                                o->SetLocalScale({1, 0.5f, 2});  // the largest factor scales the radius
                                return o;
                              },
                              2.f},
                      RayCase{"SphereWithLocalCentre",
                              [](PhysicsTest& t) {
                                GameObject* o = t.Sphere("s", {0, 3, 0}, 0.5f, true);
                                // The local offset lifts the centre to y = 4, and 4 - 0.5 = 3.5.
                                o->GetComponent<Collider>()->center = {0, 1, 0};
                                return o;
                              },
                              3.5f},
                      RayCase{"UprightCapsuleAlongTheRay",
                              [](PhysicsTest& t) {
                                // Height includes both caps: the lower tip is at 3 - 2 / 2 = 2.
                                return t.Capsule("c", {0, 3, 0}, 0.25f, 2.f, CapsuleAxis::kY, true);
                              },
                              2.f},
                      RayCase{"UprightCapsuleOffTheAxis",
                              [](PhysicsTest& t) {
                                // The lower cap's centre is at 3 - (1 - 0.25) = 2.25, and 0.2 off
                                // its axis the cap reaches sqrt(0.0625 - 0.04) = 0.15 below that.
                                return t.Capsule("c", {0.2f, 3, 0}, 0.25f, 2.f, CapsuleAxis::kY, true);
                              },
                              2.25f - 0.15f},
                      RayCase{"LyingCapsule",
                              [](PhysicsTest& t) {
                                // The core segment spans x from -0.15 to 1.35, so the ray meets
                                // the straight side, one radius below the axis.
                                return t.Capsule("c", {0.6f, 3, 0}, 0.25f, 2.f, CapsuleAxis::kX, true);
                              },
                              2.75f},
                      RayCase{"LyingCapsuleEndCap",
                              [](PhysicsTest& t) {
                                // Here the segment starts at x = 0.15, so the ray meets the round
                                // end: 3 - sqrt(0.0625 - 0.0225) = 2.8.
                                return t.Capsule("c", {0.9f, 3, 0}, 0.25f, 2.f, CapsuleAxis::kX, true);
                              },
                              2.8f},
                      RayCase{"CapsulePassedBeside",
                              [](PhysicsTest& t) {
                                // The axis is 0.3 away and the radius 0.25, so the ray passes 0.05
                                // clear.
                                return t.Capsule("c", {0.3f, 3, 0}, 0.25f, 2.f, CapsuleAxis::kY, true);
                              },
                              -1.f},
                      RayCase{"TurnedBox",
                              [](PhysicsTest& t) {
                                GameObject* o = t.Box("b", {0, 3, 0}, {1, 1, 1}, true);
                                o->SetLocalEulerAngles({0, 0, 45});  // a corner points down at the ray
                                return o;
                              },
                              3.f - 0.70710678f},
                      RayCase{"ScaledBox",
                              [](PhysicsTest& t) {
                                GameObject* o = t.Box("b", {0, 3, 0}, {1, 1, 1}, true);
                                // Unlike a sphere, a box scales per axis: its half height is 0.5 x
                                // 4 = 2, and 3 - 2 = 1.
                                o->SetLocalScale({1, 4, 1});
                                return o;
                              },
                              1.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, OverlapSphereFindsEveryEnabledVolumeInCreationOrder) {
  Box("box", {1.4f, 0, 0}, glm::vec3(1), false);                       // face at 0.9: inside radius 1
  Sphere("trigger", {0, 1.5f, 0}, 0.6f, true);                         // 1.5 - 0.6 = 0.9
  Capsule("capsule", {0, 0, 1.8f}, 0.1f, 3.f, CapsuleAxis::kZ, true);  // end cap reaches 0.3
  Sphere("outside", {0, -1.2f, 0}, 0.15f, true);                       // 1.05 away
  // This and the next volume sit at the query's centre, so only being switched off or inactive
  // leaves them out.
  VolumeOf(Sphere("off", {0, 0, 0}, 0.1f, true)).SetEnabled(false);
  Sphere("inactive", {0, 0, 0}, 0.1f, true)->SetActive(false);
  // The centre is about 1.13 away, so a test of centres alone would miss this box.
  Box("corner", {0.8f, -0.8f, 0}, glm::vec3(0.2f), false);  // corner at (0.7, -0.7): 0.99 away
  std::vector<Collider*> found = Physics().OverlapSphere({0, 0, 0}, 1.f);
  std::vector<std::string> names;
  for (Collider* c : found) names.push_back(c->gameObject().name);
  // The comparison is ordered, so the same volumes in another order would fail.
  EXPECT_EQ(names, (std::vector<std::string>{"box", "trigger", "capsule", "corner"}));
  EXPECT_TRUE(Physics().OverlapSphere({10, 0, 0}, 1.f).empty());
}

}  // namespace
}  // namespace gs::test
