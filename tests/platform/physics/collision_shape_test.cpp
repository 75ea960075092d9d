// The geometry under the physics world: gaps between volumes and the first
// moment of contact along a straight path.
#include "platform/physics/collision_shape.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <ostream>

namespace gs {
namespace {

// Checks two functions on shapes with distances worked out by hand. Gap gives the signed distance
// between two surfaces, negative when they overlap. SweepContact gives the fraction of a straight
// path at which the mover first touches the other shape, or nothing. Ball, Rod and Block fill in
// the shapes, including bound, the radius around the centre that encloses the whole shape, which
// has to agree with the other fields.
CollisionShape Ball(glm::vec3 c, float r) {
  CollisionShape s;
  s.centre = c;
  s.radius = r;
  s.bound = r;
  return s;
}

// halfLength runs from the centre to the middle of a round end, so the tip lies r further out. The
// axis may have any length except zero, which cannot be normalised.
CollisionShape Rod(glm::vec3 c, glm::vec3 axis, float halfLength, float r) {
  CollisionShape s = Ball(c, r);
  s.axis = glm::normalize(axis);
  s.halfLength = halfLength;
  s.bound = r + halfLength;
  return s;
}

// half holds half the size along each side. The bound reaches the corner, about 1.73 for a half
// size of 1, and turning the box does not change it.
CollisionShape Block(glm::vec3 c, glm::vec3 half, float yawDegrees = 0.f) {
  CollisionShape s;
  s.isBox = true;
  s.centre = c;
  s.half = half;
  s.rotation = glm::mat3_cast(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
  s.bound = glm::length(half);
  return s;
}

struct GapCase {
  const char* name;
  CollisionShape a, b;
  float gap;
};
void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

class GapTest : public ::testing::TestWithParam<GapCase> {};

// Both orders are tried, since a pair of different shapes must give the same gap whichever comes
// first.
TEST_P(GapTest, MatchesTheDistanceApart) {
  EXPECT_NEAR(Gap(GetParam().a, GetParam().b), GetParam().gap, 1e-4f);
  EXPECT_NEAR(Gap(GetParam().b, GetParam().a), GetParam().gap, 1e-4f);
}

// For CapsuleAcrossBoxEdge the rod's line is x + y = 2.4 and the box edge stands at (1, 1), so
// they are 0.4 / 1.414 = 0.283 apart, less the radius 0.1. For TurnedBoxCornerIntoFace the corner
// reaches 0.707 from its centre, not 0.5, which leaves 1.6 - 1 - 0.707 = -0.107.
INSTANTIATE_TEST_SUITE_P(
    Pairs, GapTest,
    ::testing::Values(
        GapCase{"SphereSphere", Ball({0, 0, 0}, 0.5f), Ball({2, 0, 0}, 0.5f), 1.f},
        GapCase{"SphereSphereOverlapping", Ball({0, 0, 0}, 0.5f), Ball({0.8f, 0, 0}, 0.5f), -0.2f},
        GapCase{"SphereBesideCapsuleSide", Ball({1, 0.3f, 0}, 0.2f), Rod({0, 0, 0}, {0, 1, 0}, 1, 0.3f), 0.5f},
        GapCase{"SphereBeyondCapsuleEnd", Ball({0, 2, 0}, 0.2f), Rod({0, 0, 0}, {0, 1, 0}, 1, 0.3f), 0.5f},
        GapCase{"CrossedCapsules", Rod({0, 0, 0}, {1, 0, 0}, 1, 0.1f), Rod({0, 0, 1}, {0, 1, 0}, 1, 0.1f), 0.8f},
        GapCase{"ParallelCapsules", Rod({0, 0, 0}, {0, 1, 0}, 1, 0.1f), Rod({0.5f, 0.5f, 0}, {0, 1, 0}, 1, 0.1f), 0.3f},
        GapCase{"SphereOffBoxFace", Ball({0, 1.5f, 0}, 0.25f), Block({0, 0, 0}, {1, 1, 1}), 0.25f},
        GapCase{"SphereOffBoxCorner", Ball({2, 2, 2}, 0.5f), Block({0, 0, 0}, {1, 1, 1}), 1.7320508f - 0.5f},
        GapCase{"SphereOffTurnedBoxCorner", Ball({1.5f, 0, 0}, 0.1f), Block({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 45.f),
                1.5f - 0.70710678f - 0.1f},
        GapCase{"CapsuleAcrossBoxEdge", Rod({1.2f, 1.2f, 0}, {1, -1, 0}, 1, 0.1f), Block({0, 0, 0}, {1, 1, 1}),
                0.2f * 0.70710678f * 2.f - 0.1f},
        GapCase{"BoxesApart", Block({0, 0, 0}, {1, 1, 1}), Block({3, 0.5f, 0}, {0.5f, 0.5f, 0.5f}), 1.5f},
        GapCase{"BoxesOverlapping", Block({0, 0, 0}, {1, 1, 1}), Block({1.2f, 0, 0}, {0.5f, 0.5f, 0.5f}), -0.3f},
        GapCase{"TurnedBoxCornerIntoFace", Block({0, 0, 0}, {1, 1, 1}), Block({1.6f, 0, 0}, {0.5f, 0.5f, 0.5f}, 45.f),
                1.6f - 1.f - 0.70710678f}),
    [](const auto& info) { return std::string(info.param.name); });

struct SweepCase {
  const char* name;
  CollisionShape mover;  // at the end of its path
  glm::vec3 path;
  CollisionShape other;
  float expected;  // fraction of the path at first contact; negative for no contact
};
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class SweepTest : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SweepTest, FindsTheFirstContactAlongThePath) {
  const std::optional<float> t = SweepContact(GetParam().mover, GetParam().path, GetParam().other);
  // Zero is a real answer, contact at the very start, so only a negative value stands for no
  // contact.
  if (GetParam().expected < 0) {
    EXPECT_FALSE(t) << *t;
  } else {
    // Must stop the test here, as reading an empty optional below is undefined.
    ASSERT_TRUE(t);
    EXPECT_NEAR(*t, GetParam().expected, 1e-4f);
  }
}

// The mover starts at its centre less the path. SphereThroughBoxFace goes from y = -2 to 2 through
// a plate 0.02 thick, clear of it at both ends, and touches at y = -0.11 after 1.89 of 4 units. In
// BoxIntoBox the leading face starts at x = -0.5 and meets the face at 1.25 after 1.75 of 2 units.
// StillSphereTouching has a path of no length, yet must report contact at 0.
INSTANTIATE_TEST_SUITE_P(
    Paths, SweepTest,
    ::testing::Values(
        // From x = -2 to x = 2 through a sphere at the origin: contact once 1.5 of 4 units have gone by.
        SweepCase{"SphereThroughSphere", Ball({2, 0, 0}, 0.2f), {4, 0, 0}, Ball({0, 0, 0}, 0.3f), 1.5f / 4.f},
        SweepCase{"SphereStopsShort", Ball({-0.6f, 0, 0}, 0.2f), {1.4f, 0, 0}, Ball({0, 0, 0}, 0.3f), -1.f},
        SweepCase{"SphereStartsInside", Ball({2, 0, 0}, 0.2f), {2, 0, 0}, Ball({0, 0, 0}, 0.3f), 0.f},
        SweepCase{"StillSphereTouching", Ball({0.4f, 0, 0}, 0.2f), {0, 0, 0}, Ball({0, 0, 0}, 0.3f), 0.f},
        SweepCase{"SphereThroughBoxFace",
                  Ball({0, 2, 0}, 0.1f),
                  {0, 4, 0},
                  Block({0, 0, 0}, {1, 0.01f, 1}),
                  (2.f - 0.11f) / 4.f},
        SweepCase{"SpherePassingBoxCorner", Ball({1.2f, 2, 1.2f}, 0.1f), {0, 4, 0}, Block({0, 0, 0}, {1, 1, 1}), -1.f},
        SweepCase{"UprightCapsuleUpIntoSphere",
                  Rod({0, 1, 0}, {0, 1, 0}, 0.2f, 0.1f),
                  {0, 1, 0},
                  Ball({0, 1.2f, 0}, 0.1f),
                  0.8f},
        SweepCase{"CapsuleSidewaysIntoCapsule",
                  Rod({1, 0, 0}, {0, 0, 1}, 0.5f, 0.1f),
                  {2, 0, 0},
                  Rod({0, 0, 0}, {0, 1, 0}, 0.5f, 0.1f),
                  0.4f},
        SweepCase{
            "BoxIntoBox", Block({1, 0, 0}, {0.5f, 0.5f, 0.5f}), {2, 0, 0}, Block({1.5f, 0, 0}, {0.25f, 1, 1}), 0.875f},
        SweepCase{
            "BoxPassesBesideBox", Block({1, 2, 0}, {0.5f, 0.5f, 0.5f}), {2, 0, 0}, Block({0, 0, 0}, {1, 1, 1}), -1.f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gs
