// The camera looks along its forward axis with +x to the right of the picture
// and +y up; screen points come out in pixels from the top left.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/render/camera.h"
#include "support/test_world.h"

namespace gs {
namespace {

struct ProjectionCase {
  const char* what;
  glm::vec3 cameraAt;
  float yaw;  // degrees
  glm::vec3 point;
  glm::vec3 expected;  // pixel x, pixel y, distance in front
};
void PrintTo(const ProjectionCase& c, std::ostream* os) { *os << c.what; }

class CameraProjectionTest : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(CameraProjectionTest, WorldPointsLandOnTheScreen) {
  const ProjectionCase& c = GetParam();
  test::TestWorld world;
  GameObject* obj = world.CreateObject("Main Camera");
  obj->SetPosition(c.cameraAt);
  obj->SetEulerAngles({0, c.yaw, 0});
  auto* camera = obj->AddComponent<Camera>();  // 60 degrees vertical
  const glm::vec3 s = camera->WorldToScreenPoint(c.point, {1080, 1920});
  EXPECT_NEAR(s.x, c.expected.x, 0.05f) << c.what;
  EXPECT_NEAR(s.y, c.expected.y, 0.05f) << c.what;
  EXPECT_NEAR(s.z, c.expected.z, 1e-4f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Points, CameraProjectionTest,
    ::testing::Values(
        ProjectionCase{"the axis ahead is the centre", {0, 0, -2}, 0, {0, 0, 0}, {540, 960, 2}},
        ProjectionCase{"+x is to the right", {0, 0, -2}, 0, {0.5f, 0, 0}, {955.69f, 960, 2}},
        ProjectionCase{"+y is up, towards the top of the screen", {0, 0, -2}, 0, {0, 0.5f, 0}, {540, 544.31f, 2}},
        ProjectionCase{"farther is nearer the centre", {0, 0, -4}, 0, {0.5f, 0, 0}, {747.85f, 960, 4}},
        ProjectionCase{"behind the camera has a negative distance", {0, 0, -2}, 0, {0, 0, -3}, {540, 960, -1}},
        // Orbiting: yaw 90 at (-2, 0, 0) faces the axis; its right is -z.
        ProjectionCase{"a turned camera faces the axis", {-2, 0, 0}, 90, {0, 0, 0}, {540, 960, 2}},
        ProjectionCase{"a turned camera's right", {-2, 0, 0}, 90, {0, 0, -0.5f}, {955.69f, 960, 2}}));

TEST(CameraProjection, NearAndFarPlanesBoundDepth) {
  test::TestWorld world;
  auto* camera = world.CreateObject("cam")->AddComponent<Camera>();
  camera->nearClipPlane = 0.5f;
  camera->farClipPlane = 50.f;
  const glm::mat4 p = camera->ProjectionMatrix(0.5625f);
  auto depth = [&](float z) {
    const glm::vec4 clip = p * glm::vec4(0, 0, z, 1);
    return clip.z / clip.w;
  };
  EXPECT_NEAR(depth(0.5f), -1.f, 1e-4f);
  EXPECT_NEAR(depth(50.f), 1.f, 1e-4f);
}

}  // namespace
}  // namespace gs
