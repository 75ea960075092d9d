// The game scene as built for play: wiring, template layouts, palettes,
// tuning checks and the launcher's geometry.
#include "game/scene/game_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "game/camera/camera_script.h"
#include "game/ui/menu_ui_script.h"
#include "platform/anim/particle_system.h"
#include "platform/physics/collider.h"
#include "support/level_fixture.h"

namespace gs {
namespace {

// Builds the play scene with BuildGameScene and checks it against what the game's rules assume
// about it. SetUp loads a fresh scene for each fixture test and takes the controller and spawner
// from their static instances. The wiring, template and palette tests only inspect the loaded
// objects, while the ready-ball test also starts the level and steps frames. The tuning test uses
// no scene: it parses the JSON in the assets folder and feeds damaged copies to the reader.
class GameScene : public ::testing::Test {
 protected:
  // Order matters: the folders are set before the preference is written, and the instances are
  // read only once LoadScene has created them.
  void SetUp() override {
    world.System<Prefs>().SetFolder(dir.Path());
    world.System<Analytics>().SetFolder(dir.Path());
    world.System<Prefs>().SetInt("Education", 1);
    world.RegisterScene("Game", BuildGameScene);
    world.LoadScene(0);
    control = ControllerScript::Instance;
    spawn = SpawnScript::Instance;
  }
  // Declared before the world, so it is destroyed after it: the folder outlives the systems that
  // were pointed at it.
  test::TempDir dir;
  test::TestWorld world;
  ControllerScript* control = nullptr;
  SpawnScript* spawn = nullptr;
};

TEST_F(GameScene, ComponentsAreWired) {
  ASSERT_NE(control, nullptr);
  ASSERT_NE(spawn, nullptr);
  ASSERT_NE(CameraScript::Instance, nullptr);
  ASSERT_NE(MenuUIScript::Instance, nullptr);
  EXPECT_EQ(control->spawn, spawn);
  EXPECT_EQ(spawn->control, control);
  EXPECT_EQ(control->cameraTransform.get(), &CameraScript::Instance->gameObject());
  EXPECT_NE(control->audio, nullptr);
  EXPECT_FALSE(control->throwSound.empty());
  EXPECT_FALSE(control->stackSound.empty());
  EXPECT_FALSE(control->combo.empty());
  EXPECT_TRUE(control->key);
  ASSERT_NE(control->rotationColumnAnimator, nullptr);
  EXPECT_EQ(&control->rotationColumnAnimator->gameObject(), spawn->parentTransform.get());
  EXPECT_FALSE(control->backgroundParticle.empty());
  EXPECT_TRUE(control->impact);
  EXPECT_TRUE(control->defaultPointer);
  EXPECT_TRUE(control->pointerObject);
  EXPECT_EQ(control->ballsList.size(), 35u);
  EXPECT_EQ(spawn->bonusesPrefabs.size(), 5u);
}

// What the rules rely on: tags, volumes, colour models first with their
// animation states, the combo indicator second to last, the burst last.
TEST_F(GameScene, TemplatesFollowTheJewelLayout) {
  for (const auto& [prefab, tag, states] :
       {std::tuple{spawn->jewelPrefab, "Ball", std::vector<std::string>{"Goalkeeper Idle"}},
        std::tuple{spawn->thrownJewelPrefab, "ThrownBall",
                   std::vector<std::string>{"Goalkeeper Idle", "Walk", "Running"}}}) {
    GameObject& t = *prefab;
    EXPECT_EQ(t.tag, tag);
    ASSERT_NE(t.GetComponent<Collider>(), nullptr);
    // Six colour models, the indicator and the burst make 8; the assert also stops the test before
    // the fixed child indices below could miss.
    ASSERT_EQ(t.ChildCount(), 8);
    for (int c = 0; c < 6; ++c) {
      GameObject* model = t.GetChild(c);
      EXPECT_FALSE(model->ActiveSelf());
      const auto* anim = model->GetComponent<Animator>();
      ASSERT_NE(anim, nullptr);
      for (const std::string& s : states) EXPECT_TRUE(anim->HasState(s)) << s;
      const auto* skin = model->GetChild(0)->GetComponent<MeshRenderer>();
      ASSERT_NE(skin, nullptr);
      EXPECT_TRUE(skin->skinned);
    }
    EXPECT_EQ(t.GetChild(6)->name, "ComboIndicator");
    EXPECT_NE(t.GetChild(7)->GetComponent<ParticleSystem>(), nullptr);
    EXPECT_FALSE(t.GetChild(7)->ActiveSelf());
  }
  EXPECT_NE(spawn->thrownJewelPrefab->GetComponent<ThrownJewelScript>(), nullptr);
  EXPECT_EQ(spawn->fireballPrefab->tag, "Fireball");
  EXPECT_EQ(spawn->transparentPrefab->tag, "Transparent");
  EXPECT_EQ(spawn->ringPrefab->tag, "Ring");
  EXPECT_EQ(spawn->chestPrefab->tag, "Chest");
  EXPECT_EQ(spawn->flyingKeyPrefab->tag, "Key");
  // The order counts, not just the set: a pickup's kind is its index here, so 0 is the laser and 3
  // the pointer.
  const std::vector<std::string> bonusTags = {"Laser", "PauseBall", "Transparent", "Pointer", "Bomb"};
  for (size_t i = 0; i < bonusTags.size(); ++i) {
    EXPECT_EQ(spawn->bonusesPrefabs[i]->tag, bonusTags[i]);
    EXPECT_NE(spawn->bonusesPrefabs[i]->GetComponent<Collider>(), nullptr);
    EXPECT_GE(spawn->bonusesPrefabs[i]->ChildCount(), 2);
  }
  GameObject& column = *spawn->columnPrefab;
  for (int i = 0; i < 3; ++i) EXPECT_NE(column.GetChild(i)->GetComponent<ParticleSystem>(), nullptr);
  EXPECT_NE(column.GetComponentInChildren<MeshRenderer>(true), nullptr);
}

// Six jewel colours a player tells apart at a glance.
TEST_F(GameScene, JewelColoursAreClearlyDifferent) {
  // Fatal on purpose, since the loops below index the first six entries directly.
  ASSERT_GE(spawn->jewelsColor.size(), 6u);
  // Compares the 15 unordered pairs by RGB distance, leaving alpha out. Two colours 0.2 apart in
  // every channel are about 0.346 apart and would fail.
  for (size_t a = 0; a < 6; ++a)
    for (size_t b = a + 1; b < 6; ++b)
      EXPECT_GT(glm::length(glm::vec3(spawn->jewelsColor[a]) - glm::vec3(spawn->jewelsColor[b])), 0.35f)
          << a << " " << b;
  EXPECT_FALSE(spawn->columnsColor.empty());
}

// Whatever the camera's angle, the ready ball waits on the jewel line on the
// camera's side, below the lowest jewel, so a throw rises into it.
TEST_F(GameScene, ReadyBallStandsOnTheJewelLineBelowTheHelix) {
  GameObject& node = *control->cameraTransform;
  EXPECT_LE(std::fabs(node.Position().y), control->maxDistanceFromBalls);
  // Starts above any real height so that the first jewel replaces it. It is taken before the level
  // starts and stays the reference for the checks after it.
  float lowest = 1e9f;
  for (const auto& e : control->ballsList) lowest = std::min(lowest, e.ball->Position().y);
  EXPECT_LT(node.Position().y, lowest);
  control->StartLevel();
  // About two thirds of a second at 60 frames a second, so the opening glides have ended before
  // the ball is measured.
  world.StepFrames(40);
  CameraScript& cam = *CameraScript::Instance;
  for (const float d : {0.f, 0.5f, -1.f, 1.3f}) {
    cam.SaveStartCameraAngle();
    cam.MoveCamera(d);
    world.Step();
    const glm::vec3 ball = control->thrownBallsList[0]->Position();
    const glm::vec3 eye = node.Position();
    // Distance from the vertical axis, height ignored: a ball at x 0.3, z 0.4 is on the line at
    // 0.5.
    EXPECT_NEAR(std::hypot(ball.x, ball.z), 0.5f, 0.02f) << d;
    // Both directions are flattened to the ground plane and normalised, so the dot product is 1
    // when ball and camera share a side and -1 when they are opposite. The tolerance allows about
    // 2.5 degrees.
    EXPECT_NEAR(glm::dot(glm::normalize(glm::vec2(ball.x, ball.z)), glm::normalize(glm::vec2(eye.x, eye.z))), 1.f,
                1e-3f);
    EXPECT_LT(ball.y, lowest);
  }
}

TEST(LevelTuningFile, NamesTheFileAndTheField) {
  nlohmann::json doc;
  {
    std::ifstream in(AssetsDir() + "/tuning/level.json");
    doc = nlohmann::json::parse(in);
  }
  // The undamaged document must pass first; otherwise a rejection below might not come from the
  // damage done there.
  EXPECT_NO_THROW(ReadLevelTuning(TuningReader(doc, "level.json")));
  struct Broken {
    // Dotted path that the error message must contain, not merely the key that was changed.
    const char* field;
    std::function<void(nlohmann::json&)> breakIt;
  };
  // Covers a missing key, a list with its sixth entry removed, text in place of a number, a
  // position with two components, and a lifetime refused for its value.
  const std::vector<Broken> cases = {
      {"jewel.meshScale", [](nlohmann::json& d) { d["jewel"].erase("meshScale"); }},
      {"jewelsColor", [](nlohmann::json& d) { d["jewelsColor"].erase(5); }},
      {"minDistanceBwBonuses", [](nlohmann::json& d) { d["minDistanceBwBonuses"] = "five"; }},
      {"pointer.position",
       [](nlohmann::json& d) {
         d["pointer"]["position"] = {1, 2};
       }},
      {"burst.lifetime", [](nlohmann::json& d) { d["burst"]["lifetime"] = 3.0; }},
  };
  for (const Broken& c : cases) {
    // A fresh copy per case, so each document has a single fault and the message can only be about
    // that one.
    nlohmann::json d = doc;
    c.breakIt(d);
    try {
      ReadLevelTuning(TuningReader(d, "level.json"));
      // Reached only when nothing was thrown. It records the failure without ending the test, so
      // the remaining cases still run.
      ADD_FAILURE() << c.field << " was accepted";
    } catch (const TuningError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("level.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.field), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace gs
