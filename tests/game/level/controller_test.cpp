// The controller's frame loop: the climb, pause, game over and the singleton.
#include <gtest/gtest.h>

#include "platform/anim/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "support/level_fixture.h"

namespace gs {
namespace {

using Frame = test::LevelFixture;

// Steps a loaded level through start, pause, unpause and game over, and checks what the frames in
// between moved or left alone. In these climb cases the gap between cameraY and lastBallY decides
// whether the camera rises by the level's own speed or by a larger catch-up step.
struct ClimbCase {
  const char* name;
  int level;
  float cameraY, lastBallY;
  float expectedStep;  // per frame
};

class Climb : public test::LevelFixture, public ::testing::WithParamInterface<ClimbCase> {};

TEST_P(Climb, RaisesTheCameraEachFrame) {
  const ClimbCase c = GetParam();
  Load(c.level);
  control->StartLevel();
  camera->SetPosition(glm::vec3(0.3f, c.cameraY, -2.f));
  control->lastBallY = c.lastBallY;
  control->maxDistanceFromBalls = 3.f;
  // Exactly one frame, so the difference in height is the step itself; x and z must come through
  // untouched.
  world.Step();
  EXPECT_NEAR(camera->Position().y - c.cameraY, c.expectedStep, 1e-6f);
  EXPECT_FLOAT_EQ(camera->Position().x, 0.3f);
  EXPECT_FLOAT_EQ(camera->Position().z, -2.f);
}

// With the limit at 3, heights 2 and 5 leave a gap of exactly 3 and keep the normal step, while 1
// and 5 leave 4 and give 0.06. The gap counts in both directions: 9 over 5 is also 4, and the
// camera still rises, even on level 1, whose own speed is 0.
INSTANTIATE_TEST_SUITE_P(Cases, Climb,
                         ::testing::Values(ClimbCase{"LevelOneStands", 1, 1.f, 0.f, 0.f},
                                           ClimbCase{"NormalClimb", 9, 1.f, 0.f, 0.0039537f},
                                           ClimbCase{"GapOfExactlyTheDistanceIsNormal", 9, 2.f, 5.f, 0.0039537f},
                                           ClimbCase{"WiderGapCatchesUp", 9, 1.f, 5.f, 0.06f},
                                           ClimbCase{"CameraAboveTheReferenceCatchesUpToo", 1, 9.f, 5.f, 0.06f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Frame, NoClimbBeforeTheLevelStartsOrWhilePaused) {
  // Level 9 has a speed above zero; on level 1 the camera could stand still for that reason alone.
  Load(9);
  const float y = camera->Position().y;
  world.StepFrames(10);
  EXPECT_EQ(camera->Position().y, y);
  control->StartLevel();
  control->PauseMode();
  world.StepFrames(10);
  EXPECT_EQ(camera->Position().y, y);
  control->UnpauseMode();
  world.Step();
  EXPECT_GT(camera->Position().y, y);
}

TEST_F(Frame, PauseStopsTheColumnAndTheBackground) {
  Load(1);
  control->StartLevel();
  world.Step();
  control->PauseMode();
  EXPECT_FALSE(control->isGame);
  EXPECT_FALSE(control->rotationColumnAnimator->Enabled());
  // An empty list would let the loops below pass without checking anything.
  ASSERT_FALSE(control->backgroundParticle.empty());
  for (ParticleSystem* ps : control->backgroundParticle) EXPECT_TRUE(ps->IsPaused());
  const glm::quat turned = scene.levelParent->Rotation();
  world.StepFrames(30);
  EXPECT_EQ(scene.levelParent->Rotation(), turned);
  control->UnpauseMode();
  EXPECT_TRUE(control->isGame);
  EXPECT_TRUE(control->rotationColumnAnimator->Enabled());
  for (ParticleSystem* ps : control->backgroundParticle) EXPECT_TRUE(ps->IsPlaying());
  world.StepFrames(30);
  EXPECT_NE(scene.levelParent->Rotation(), turned);
}

// The column turns the level parent (column and helix together) at the tuned speed.
TEST_F(Frame, ColumnTurnsAtItsTunedSpeed) {
  Load(1);
  world.Step();
  const float before = scene.levelParent->EulerAngles().y;
  world.StepFrames(60);
  float turned = scene.levelParent->EulerAngles().y - before;
  // The angle wraps at 360: from 350 to 20 the difference is -330, and adding 360 gives the true
  // 30.
  if (turned < 0.f) turned += 360.f;
  EXPECT_NEAR(turned, tuning.columnTurnSpeed, 0.05f);
  EXPECT_EQ(spawn->column->Parent(), scene.levelParent);
}

TEST_F(Frame, GameOverFreezesTheLevelAndEmptiesTheQueue) {
  Load(2);
  control->StartLevel();
  // Long enough for the pointer to fade in, so the zero alpha checked further down shows that game
  // over faded it out.
  world.StepFrames(40);
  // References taken before the queue is emptied, to see that the balls themselves are destroyed
  // and not just dropped from the list.
  ObjectRef a = control->thrownBallsList[0], b = control->thrownBallsList[1];
  control->ShowGameOverUI();
  EXPECT_FALSE(control->isGame);
  EXPECT_TRUE(control->thrownBallsList.empty());
  EXPECT_FALSE(control->rotationColumnAnimator->Enabled());
  for (ParticleSystem* ps : control->backgroundParticle) EXPECT_TRUE(ps->IsPaused());
  // Destruction takes effect during the step, so the references are tested only after it.
  world.Step();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  world.StepFrames(30);
  EXPECT_EQ(control->defaultPointer->GetComponent<SpriteRenderer>()->color.a, 0.f);
  // A throw normally refills the queue; after game over it must add nothing.
  control->ThrowJewel();
  EXPECT_TRUE(control->thrownBallsList.empty());
  control->ShowGameOverUI();  // a second contact: the same, nothing more
  EXPECT_TRUE(control->thrownBallsList.empty());
}

TEST_F(Frame, PointerFadesInWhenTheLevelStarts) {
  Load(1);
  auto* sprite = control->defaultPointer->GetComponent<SpriteRenderer>();
  EXPECT_EQ(sprite->color, glm::vec4(1.f, 1.f, 1.f, 0.f));
  control->StartLevel();
  world.StepFrames(31);
  EXPECT_FLOAT_EQ(sprite->color.a, 1.f);
}

TEST_F(Frame, SecondControllerOnlyWarns) {
  Load(1);
  GameObject* other = world.CreateObject("Controller2");
  other->AddComponent<ControllerScript>();
  EXPECT_EQ(ControllerScript::Instance, control);
  EXPECT_TRUE(LogHas("Warning: multiple Controller2 (ControllerScript) in scene!"));
  GameObject* spawn2 = world.CreateObject("Spawn2");
  spawn2->AddComponent<SpawnScript>();
  EXPECT_EQ(SpawnScript::Instance, spawn);
  EXPECT_TRUE(LogHas("Warning: multiple Spawn2 (SpawnScript) in scene!"));
  // Removing the duplicate must not clear the Instance that still points to the first controller.
  world.Destroy(other);
  world.Step();
  EXPECT_EQ(ControllerScript::Instance, control);
}

}  // namespace
}  // namespace gs
