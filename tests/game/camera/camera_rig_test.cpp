// The camera rig's geometry and the camera's contacts in the real game scene:
// whatever the camera's turn, the ready ball and the laser's firing point sit
// on the jewel line in front of the camera; the view sees the launcher and the
// helix above it; what reaches the contact volume ends the level or goes away.
#include "game/scene/camera_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "game/scene/tuning_reader.h"
#include "game/spawn/spawn_script.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "support/game_scene_fixture.h"

namespace gs {
namespace {

float Radial(glm::vec3 p) { return std::sqrt(p.x * p.x + p.z * p.z); }
glm::vec3 Flat(glm::vec3 p) { return glm::vec3(p.x, 0.f, p.z); }

class RigGeometryTest : public ::testing::TestWithParam<float> {
 protected:
  test::TempDir dir;
  test::TestWorld world;
};

TEST_P(RigGeometryTest, ReadyBallAndLaserRiseAlongTheJewelLineInFrontOfTheCamera) {
  world.System<Prefs>().SetFolder(dir.Path());
  CameraRig rig = BuildCameraRig(world);
  world.Step();
  rig.camera->SaveStartCameraAngle();
  rig.camera->MoveCamera(GetParam() / static_cast<float>(rig.camera->powerOfRotation));
  GameObject& node = *rig.node;

  EXPECT_NEAR(Radial(node.Position()), 2.f, 1e-4f) << "orbit radius";
  const glm::vec3 side = glm::normalize(Flat(node.Position()));  // the camera's side of the column
  const glm::vec3 ready = node.TransformPoint(rig.firstBallPos);
  const glm::vec3 firing = node.TransformPoint(glm::vec3(0.f, -0.76f, 1.92f));
  for (const glm::vec3& p : {ready, firing}) {
    EXPECT_NEAR(Radial(p), 0.5f, 1e-3f) << "on the jewel line";
    EXPECT_NEAR(glm::dot(glm::normalize(Flat(p)), side), 1.f, 1e-4f) << "on the camera's side";
  }
  EXPECT_LT(ready.y, node.Position().y + 0.5f) << "the launcher hangs at the camera";
  // The waiting ball sits off the line, nearer the camera.
  const glm::vec3 waiting = node.TransformPoint(rig.secondBallPos);
  EXPECT_GT(Radial(waiting), 0.6f);
  EXPECT_LT(waiting.y, ready.y);

  // The view looks up toward the column, from the camera's side.
  const glm::vec3 look = rig.view->Forward();
  EXPECT_GT(look.y, 0.2f);
  EXPECT_LT(glm::dot(Flat(look), side), 0.f);
}

TEST_P(RigGeometryTest, TheKeyLightTurnsWithTheViewAndLightsWhatFacesThePlayer) {
  world.System<Prefs>().SetFolder(dir.Path());
  CameraRig rig = BuildCameraRig(world);
  world.Step();
  rig.camera->SaveStartCameraAngle();
  rig.camera->MoveCamera(GetParam() / static_cast<float>(rig.camera->powerOfRotation));
  GameObject* lamp = world.Find("KeyLight");
  ASSERT_NE(lamp, nullptr);
  const Light* light = lamp->GetComponent<Light>();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(lamp->Parent(), rig.view) << "a light left behind would light the column's far side after a turn";
  // The light travels from the player's side toward the column.
  const glm::vec3 side = glm::normalize(Flat(rig.node->Position()));
  EXPECT_LT(glm::dot(Flat(light->Direction()), side), -0.3f);
  EXPECT_GT(light->intensity, 0.f);
}

INSTANTIATE_TEST_SUITE_P(Yaws, RigGeometryTest, ::testing::Values(0.f, 75.f, 200.f, -130.f, 725.f));

TEST(RigTuningTest, AWrongOrMissingValueNamesTheFileAndTheField) {
  const TuningReader good(AssetsDir() + "/tuning/camera.json");
  struct Case {
    const char* field;
    nlohmann::json value;  // null: removed
  };
  const Case cases[] = {{"maxDistanceFromBalls", nullptr}, {"startHeight", 50.f},
                        {"powerOfRotation", "fast"},       {"backgroundGradient", nlohmann::json::array({"#ffffff"})},
                        {"laserFiringPoint", {0, 0, 0.1}}, {"light", nullptr}};
  for (const Case& c : cases) {
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(AssetsDir() + "/tuning/camera.json"));
    if (c.value.is_null())
      doc.erase(c.field);
    else
      doc[c.field] = c.value;
    test::TestWorld world;
    try {
      BuildCameraRig(world, TuningReader(doc, "camera.json"));
      ADD_FAILURE() << c.field << " accepted";
    } catch (const TuningError& e) {
      EXPECT_NE(std::string(e.what()).find("camera.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
  }
}

class CameraInSceneTest : public test::GameSceneFixture {
 protected:
  GameObject& LowestJewel() { return *controller().ballsList.back().ball; }
};

TEST_F(CameraInSceneTest, StartsWithinTheCatchUpDistanceOfZeroBelowTheLowestJewel) {
  Load();
  const float y = camera().gameObject().Position().y;
  EXPECT_LE(std::fabs(y), controller().maxDistanceFromBalls);
  EXPECT_LT(y + 0.5f, LowestJewel().Position().y);
}

// Heights of the camera's node below the lowest jewel at which the player
// must see the launcher and the helix above it: at the start, at the farthest
// the climb lets it fall behind, and just before the jewel reaches it.
enum class Gap { kStart, kCatchUpDistance, kAlmostTouching };

class ViewTest : public CameraInSceneTest, public ::testing::WithParamInterface<Gap> {};

TEST_P(ViewTest, TheViewShowsTheLauncherBelowTheHelixAcrossTheScreen) {
  Load();
  Play();
  GameObject& node = camera().gameObject();
  const float lowestY = LowestJewel().Position().y;
  glm::vec3 p = node.Position();
  if (GetParam() == Gap::kCatchUpDistance) p.y = lowestY - controller().maxDistanceFromBalls;
  if (GetParam() == Gap::kAlmostTouching) p.y = lowestY - 0.7f;
  node.SetPosition(p);
  const Camera& view = *world.Find("View")->GetComponent<Camera>();
  const glm::vec2 screen(1080.f, 1920.f);
  const auto& chain = controller().ballsList;
  const glm::vec3 ready = view.WorldToScreenPoint(controller().thrownBallsList[0]->Position(), screen);
  const glm::vec3 lowest = view.WorldToScreenPoint(LowestJewel().Position(), screen);
  const glm::vec3 coilUp = view.WorldToScreenPoint(chain[chain.size() - 19].ball->Position(), screen);
  for (const glm::vec3& s : {ready, lowest, coilUp}) {
    EXPECT_GT(s.z, 0.f) << "in front of the view";
    EXPECT_GT(s.x, 0.f);
    EXPECT_LT(s.x, screen.x);
    EXPECT_GT(s.y, 0.f);
    EXPECT_LT(s.y, screen.y);
  }
  EXPECT_GT(ready.y, screen.y * 0.75f) << "the launcher at the bottom of the screen";
  EXPECT_LT(lowest.y, ready.y) << "the helix above the launcher";
  EXPECT_LT(coilUp.y, lowest.y) << "a whole coil in view";
}

INSTANTIATE_TEST_SUITE_P(Gaps, ViewTest, ::testing::Values(Gap::kStart, Gap::kCatchUpDistance, Gap::kAlmostTouching));

// What the camera's contact volume meets, by tag.
struct ContactCase {
  const char* tag;
  bool gameOver;
  bool destroyed;
};

class ContactTest : public CameraInSceneTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactTest, ContactRulesByTag) {
  Load();
  Play();
  GameObject* other = world.CreateObject("Visitor");
  other->tag = GetParam().tag;
  ObjectRef ref = other;
  camera().OnTriggerEnter(*other);
  Step();
  EXPECT_EQ(widget("gameOverPanel").ActiveSelf(), GetParam().gameOver);
  EXPECT_EQ(!controller().isGame, GetParam().gameOver);
  EXPECT_EQ(!ref, GetParam().destroyed);
  EXPECT_EQ(world.GetLog().Contains("Шар консулся камеры - гамовер"), std::string(GetParam().tag) == "Ball");
}

INSTANTIATE_TEST_SUITE_P(Tags, ContactTest,
                         ::testing::Values(ContactCase{"Ball", true, false}, ContactCase{"Ring", true, false},
                                           ContactCase{"Key", false, true}, ContactCase{"ThrownBall", false, false},
                                           ContactCase{"Untagged", false, false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(CameraInSceneTest, AChestThatReachesTheCameraHidesOnlyWhileTheLevelRuns) {
  Load();
  Play();
  SpawnScript& spawn = *SpawnScript::Instance;
  spawn.SpawnChest();
  if (!spawn.chest) GTEST_SKIP() << "the chest comes with the end of a level";
  controller().isGame = false;
  camera().OnTriggerEnter(*spawn.chest);
  EXPECT_EQ(spawn.openChestCounter, 0) << "after the level has ended the chest stays";
  controller().isGame = true;
  camera().OnTriggerEnter(*spawn.chest);
  EXPECT_EQ(spawn.openChestCounter, -1);
}

TEST_F(CameraInSceneTest, ClimbingIntoTheLowestJewelLosesTheLevel) {
  Load({{"Level", 2}, {"Education", 1}});
  Play();
  GameObject& node = camera().gameObject();
  const float jewelY = LowestJewel().Position().y;
  // Just short of contact, then let the climb carry the camera in.
  glm::vec3 p = node.Position();
  node.SetPosition(glm::vec3(p.x, jewelY - 1.2f, p.z));
  controller().lastBallY = jewelY + 100.f;  // far: the catch-up climb of 0.06 a frame
  Step();
  ASSERT_TRUE(controller().isGame);
  for (int i = 0; i < 600 && controller().isGame; ++i) Step();
  EXPECT_FALSE(controller().isGame);
  EXPECT_TRUE(widget("gameOverPanel").ActiveSelf());
  EXPECT_TRUE(world.GetLog().Contains("Шар консулся камеры - гамовер"));
  EXPECT_LT(node.Position().y, jewelY) << "lost as the jewel reaches the launcher, not after passing it";
}

}  // namespace
}  // namespace gs
