// Touch control of the game interface: a drag turns the camera by the finger's
// horizontal distance from the press, a release throws, and the control
// panel's state decides what presses and releases mean.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/services/haptics.h"
#include "support/game_scene_fixture.h"

namespace gs {
namespace {

class TouchTest : public test::GameSceneFixture {
 protected:
  // The drag value handed to MoveCamera in the latest frame.
  float LastDrag() { return (camera().newAngle - camera().startY) / static_cast<float>(camera().powerOfRotation); }
  float Yaw() { return camera().gameObject().EulerAngles().y; }
  size_t Haptics() { return world.System<gs::Haptics>().Recorded().size(); }
  // A level played, and a drag under way in it: pressed at x = 500, moved to 600.
  void PlayAndDrag() {
    Load();
    Play();
    Down(500.f);
    Step();
    Move(600.f);
    Step();
  }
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
  controller().ReadyToOpenChest(glm::vec3(0.f, 10.f, 0.f));  // the chest opens: the panel goes to Pause
  ASSERT_EQ(ui().cps, ControlPanelState::Pause);
  const float angle = camera().newAngle;
  // The touch surface is off once the chest opened; these are the handlers
  // the surface would call.
  ui().ClickDown();
  EXPECT_FALSE(ui().onClick) << "no drag in Pause";
  ui().ClickUp();
  EXPECT_EQ(camera().newAngle, angle);
  EXPECT_FALSE(widget("finishPanel").ActiveSelf()) << "skipping is not allowed yet";
  StepSeconds(0.6f);
  ui().ClickDown();
  EXPECT_TRUE(widget("finishPanel").ActiveSelf()) << "the press skips to the finish";
}

// Pausing or losing in the middle of a drag switches the touch surface off
// under the finger: the camera stops following it there, and its release
// neither throws, nor asks for a haptic impact, nor starts the shot delay.
enum class Interrupt { Pause, GameOver };

class HeldFingerTest : public TouchTest, public ::testing::WithParamInterface<Interrupt> {};

TEST_P(HeldFingerTest, ASurfaceSwitchedOffUnderTheFingerEndsItsDrag) {
  PlayAndDrag();
  if (GetParam() == Interrupt::Pause) {
    Press("pauseButton");  // as Escape or leaving the window does
  } else {
    controller().ShowGameOverUI();
  }
  Step();
  ASSERT_FALSE(widget("playPanel").ActiveSelf());
  const float angle = camera().newAngle;
  const size_t impacts = Haptics();
  Move(900.f);
  Step(3);
  EXPECT_EQ(camera().newAngle, angle) << "the camera no longer follows the finger";
  Up(900.f);
  Step();
  EXPECT_EQ(Haptics(), impacts);
  EXPECT_FALSE(ui().delayBwShots);
  EXPECT_FALSE(ui().onClick);
  EXPECT_EQ(throws, 0);
}

INSTANTIATE_TEST_SUITE_P(Interruptions, HeldFingerTest, ::testing::Values(Interrupt::Pause, Interrupt::GameOver),
                         [](const auto& info) { return info.param == Interrupt::Pause ? "Pause" : "GameOver"; });

// The system takes the gesture (a notification pulled down, a swipe of its
// own): the drag ends where it was, without a throw, and the next touch
// plays as ever.
TEST_F(TouchTest, ACancelledTouchEndsItsDragWithoutAThrow) {
  PlayAndDrag();
  Cancel(620.f);
  Step();
  const float angle = camera().newAngle;
  const size_t impacts = Haptics();
  EXPECT_FALSE(ui().onClick);
  Move(900.f);
  Up(900.f);  // a lift the browser may still send
  Step(12);
  EXPECT_EQ(camera().newAngle, angle) << "the camera no longer follows";
  EXPECT_EQ(throws, 0);
  EXPECT_EQ(Haptics(), impacts);
  Tap();
  EXPECT_EQ(throws, 1);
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
