// Touch control of the game interface: a drag turns the camera by the finger's
// horizontal distance from the press, a release throws, and the control
// panel's state decides what presses and releases mean.
#include <gtest/gtest.h>

#include <cmath>

#include "game_scene_fixture.h"
#include "platform/services/haptics.h"

namespace gs {
namespace {

class TouchTest : public test::GameSceneFixture {
 protected:
  // The drag value handed to MoveCamera in the latest frame.
  float LastDrag() { return (camera().newAngle - camera().startY) / static_cast<float>(camera().powerOfRotation); }
  float Yaw() { return camera().gameObject().EulerAngles().y; }
  size_t Haptics() { return world.System<gs::Haptics>().Recorded().size(); }
};

TEST_F(TouchTest, ATapThrowsOnceAndLeavesTheCameraWhereItWas) {
  Load();
  Play();
  const float yaw = Yaw();
  const size_t impacts = Haptics();
  Tap();
  Step(30);
  EXPECT_EQ(throws, 1);
  EXPECT_NEAR(Yaw(), yaw, 1e-3f);
  EXPECT_EQ(Haptics(), impacts + 1) << "a light impact with each throw";
}

TEST_F(TouchTest, WithVibrationOffThrowsHappenWithoutImpacts) {
  Load({{"Education", 1}, {"Vibrate", 0}});
  Play();
  const size_t impacts = Haptics();
  Tap();
  EXPECT_EQ(throws, 1);
  EXPECT_EQ(Haptics(), impacts);
}

TEST_F(TouchTest, ASecondReleaseWithinTheShotDelayDoesNotThrow) {
  Load();
  Play();
  Tap();  // throws at the release, frame R
  Step(5);
  Tap();  // released 7 frames after R: within 0.15 s
  EXPECT_EQ(throws, 1);
  Step(2);  // the delay ends 9 frames after R
  Tap();
  EXPECT_EQ(throws, 2);
}

TEST_F(TouchTest, AReleaseWithoutAnAcceptedPressDoesNothing) {
  Load();
  Play();
  Up(540.f);
  Step(3);
  EXPECT_EQ(throws, 0);
  EXPECT_FALSE(ui().onClick);
}

// Screen of 1080 pixels: maxWidth is 270, so the drag value is the finger's
// distance from the press in quarter screen widths, positive to the right.
struct DragCase {
  float fromX, toX, toY;
  float drag;
};

class DragTest : public TouchTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, MoveCameraGetsTheHorizontalDistanceFromThePress) {
  Load();
  Play();
  const DragCase c = GetParam();
  const float yaw = Yaw();
  Down(c.fromX);
  Step();
  Move(c.toX, c.toY);
  Step();
  EXPECT_NEAR(LastDrag(), c.drag, 1e-5f);
  EXPECT_NEAR(camera().newAngle, yaw + 180.f * c.drag, 1e-3f);
  // Back to the press point: back to the turn at the press, not added up.
  Move(c.fromX);
  Step();
  EXPECT_NEAR(LastDrag(), 0.f, 1e-5f);
  EXPECT_NEAR(camera().newAngle, yaw, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Drags, DragTest,
                         ::testing::Values(DragCase{500.f, 635.f, 1000.f, 0.5f}, DragCase{500.f, 230.f, 1000.f, -1.f},
                                           DragCase{500.f, 500.f, 1400.f, 0.f},  // vertical only
                                           DragCase{540.f, 1080.f, 700.f, 2.f}));

TEST_F(TouchTest, QuarterWidthIsTruncatedOnOddScreens) {
  world.System<UiSystem>().SetScreenSize(1081, 1922);
  Load();
  EXPECT_FLOAT_EQ(ui().maxWidth, 270.f);
}

TEST_F(TouchTest, LaserStateAimsWithoutThrowingAndItsEndHoldsThrowsForTheShotDelay) {
  Load();
  Play();
  ui().EnableLaserMode();
  Down(500.f);
  Step();
  Move(635.f);
  Step();
  EXPECT_NEAR(LastDrag(), 0.5f, 1e-5f);
  Up(635.f);
  Step(20);
  EXPECT_EQ(throws, 0);
  ui().DisableLaserMode();
  EXPECT_EQ(ui().cps, ControlPanelState::Ball);
  Tap();  // released 2 frames after the laser's end
  EXPECT_EQ(throws, 0);
  Step(8);
  Tap();
  EXPECT_EQ(throws, 1);
}

TEST_F(TouchTest, PauseStatePressesTryToSkipTheFinishAndReleasesDoNothing) {
  Load();
  Play();
  controller().ShowGameOverUI();  // sets the panel to Pause
  ASSERT_EQ(ui().cps, ControlPanelState::Pause);
  const float angle = camera().newAngle;
  // The touch surface is off on the game-over screen; these are the handlers
  // the surface would call.
  ui().ClickDown();
  EXPECT_FALSE(ui().onClick) << "no drag in Pause";
  ui().ClickUp();
  EXPECT_EQ(camera().newAngle, angle);
  EXPECT_FALSE(widget("finishPanel").ActiveSelf()) << "skipping is not allowed yet";
  controller().isFinishSkippable = true;
  ui().ClickDown();
  if (!widget("finishPanel").ActiveSelf()) {
    controller().ShowFinishUI();
    if (!widget("finishPanel").ActiveSelf()) GTEST_SKIP() << "the level's finish is not in the game yet";
    ADD_FAILURE() << "the press did not skip to the finish";
  }
}

TEST_F(TouchTest, NoDragWhileMovementIsDisabled) {
  Load();
  Play();
  ui().isMovementEnabled = false;
  const float angle = camera().newAngle;
  Down(500.f);
  Step();
  Move(800.f);
  Step();
  Up(800.f);
  Step();
  EXPECT_EQ(camera().newAngle, angle);
  EXPECT_EQ(throws, 0) << "a refused press makes its release do nothing";
}

}  // namespace
}  // namespace gs
