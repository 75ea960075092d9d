// CameraScript on its own: the orbit around the column's axis, the background
// gradient picked by the level, the shake, and the travel to the chest.
#include "game/camera/camera_script.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/store/prefs.h"
#include "platform/ui/widgets.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace gs {
namespace {

// Smallest signed difference between two angles, in degrees.
float AngleDelta(float a, float b) {
  // fmod keeps the sign of its first argument, so d lies strictly between -360 and 360 and a
  // single correction is enough. For a = 350 and b = 10 it is 340, which becomes -20.
  float d = std::fmod(a - b, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d < -180.f) d += 360.f;
  return d;
}

// The world owns the node and the picture; the raw pointers only refer to them. dir is declared
// before world, so the world, whose Prefs use that folder, is destroyed first.
class CameraTest : public ::testing::Test {
 protected:
  // A camera node pitched like the rig's, with a background picture and
  // twelve distinguishable gradient colours (entry i has red = i / 16).
  CameraScript& Make(int storedLevel = 1) {
    // The level is stored before the camera exists, because the script picks its gradient from it
    // when the scene starts.
    Prefs& prefs = world.System<Prefs>();
    prefs.SetFolder(dir.Path());
    prefs.SetInt("Level", storedLevel);
    node = world.CreateObject("Camera");
    node->SetEulerAngles(glm::vec3(21.8f, 0.f, 0.f));
    node->SetPosition(glm::vec3(0.f, 1.f, -2.f));
    picture = world.CreateObject("backgroundImg");
    picture->AddComponent<RawImage>();
    // The fields are filled in before the component is added, so they are in place when the first
    // step starts the script.
    CameraScript fields;
    fields.backgroundImg = picture;
    for (int i = 0; i < 12; ++i) fields.backgroundGradient.push_back(glm::vec4(i / 16.f, 0.f, 0.f, 1.f));
    fields.powerOfRotation = 180;
    CameraScript* cam = node->AddComponent<CameraScript>(fields);
    world.Step();  // scene start
    return *cam;
  }

  test::TempDir dir;
  test::TestWorld world;
  GameObject* node = nullptr;
  GameObject* picture = nullptr;
};

// The expected yaw is startYaw + d * power, and the position is (-radius * sin yaw, -radius * cos
// yaw). With 30, 0.5 and 180 the yaw is 120, which at radius 2 gives x = -1.732 and z = 1.
struct OrbitCase {
  float startYaw;
  int power;
  float radius;
  float d;
  float yaw;   // expected, read back in 0..360
  float x, z;  // expected position
};

class OrbitTest : public CameraTest, public ::testing::WithParamInterface<OrbitCase> {};

TEST_P(OrbitTest, MoveCameraTurnsFromTheSavedYawAndStaysOnTheCircleFacingTheAxis) {
  const OrbitCase c = GetParam();
  CameraScript& cam = Make();
  cam.powerOfRotation = c.power;
  cam.radiusOfPosition = c.radius;
  node->SetEulerAngles(glm::vec3(21.8f, c.startYaw, 0.f));
  node->SetPosition(glm::vec3(0.3f, 1.25f, -0.7f));  // anywhere: the orbit puts it back on its circle
  // The save must follow the new rotation and precede the move, since MoveCamera turns from the
  // saved startY and not from the current yaw.
  cam.SaveStartCameraAngle();
  EXPECT_NEAR(AngleDelta(cam.startY, c.startYaw), 0.f, 1e-3f);
  cam.MoveCamera(c.d);
  const glm::vec3 e = node->EulerAngles();
  EXPECT_NEAR(AngleDelta(e.y, c.yaw), 0.f, 1e-3f);
  EXPECT_NEAR(AngleDelta(e.x, 21.8f), 0.f, 1e-3f) << "the pitch is kept";
  EXPECT_NEAR(AngleDelta(e.z, 0.f), 0.f, 1e-3f);
  const glm::vec3 p = node->Position();
  EXPECT_NEAR(p.x, c.x, 1e-4f);
  EXPECT_NEAR(p.y, 1.25f, 1e-6f) << "the height is kept";
  EXPECT_NEAR(p.z, c.z, 1e-4f);
  // Facing the axis: the horizontal forward points from the camera to it.
  const glm::vec3 f = glm::normalize(glm::vec3(node->Forward().x, 0.f, node->Forward().z));
  // The axis is the line x = z = 0, so the way to it is the negated position with the height
  // dropped.
  const glm::vec3 toAxis = glm::normalize(glm::vec3(-p.x, 0.f, -p.z));
  EXPECT_NEAR(glm::dot(f, toAxis), 1.f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Orbit, OrbitTest,
    ::testing::Values(OrbitCase{30.f, 180, 2.f, 0.5f, 120.f, -std::sqrt(3.f), 1.f},  // the worked example
                      OrbitCase{0.f, 180, 2.f, -1.f, 180.f, 0.f, 2.f},
                      OrbitCase{90.f, 90, 3.f, 0.f, 90.f, -3.f, 0.f},  // no move: back on the circle
                      OrbitCase{350.f, 180, 2.f, 0.25f, 35.f, -2.f * std::sin(0.610865f), -2.f * std::cos(0.610865f)},
                      OrbitCase{0.f, 180, 2.f, 4.f, 0.f, 0.f, -2.f}));  // a full turn and back

TEST_F(CameraTest, TheColumnsRadiusSetsTheOrbitAtTwiceIt) {
  CameraScript& cam = Make();
  cam.SetRadiusOfPosition(1.f);
  EXPECT_FLOAT_EQ(cam.radiusOfPosition, 2.f);
}

// Twelve entries make six pairs: top is 2 * (level % 6) and bottom is the entry after it. Level 11
// gives 10 and 11, and level 12 wraps to 0 and 1.
struct GradientCase {
  int level;
  int top, bottom;  // gradient entries
};

class GradientTest : public CameraTest, public ::testing::WithParamInterface<GradientCase> {};

TEST_P(GradientTest, TheLevelPicksATwoColourThemeShownBottomToTop) {
  const GradientCase c = GetParam();
  CameraScript& cam = Make(c.level);
  ASSERT_TRUE(cam.backgroundTexture);
  const Texture& t = *cam.backgroundTexture;
  EXPECT_EQ(t.width, 1);
  EXPECT_EQ(t.height, 2);
  // Bilinear filtering blends the two rows into a gradient, and clamping keeps the screen's edges
  // from blending with the opposite row.
  EXPECT_TRUE(t.clamp);
  EXPECT_TRUE(t.bilinear);
  EXPECT_GT(t.version, 0u) << "uploaded";
  // Adding 0.5 rounds to the nearest byte: entry 3 is 47.8 and is stored as 48. Neighbouring
  // entries are about 16 apart, so a wrong pick can't pass.
  EXPECT_EQ(t.pixels[0].r, static_cast<uint8_t>(c.bottom / 16.f * 255.f + 0.5f)) << "row 0, the bottom";
  EXPECT_EQ(t.pixels[1].r, static_cast<uint8_t>(c.top / 16.f * 255.f + 0.5f));
  EXPECT_EQ(picture->GetComponent<RawImage>()->texture, cam.backgroundTexture);
}

INSTANTIATE_TEST_SUITE_P(Themes, GradientTest,
                         ::testing::Values(GradientCase{1, 2, 3}, GradientCase{6, 0, 1}, GradientCase{7, 2, 3},
                                           GradientCase{11, 10, 11}, GradientCase{12, 0, 1},
                                           GradientCase{0, 2, 3},  // a stored level below 1 plays level 1
                                           GradientCase{-7, 2, 3}));

TEST_F(CameraTest, AShakeJumpsAroundItsStartForItsDurationThenLandsExactlyThere) {
  CameraScript& cam = Make();
  const glm::vec3 origin = node->Position();
  cam.Shaking(0.5f, 0.1f);
  int shaken = 0;
  glm::vec3 last = origin;
  int moves = 0;
  // The cap of 100 makes a shake that never ends fail the count below instead of hanging the test.
  while (cam.isShake && shaken < 100) {
    world.Step();
    // The step that ends the shake has already put the node back, so it is not counted as shaken.
    if (!cam.isShake) break;
    ++shaken;
    const glm::vec3 p = node->Position();
    EXPECT_LT(glm::length(p - origin), 0.1f + 1e-6f);
    if (p != last) ++moves;
    last = p;
  }
  // Half a second is about 30 steps; one either way allows for rounding in the summed frame times.
  EXPECT_GE(shaken, 29);
  EXPECT_LE(shaken, 31);
  EXPECT_GT(moves, shaken / 2) << "a fresh offset each frame";
  // The comparison is exact, so the end must restore the saved position; undoing offsets one by
  // one could leave a rounding error.
  EXPECT_EQ(node->Position(), origin);
  EXPECT_FLOAT_EQ(cam.shakeDuration, 0.f);
}

TEST_F(CameraTest, AShakeIgnoresOtherMovesWhileItRuns) {
  CameraScript& cam = Make();
  const glm::vec3 origin = node->Position();
  cam.Shaking(0.2f, 0.05f);
  world.Step();
  // This move comes after the shake has taken its origin, so it is lost when the shake ends.
  node->SetPosition(origin + glm::vec3(0.f, 3.f, 0.f));
  world.StepFrames(20);
  EXPECT_EQ(node->Position(), origin);
}

struct ChestCase {
  glm::vec3 chestOffset;  // from the camera
  bool moves;
};

class ChestTravelTest : public CameraTest, public ::testing::WithParamInterface<ChestCase> {};

TEST_P(ChestTravelTest, FarChestsDrawTheCameraSixtyPercentOfTheWayAndAlwaysItTiltsUp15Degrees) {
  CameraScript& cam = Make();
  const glm::vec3 start = node->Position();
  const glm::vec3 chest = start + GetParam().chestOffset;
  cam.GoToChest(chest);
  // Enough steps for both the travel and the tilt to finish, so the checks see the resting pose.
  world.StepFrames(70);
  const glm::vec3 expected = GetParam().moves ? start + GetParam().chestOffset * 0.6f : start;
  EXPECT_NEAR(glm::length(node->Position() - expected), 0.f, 1e-4f);
  // Looking up means a smaller pitch, here 21.8 - 15 = 6.8 degrees, whether or not the camera
  // travels.
  EXPECT_NEAR(AngleDelta(node->EulerAngles().x, 21.8f - 15.f), 0.f, 0.06f);
  EXPECT_NEAR(AngleDelta(node->EulerAngles().y, 0.f), 0.f, 0.06f);
}

// A chest exactly 5 away still leaves the camera in place. The last one is sqrt(1 + 64 + 4), about
// 8.3 away, and moves it by (0.6, 4.8, 1.2).
INSTANTIATE_TEST_SUITE_P(Chest, ChestTravelTest,
                         ::testing::Values(ChestCase{{0.f, 4.f, 0.f}, false}, ChestCase{{0.f, 5.f, 0.f}, false},
                                           ChestCase{{1.f, 8.f, 2.f}, true}));

}  // namespace
}  // namespace gs
