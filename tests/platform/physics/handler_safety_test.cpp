// What trigger handlers may do to the scene while entries are being delivered.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace gs::test {
namespace {

// A ball that crosses the ring and then a jewel in one frame.
class HandlerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    ring = Box("ring", {0, 0.2f, 0}, {1, 0.02f, 1}, true);
    jewel = Sphere("jewel", {0, 0.6f, 0}, 0.1f, true);
    ball = Sphere("ball", {0, -0.5f, 0}, 0.05f, false);
    Kinematic(ball);
    world.Step();
  }
  void Throw() {
    ball->SetPosition({0, 1.f, 0});
    world.Step();
  }
  std::function<void(EntryRecorder&, GameObject&)>& OnEnter(GameObject* obj) {
    return obj->GetComponent<EntryRecorder>()->onEnter;
  }
  GameObject* ring = nullptr;
  GameObject* jewel = nullptr;
  GameObject* ball = nullptr;
};

TEST_F(HandlerTest, DestroyingTheOtherTakesEffectAtFrameEnd) {
  OnEnter(ring) = [](EntryRecorder& self, GameObject& other) { self.world().Destroy(&other); };
  ObjectRef ballRef = ball->Ref();
  Throw();
  // The rest of the frame still sees the ball, as destruction waits for the frame's end.
  EXPECT_EQ(Take(), (Log{"ring<ball", "ball<ring", "jewel<ball", "ball<jewel"}));
  EXPECT_FALSE(ballRef);
  EXPECT_EQ(Physics().ContactCount(VolumeOf(jewel)), 1);  // forgotten at the next step
  world.StepFrames(2);
  EXPECT_EQ(Physics().ContactCount(VolumeOf(jewel)), 0);
  EXPECT_EQ(Take(), Log{});
}

TEST_F(HandlerTest, DestroyingItselfLeavesTheOtherEntriesIntact) {
  OnEnter(ring) = [](EntryRecorder& self, GameObject&) { self.world().Destroy(&self.gameObject()); };
  ObjectRef ringRef = ring->Ref();
  Throw();
  EXPECT_EQ(Take(), (Log{"ring<ball", "ball<ring", "jewel<ball", "ball<jewel"}));
  EXPECT_FALSE(ringRef);
  world.Step();
  EXPECT_EQ(Physics().ColliderCount(), 2u);
}

TEST_F(HandlerTest, VolumeSwitchedOffByAnEarlierHandlerHearsNothing) {
  OnEnter(ring) = [this](EntryRecorder&, GameObject&) { VolumeOf(jewel).SetEnabled(false); };
  Throw();
  EXPECT_EQ(Take(), (Log{"ring<ball", "ball<ring"}));
}

TEST_F(HandlerTest, ObjectSwitchedOffByAnEarlierHandlerHearsNothing) {
  OnEnter(ring) = [](EntryRecorder&, GameObject& other) { other.SetActive(false); };
  Throw();
  // The ball went inactive after the ring heard of it: its own side and the jewel's entry are dropped.
  EXPECT_EQ(Take(), (Log{"ring<ball"}));
}

TEST_F(HandlerTest, VolumeSpawnedByAHandlerCountsFromTheNextStep) {
  OnEnter(jewel) = [this](EntryRecorder&, GameObject& other) {
    // The jewel joins the column in the ball's place: a new trigger on top of the ball.
    Sphere("joined", other.Position(), 0.1f, true);
  };
  Throw();
  EXPECT_EQ(Take(), (Log{"ring<ball", "ball<ring", "jewel<ball", "ball<jewel"}));
  world.Step();
  EXPECT_EQ(Take(), (Log{"joined<ball", "ball<joined"}));
}

TEST_F(HandlerTest, HandlerMovingTheOtherAway) {
  OnEnter(ring) = [](EntryRecorder&, GameObject& other) { other.SetPosition({5, 0, 0}); };
  Throw();
  // This step's entries were found before the move; the ball is gone from the column from the next step on.
  EXPECT_EQ(Take(), (Log{"ring<ball", "ball<ring", "jewel<ball", "ball<jewel"}));
  world.Step();
  EXPECT_EQ(Physics().ContactCount(VolumeOf(jewel)), 0);
}

TEST_F(HandlerTest, SceneLoadedFromAHandlerEndsTheDelivery) {
  int built = 0;
  world.RegisterScene("Game", [&built](World&) { ++built; });
  OnEnter(ring) = [](EntryRecorder& self, GameObject&) { self.world().LoadSceneByName("Game"); };
  Throw();
  EXPECT_EQ(built, 1);
  EXPECT_EQ(Take(), (Log{"ring<ball"}));
  EXPECT_EQ(Physics().ColliderCount(), 0u);
  world.StepFrames(2);
  EXPECT_EQ(Take(), Log{});
}

}  // namespace
}  // namespace gs::test
