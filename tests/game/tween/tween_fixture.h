#pragma once
// A world with one host component on which the tests start tween tasks, and
// small helpers for counting a task's steps. Step 1 is the one that runs
// inside the start; step n runs in the (n - 1)-th frame after it.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/tween/lerp_functions.h"
#include "support/test_world.h"

namespace gs::test {

class TweenHost : public Component<TweenHost> {};

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() {
    hostObject = world.CreateObject("host");
    host = hostObject->AddComponent<TweenHost>();
    world.Step();  // tasks start between frames, as a component's handler would start them
  }

  TaskHandle Start(Task task) { return host->StartCoroutine(std::move(task)); }

  // Runs frames until step `n` of a task started just before has run.
  void RunUntilStep(int n) { world.StepFrames(n - 1); }

  // Steps frames until the task ends and returns the number of its ending step
  // (1 if it ended inside the start), or 0 if it still runs after `limit` steps.
  // `stepsRun` says how many steps have run already.
  int EndStep(const TaskHandle& handle, int stepsRun = 1, int limit = 5000) {
    for (int step = stepsRun; step <= limit; ++step) {
      if (!handle.Running()) return step;
      world.Step();
    }
    return 0;
  }

  TestWorld world;
  GameObject* hostObject = nullptr;
  TweenHost* host = nullptr;
};

// One widget object carrying every kind of value target.
struct Targets {
  GameObject* obj = nullptr;
  Image* image = nullptr;
  RawImage* raw = nullptr;
  SpriteRenderer* sprite = nullptr;
  Text* text = nullptr;
  AudioSource* audio = nullptr;
  RectTransform* rect = nullptr;
};

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two rotations are the same whatever Euler triple describes them.
inline void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.f, 1e-5f);
}

}  // namespace gs::test
