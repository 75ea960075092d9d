// The pause and pointer bonuses: what they change while they run, and their
// end, which waits for the game to run again.
#include <gtest/gtest.h>

#include <string>

#include "game/actors/thrown_jewel_script.h"
#include "game/rules/jewel_layout.h"
#include "game/scene/level_templates.h"
#include "support/bonus_fixture.h"

namespace gs {
namespace {

enum class Kind { Pause, Pointer };

struct TimedCase {
  const char* name;
  Kind kind;
  float lasts;  // seconds
  float retry;  // seconds between tries while the game is not running
};

class TimedBonus : public test::BonusFixture, public ::testing::WithParamInterface<TimedCase> {
 protected:
  void Begin() {
    LoadBonusLevel(10);
    MakeChain(Alternating(60));
    control->StartLevel();
    StepSeconds(0.7f);
    control->rotationColumnAnimator->SetEnabled(true);
    levelSpeed = control->speed;
    ASSERT_GT(levelSpeed, 0.f);
    if (GetParam().kind == Kind::Pause) {
      control->HitPause();
    } else {
      control->HitPointer();
    }
  }
  // Whether the bonus still shows its effect.
  bool Running() {
    if (GetParam().kind == Kind::Pause) return control->speed == 0.f && !control->rotationColumnAnimator->Enabled();
    return control->pointerObject->ActiveSelf();
  }
  float levelSpeed = 0.f;
};

TEST_P(TimedBonus, EndsOnTimeWhileTheGameRuns) {
  Begin();
  EXPECT_TRUE(Running());
  StepSeconds(GetParam().lasts - 0.05f);
  EXPECT_TRUE(Running());
  StepSeconds(0.1f);
  EXPECT_FALSE(Running());
  if (GetParam().kind == Kind::Pause) {
    EXPECT_FLOAT_EQ(control->speed, levelSpeed);
    EXPECT_TRUE(control->rotationColumnAnimator->Enabled());
  }
}

// Paused at 1 s and resumed 1 s after the end fell due: the end comes at the
// first retry after resuming (retries every `retry` seconds from the due time).
TEST_P(TimedBonus, AnEndDueWhilePausedWaitsForTheNextTryAfterResuming) {
  Begin();
  const TimedCase& c = GetParam();
  StepSeconds(1.f);
  control->PauseMode();
  StepSeconds(c.lasts);  // 1 s past the due time
  EXPECT_TRUE(c.kind == Kind::Pause ? control->speed == 0.f : control->pointerObject->ActiveSelf());
  control->UnpauseMode();
  // The first try after resuming, counted from the due time.
  float firstTry = c.retry;
  while (firstTry < 1.f) firstTry += c.retry;
  StepSeconds(firstTry - 1.f - 0.05f);
  EXPECT_TRUE(c.kind == Kind::Pause ? control->speed == 0.f : control->pointerObject->ActiveSelf())
      << "still running just before the try";
  StepSeconds(0.1f);
  EXPECT_FALSE(Running());
}

INSTANTIATE_TEST_SUITE_P(Bonuses, TimedBonus,
                         ::testing::Values(TimedCase{"Pause", Kind::Pause, 6.f, 0.3f},
                                           TimedCase{"Pointer", Kind::Pointer, 7.f, 3.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

using TimedBonuses = test::BonusFixture;

// Resuming switches the column's turn back on at once, but the climb stays
// stopped until the bonus ends.
TEST_F(TimedBonuses, ResumingDuringThePauseBonusTurnsTheColumnButKeepsTheClimbStopped) {
  LoadBonusLevel(10);
  MakeChain(Alternating(60));
  control->StartLevel();
  control->rotationColumnAnimator->SetEnabled(true);
  control->HitPause();
  StepSeconds(1.f);
  control->PauseMode();
  StepSeconds(1.f);
  control->UnpauseMode();
  EXPECT_TRUE(control->rotationColumnAnimator->Enabled());
  EXPECT_EQ(control->speed, 0.f);
}

// A second pause pickup while one runs keeps the climb stopped until its own
// end, 6 s after it, and then the level's speed comes back (it used to save
// the stopped speed and leave the climb at 0 for the rest of the level).
TEST_F(TimedBonuses, OverlappingPausePickupsStopTheClimbUntilTheLastEnds) {
  LoadBonusLevel(10);
  MakeChain(Alternating(60));
  control->StartLevel();
  StepSeconds(0.7f);
  const float levelSpeed = control->speed;
  ASSERT_GT(levelSpeed, 0.f);
  control->HitPause();
  StepSeconds(2.f);
  control->HitPause();
  StepSeconds(4.5f);  // the first end has come and gone
  EXPECT_EQ(control->speed, 0.f);
  EXPECT_FALSE(control->rotationColumnAnimator->Enabled());
  StepSeconds(2.f);  // past the second end
  EXPECT_FLOAT_EQ(control->speed, levelSpeed);
  EXPECT_TRUE(control->rotationColumnAnimator->Enabled());
}

// The colour pointer shows the ready ball's colour (and its colour's mark),
// fading in, while the white one fades out; each throw repaints it with the
// new ready ball.
TEST_F(TimedBonuses, ThePointerShowsTheReadyBallsColour) {
  LoadBonusLevel(10);
  MakeChain(Alternating(60));
  control->StartLevel();
  StepSeconds(0.7f);
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(Alpha(control->defaultPointer), 1.f);
  control->HitPointer();
  const glm::vec4 ready = control->thrownBallsList[0]->GetComponent<ThrownJewelScript>()->myColor;
  auto* colour = control->pointerObject->GetComponent<SpriteRenderer>();
  EXPECT_EQ(glm::vec3(colour->color), glm::vec3(ready));
  EXPECT_EQ(colour->mark, kColourMarks[ActiveColourModel(*control->thrownBallsList[0])]);
  StepSeconds(0.1f);
  EXPECT_FLOAT_EQ(colour->color.a, 1.f);
  EXPECT_FLOAT_EQ(Alpha(control->defaultPointer), 0.f);
  control->ThrowJewel();
  const glm::vec4 next = control->thrownBallsList[0]->GetComponent<ThrownJewelScript>()->myColor;
  EXPECT_EQ(colour->color, next);
  EXPECT_EQ(colour->mark, kColourMarks[ActiveColourModel(*control->thrownBallsList[0])]);
  StepSeconds(7.f);
  EXPECT_FALSE(control->pointerObject->ActiveSelf());
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(Alpha(control->defaultPointer), 1.f);
}

}  // namespace
}  // namespace gs
