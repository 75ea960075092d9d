#pragma once
// A level scene for tests: the game's own level scene (every template, the
// tuning, the controller and the builder wired as in the game), with a plain
// camera node standing in for the camera rig (at yaw 0: (0, h, -2), facing
// the column's axis, the ready spot 1.5 ahead on the jewel line). Preferences and analytics live in a fresh
// temporary folder. Helpers build hand-made chains of given colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/thrown_jewel_script.h"
#include "game/level/controller_script.h"
#include "game/scene/level_scene.h"
#include "game/scene/level_tuning.h"
#include "game/scene/tuning_reader.h"
#include "game/spawn/spawn_script.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/analytics.h"
#include "platform/store/prefs.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace gs::test {

class LevelFixture : public ::testing::Test {
 protected:
  static constexpr float kCameraHeight = 3.2f;

  void SetUp() override { world.GetLog().SetEcho(false); }

  // Stores "Level" and "Music", then loads a scene with the level built.
  void Load(int level = 1, int music = 0, bool testMode = false) {
    world.System<Prefs>().SetFolder(dir.Path());
    world.System<Analytics>().SetFolder(dir.Path());
    world.System<Prefs>().SetInt("Level", level);
    world.System<Prefs>().SetInt("Music", music);
    tuning = LoadLevelTuning();
    tuning.testMode = testMode;
    world.RegisterScene("Level", [this](World& w) {
      camera = w.CreateObject("Camera");
      camera->tag = "MainCamera";
      camera->SetPosition(glm::vec3(0.f, kCameraHeight, -2.f));
      LevelSceneCamera cam;
      cam.node = camera;
      cam.firstBallPos = glm::vec3(0.f, -0.2f, 1.5f);
      cam.secondBallPos = glm::vec3(0.3f, -0.5f, 1.1f);
      cam.maxDistanceFromBalls = 3.4f;
      scene = BuildLevelScene(w, tuning, cam);
    });
    world.LoadScene(0);
    control = scene.controller;
    spawn = scene.spawn;
  }

  std::vector<ControllerScript::BallsStruct>& Chain() { return control->ballsList; }

  std::vector<int> Colours() {
    std::vector<int> out;
    for (const auto& e : Chain()) out.push_back(e.activeNum);
    return out;
  }

  // A jewel of colour c standing at chain index i, as the builder makes them.
  GameObject* MakeJewel(int c, int i) {
    GameObject* jewel = world.Instantiate(*spawn->jewelPrefab, spawn->parentTransform.get());
    jewel->name = std::to_string(i);
    GameObject* model = jewel->GetChild(c);
    model->SetActive(true);
    MaterialPropertyBlock block;
    block.SetColor(MeshRenderer::kColor, spawn->GetColor(c));
    model->GetChild(0)->GetComponent<MeshRenderer>()->SetPropertyBlock(block);
    spawn->EnsureSlots(i);
    jewel->SetLocalPosition(spawn->deltaPos[static_cast<size_t>(i)]);
    jewel->SetLocalEulerAngles(spawn->deltaRot[static_cast<size_t>(i)]);
    return jewel;
  }

  // Replaces the built chain with one of the given colour numbers (-1: a
  // bonus object of the given template index `bonus`).
  void MakeChain(const std::vector<int>& colours, int bonus = 3) {
    for (auto& e : Chain())
      if (e.ball) world.Destroy(e.ball.get());
    Chain().clear();
    std::fill(spawn->colorStatistics.begin(), spawn->colorStatistics.end(), 0);
    int maxColour = 0;
    for (int c : colours) maxColour = std::max(maxColour, c);
    if (maxColour + 1 > spawn->colorCount) {
      spawn->colorCount = maxColour + 1;
      spawn->colorStatistics.resize(static_cast<size_t>(spawn->colorCount), 0);
    }
    for (size_t i = 0; i < colours.size(); ++i) {
      const int idx = static_cast<int>(i);
      if (colours[i] >= 0) {
        Chain().emplace_back(MakeJewel(colours[i], idx), colours[i]);
        spawn->colorStatistics[static_cast<size_t>(colours[i])] += 1;
      } else {
        GameObject* b =
            world.Instantiate(*spawn->bonusesPrefabs[static_cast<size_t>(bonus)], spawn->parentTransform.get());
        b->name = std::to_string(idx);
        spawn->EnsureSlots(idx);
        b->SetLocalPosition(spawn->deltaPos[i]);
        Chain().emplace_back(b, -1);
      }
    }
    spawn->ballCount = static_cast<int>(colours.size());
  }

  // A throwable jewel of colour c, as the supply makes it.
  GameObject* Thrown(int c) {
    GameObject* ball = world.Instantiate(*spawn->thrownJewelPrefab);
    ball->GetChild(c)->SetActive(true);
    MaterialPropertyBlock block;
    block.SetColor(MeshRenderer::kColor, spawn->GetColor(c));
    ball->GetChild(c)->GetChild(0)->GetComponent<MeshRenderer>()->SetPropertyBlock(block);
    ball->GetComponent<ThrownJewelScript>()->myColor = spawn->GetColor(c);
    return ball;
  }

  // The chain's invariants: names equal indices, each entry stands in its
  // slot (once glides are over), and the colour statistics count the jewels.
  void ExpectInvariants(bool checkSlots = true) {
    std::vector<int> counts(spawn->colorStatistics.size(), 0);
    for (size_t i = 0; i < Chain().size(); ++i) {
      const auto& e = Chain()[i];
      ASSERT_TRUE(e.ball) << "entry " << i << " lost its object";
      EXPECT_EQ(e.ball->name, std::to_string(i));
      if (e.activeNum >= 0) {
        ASSERT_LT(static_cast<size_t>(e.activeNum), counts.size());
        counts[static_cast<size_t>(e.activeNum)] += 1;
        EXPECT_EQ(e.ball->tag, "Ball");
        EXPECT_TRUE(e.ball->GetChild(e.activeNum)->ActiveSelf()) << "entry " << i;
      }
      if (checkSlots && i < spawn->deltaPos.size()) {
        const glm::vec3 d = e.ball->LocalPosition() - spawn->deltaPos[i];
        EXPECT_LT(glm::length(d), 1e-4f) << "entry " << i << " is not in its slot";
      }
    }
    EXPECT_EQ(counts, spawn->colorStatistics);
  }

  bool LogHas(const std::string& line) { return world.GetLog().Contains(line); }

  TempDir dir;
  TestWorld world;
  LevelTuning tuning;
  LevelScene scene;
  GameObject* camera = nullptr;
  ControllerScript* control = nullptr;
  SpawnScript* spawn = nullptr;
};

}  // namespace gs::test
