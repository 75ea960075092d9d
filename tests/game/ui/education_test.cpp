// The tutorial: a first run skips the menu and teaches a tap (lesson 0) and a
// sideways drag (lesson 1) inside the first level, each with its hint;
// finishing it is stored.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/ui/education_script.h"
#include "support/game_scene_fixture.h"

namespace gs {
namespace {

class EducationTest : public test::GameSceneFixture {
 protected:
  bool FingerOn(int i) { return widget(i == 0 ? "finger0" : "finger1").ActiveSelf(); }
  // Lesson 0 done by a tap once the level runs.
  void PassLessonZero() {
    StepSeconds(0.5f);
    ASSERT_TRUE(controller().isGame);
    throws = 0;
    Tap();
    ASSERT_EQ(ui().educationStep, 1);
  }
  void Drag(float fromX, float toX, float toY = test::kFreeY) {
    Down(fromX);
    Step();
    Move(toX, toY);
    Step();
    Up(toX, toY);
    Step();
  }
};

TEST_F(EducationTest, AFirstRunSkipsTheMenuShowsTheFirstHintAndStartsTheLevel) {
  Load({});
  EXPECT_EQ(ui().cps, ControlPanelState::Education);
  EXPECT_FALSE(ui().isMovementEnabled);
  EXPECT_FALSE(widget("playButton").ActiveSelf());
  EXPECT_TRUE(widget("playPanel").ActiveSelf());
  EXPECT_TRUE(FingerOn(0));
  EXPECT_FALSE(FingerOn(1));
  Step(14);
  EXPECT_FALSE(controller().isGame);
  Step();
  EXPECT_TRUE(controller().isGame) << "0.25 s after the scene started";
  // Both menu buttons had a slide home and a slide away started in the same
  // frame: they end off screen, and stay there.
  StepSeconds(1.f);
  const glm::vec3 hiddenSetting = ui().settingButtonPos + glm::vec3(0.f, 2000.f, 0.f);
  const glm::vec3 hiddenPlay = ui().playButtonPos - glm::vec3(0.f, 2000.f, 0.f);
  EXPECT_EQ(widget("settingButton").LocalPosition(), hiddenSetting);
  EXPECT_EQ(widget("playButton").LocalPosition(), hiddenPlay);
  EXPECT_EQ(widget("levelsButton").LocalPosition(), ui().levelsButtonPos - glm::vec3(0.f, 2000.f, 0.f));
  EXPECT_EQ(widget("pauseButton").LocalPosition(), ui().pauseButtonPos);
  StepSeconds(2.f);
  EXPECT_EQ(widget("settingButton").LocalPosition(), hiddenSetting);
  EXPECT_EQ(widget("playButton").LocalPosition(), hiddenPlay);
}

TEST_F(EducationTest, ATapBeforeTheLevelStartsMovesOnWithoutAThrow) {
  Load({});
  Tap();
  EXPECT_EQ(ui().educationStep, 1);
  EXPECT_TRUE(ui().isMovementEnabled);
  EXPECT_FALSE(FingerOn(0));
  EXPECT_TRUE(FingerOn(1));
  EXPECT_TRUE(controller().thrownBallsList.empty()) << "the level had not started";
  EXPECT_EQ(ui().cps, ControlPanelState::Education);
}

TEST_F(EducationTest, LessonZeroPressTurnsNothing) {
  Load({});
  StepSeconds(0.5f);
  const float angle = camera().newAngle;
  Down(500.f);
  Step();
  Move(900.f);
  Step();
  EXPECT_EQ(camera().newAngle, angle);
  Up(900.f);
  Step();
  EXPECT_EQ(throws, 1) << "the tap throws";
  EXPECT_EQ(ui().educationStep, 1);
}

// Lesson 0's hint stands still; lesson 1's fingertip shows the drag: it
// slides sideways to either side and back, again and again while the lesson
// lasts, and the words stay put.
TEST_F(EducationTest, TheDragLessonsFingertipSlidesSidewaysAndBack) {
  Load({});
  const glm::vec3 still = widget("finger0").LocalPosition();
  StepSeconds(3.f);
  EXPECT_EQ(widget("finger0").LocalPosition(), still);
  PassLessonZero();
  EducationScript& tutorial = *EducationScript::Instance;
  GameObject& hand = widget("finger1Hand");
  const glm::vec3 home = hand.LocalPosition();
  const glm::vec3 words = widget("finger1Text").LocalPosition();
  // One round: a reach right, two across, one back, then the rest.
  const int round = static_cast<int>((4.f * tutorial.dragStroke + tutorial.dragRest) * 60.f + 0.5f);
  float left = 0.f, right = 0.f;
  int homeAgain = 0;
  for (int f = 0; f < 2 * round + 2; ++f) {
    Step();
    const glm::vec3 p = hand.LocalPosition();
    EXPECT_EQ(p.y, home.y);
    left = std::min(left, p.x - home.x);
    right = std::max(right, p.x - home.x);
    if (f > 0 && p == home) ++homeAgain;
  }
  // Each stroke starts in the frame the last one lands, so the turning points
  // are seen a step past them.
  EXPECT_NEAR(right, tutorial.dragReach, 0.5f);
  EXPECT_NEAR(left, -tutorial.dragReach, 0.5f);
  EXPECT_GE(homeAgain, 2) << "back where it started, round after round";
  EXPECT_GT(tutorial.dragReach, 100.f) << "a drag a player can see";
  EXPECT_EQ(widget("finger1Text").LocalPosition(), words);
  Drag(500.f, 560.f);  // the lesson done: the hint goes with it
  EXPECT_FALSE(FingerOn(1));
}

// Lesson 1 ends only with a release more than 5 pixels, sideways, from the press.
struct LessonOneCase {
  float toX, toY;
  bool ends;
};

class LessonOneTest : public EducationTest, public ::testing::WithParamInterface<LessonOneCase> {};

TEST_P(LessonOneTest, OnlyASidewaysDragOfMoreThanFivePixelsEndsTheTutorial) {
  Load({});
  PassLessonZero();
  Step(10);  // past the shot delay
  const int before = throws;
  Drag(500.f, GetParam().toX, GetParam().toY);
  Step(10);
  const bool ended = GetParam().ends;
  EXPECT_EQ(throws - before, ended ? 1 : 0);
  EXPECT_EQ(ui().cps, ended ? ControlPanelState::Ball : ControlPanelState::Education);
  EXPECT_EQ(prefs().GetInt("Education"), ended ? 1 : 0);
  EXPECT_EQ(FingerOn(1), !ended);
  EXPECT_EQ(world.Find("Education")->ActiveSelf(), !ended);
  EXPECT_EQ(ui().educationStep, 1);
}

INSTANTIATE_TEST_SUITE_P(Drags, LessonOneTest,
                         ::testing::Values(LessonOneCase{505.f, test::kFreeY, false},
                                           LessonOneCase{495.f, test::kFreeY, false},
                                           LessonOneCase{506.f, test::kFreeY, true},
                                           LessonOneCase{494.f, test::kFreeY, true},
                                           LessonOneCase{500.f, 300.f, false}));  // vertical only

// A quick click puts its press and release in one frame, so no drag step
// runs between them: it is a tap, not a drag from wherever the finger was
// seen last (nowhere yet, or at the end of an earlier short drag).
struct QuickClickCase {
  const char* name;
  float earlierDragTo;  // < 0: no earlier drag in this lesson
};

class QuickClickTest : public EducationTest, public ::testing::WithParamInterface<QuickClickCase> {};

TEST_P(QuickClickTest, InLessonOneIsNotADrag) {
  Load({});
  PassLessonZero();
  Step(10);
  if (GetParam().earlierDragTo >= 0.f) Drag(500.f, GetParam().earlierDragTo);
  Step(10);
  Down(900.f);
  Up(900.f);
  Step(2);
  EXPECT_EQ(ui().cps, ControlPanelState::Education);
  EXPECT_EQ(prefs().GetInt("Education"), 0);
  EXPECT_TRUE(FingerOn(1));
}

INSTANTIATE_TEST_SUITE_P(Clicks, QuickClickTest,
                         ::testing::Values(QuickClickCase{"FirstInTheLesson", -1.f},
                                           QuickClickCase{"AfterAShortDragElsewhere", 503.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EducationTest, TheLessonComparesTheLastDragStepNotTheReleasePoint) {
  Load({});
  PassLessonZero();
  Step(10);
  Down(500.f);
  Step();
  Move(520.f);
  Step();
  Up(500.f);  // back at the press point, but the latest drag step saw 520
  Step();
  EXPECT_EQ(ui().cps, ControlPanelState::Ball);
}

TEST_F(EducationTest, RightAfterTheTutorialTheNextReleaseThrowsAtOnce) {
  Load({});
  PassLessonZero();
  Step(10);
  Drag(500.f, 560.f);
  ASSERT_EQ(ui().cps, ControlPanelState::Ball);
  const int before = throws;
  Tap();  // released two frames after the tutorial's own throw
  EXPECT_EQ(throws, before + 1);
}

TEST_F(EducationTest, AReloadBeforeTheEndStartsTheTutorialAgain) {
  Load({});
  PassLessonZero();
  ui().Restart();
  Step();
  EXPECT_EQ(ui().cps, ControlPanelState::Education);
  EXPECT_EQ(ui().educationStep, 0);
  EXPECT_TRUE(FingerOn(0));
  EXPECT_FALSE(FingerOn(1));
}

TEST_F(EducationTest, OnceFinishedLaterScenesShowTheMenuAndNoHint) {
  Load({{"Education", 1}});
  EXPECT_FALSE(world.Find("Education")->ActiveSelf());
  EXPECT_EQ(ui().cps, ControlPanelState::Ball);
  EXPECT_TRUE(widget("playButton").ActiveSelf());
  StepSeconds(1.f);
  EXPECT_EQ(widget("playButton").LocalPosition(), ui().playButtonPos);
  EXPECT_FALSE(FingerOn(0));
  EXPECT_FALSE(FingerOn(1));
  EXPECT_FALSE(controller().isGame);
}

TEST_F(EducationTest, ASecondTutorialWarnsAndTheLessonsReachTheFirst) {
  Load({});
  EducationScript* first = EducationScript::Instance;
  GameObject* extra = world.CreateObject("Extra");
  extra->AddComponent<EducationScript>();
  EXPECT_EQ(EducationScript::Instance, first);
  EXPECT_TRUE(world.GetLog().Contains("Warning: multiple Extra (EducationScript) in scene!"));
}

}  // namespace
}  // namespace gs
