// Every routine ends quietly once its target is destroyed and never touches it
// afterwards (under AddressSanitizer a late write to the freed object fails the
// run), and an empty target ends the task at its first step.
#include <functional>
#include <string>

#include "tween_fixture.h"

namespace gs::test {
namespace {

using LF = LerpFunctions;

// Puts each routine in one table through two checks: losing its target while it runs, and having
// no target from the start. A row pairs a name with a lambda that picks the pointer its routine
// needs out of a Targets and returns the task. The fixture fills such a Targets with live
// components, while the task itself runs on the separate host object, so destroying the target
// does not take the host away. The order in the first test matters: start, destroy, let a frame
// pass, then build a second object.
struct LifetimeCase {
  // The generator at the end of the table makes this the test's suffix, so it must be unique and
  // consist of letters, digits and underscores.
  std::string name;
  // Long enough to be still running after a few frames; the switch-off waits 12 frames.
  std::function<Task(const Targets&)> make;
};

// WithParamInterface rather than TestWithParam, because TweenTest already brings in
// ::testing::Test as a base.
class TargetLifetime : public TweenTest, public ::testing::WithParamInterface<LifetimeCase> {
 protected:
  // The start values sit away from the goals in the table, or a routine could end at its first
  // step: alpha 0.5 leaves room for fades to 0 and to 1, and volume and fill have to climb from 0
  // to 1.
  Targets MakeTargets() {
    Targets t;
    t.obj = world.CreateObject("target");
    t.image = t.obj->AddComponent<Image>();
    t.image->color.a = 0.5f;
    t.image->fillAmount = 0.f;
    t.raw = t.obj->AddComponent<RawImage>();
    t.raw->color.a = 0.5f;
    t.sprite = t.obj->AddComponent<SpriteRenderer>();
    t.sprite->color.a = 0.5f;
    // smoothNumberChange is handed the object, not this pointer, and needs a label on it to keep
    // running.
    t.text = t.obj->AddComponent<Text>();
    t.text->color.a = 0.5f;
    t.audio = t.obj->AddComponent<AudioSource>();
    t.audio->volume = 0.f;
    t.rect = t.obj->AddComponent<RectTransform>();
    t.rect->sizeDelta = {0, 10};
    return t;
  }
};

TEST_P(TargetLifetime, EndsQuietlyOnceItsTargetIsDestroyed) {
  Targets t = MakeTargets();
  TaskHandle h = Start(GetParam().make(t));
  world.StepFrames(3);
  // Four steps have run by now, the one inside Start and three frames. Stopping here keeps a
  // routine that finished by itself from passing the later check for the wrong reason.
  ASSERT_TRUE(h.Running());
  world.Destroy(t.obj);
  world.Step();  // still seen until the end of this frame
  // A fresh object may take the freed slot; the task must not mistake it for its target.
  Targets other = MakeTargets();
  // Taken before the wait, so a move routine that carried on with this object would show as a
  // difference.
  const glm::vec3 position = other.obj->LocalPosition();
  world.StepFrames(30);  // past the switch-off time too
  // About 34 frames have passed since the start, while a ten-second tween needs some 600, so such
  // a task can have ended only because its target is gone.
  EXPECT_FALSE(h.Running());
  // Catches a delayed switch-off that lands on the new object.
  EXPECT_TRUE(other.obj->ActiveSelf());
  EXPECT_EQ(other.obj->LocalPosition(), position);
  EXPECT_EQ(other.image->color.a, 0.5f);
  // Still the width from MakeTargets; a resize carrying on here would have moved it towards 100.
  EXPECT_EQ(other.rect->sizeDelta.x, 0.f);
}

TEST_P(TargetLifetime, AnEmptyTargetEndsAtTheFirstStep) {
  // Targets{} leaves its pointers null. Step 1 runs inside Start, so the outcome is known without
  // stepping a frame.
  TaskHandle h = Start(GetParam().make(Targets{}));
  EXPECT_FALSE(h.Running());
}

// A row's numbers must keep its routine running past four steps, or the ASSERT in the first test
// fails.
INSTANTIATE_TEST_SUITE_P(
    EveryRoutine, TargetLifetime,
    ::testing::Values(
        LifetimeCase{"Deactivate", [](const Targets& t) { return LF::Deactivate(t.obj, 0.2f); }},
        LifetimeCase{"lerpByTime",
                     [](const Targets& t) {
                       return LF::lerpByTime(t.obj, {9, 9, 9}, 10.f, 0.01f);
                     }},
        LifetimeCase{"lerpByTimeNotLocal",
                     [](const Targets& t) {
                       return LF::lerpByTimeNotLocal(t.obj, {9, 9, 9}, 10.f, 0.01f);
                     }},
        LifetimeCase{"moveXByTime", [](const Targets& t) { return LF::moveXByTime(t.obj, 9, 10.f, 0.01f); }},
        LifetimeCase{"Throw",
                     [](const Targets& t) {
                       return LF::Throw(t.obj, {0, 50, 0}, 10.f);
                     }},
        LifetimeCase{"Move_Routine",
                     [](const Targets& t) {
                       return LF::Move_Routine(t.obj, {9, 9, 9}, 10.f);
                     }},
        LifetimeCase{"Move_RoutineNotLocal",
                     [](const Targets& t) {
                       return LF::Move_RoutineNotLocal(t.obj, {9, 9, 9}, 10.f);
                     }},
        LifetimeCase{"smoothMoveByTime",
                     [](const Targets& t) {
                       return LF::smoothMoveByTime(t.obj, {9, 9, 9}, 10.f);
                     }},
        LifetimeCase{"smoothMove",
                     [](const Targets& t) {
                       return LF::smoothMove(t.obj, {9, 9, 9}, 0.f, 0.01f);
                     }},
        LifetimeCase{"scaleByTime",
                     [](const Targets& t) {
                       return LF::scaleByTime(t.obj, {9, 9, 9}, 10.f, 0.01f);
                     }},
        LifetimeCase{"rotateByTime",
                     [](const Targets& t) {
                       return LF::rotateByTime(t.obj, {720, 105, 58}, 10.f, 0.01f);
                     }},
        LifetimeCase{"rotateLocalEulerByTime",
                     [](const Targets& t) {
                       return LF::rotateLocalEulerByTime(t.obj, {720, 105, 58}, 10.f, 0.01f);
                     }},
        LifetimeCase{"Rotate", [](const Targets& t) { return LF::Rotate(t.obj, 10.f); }},
        LifetimeCase{"smoothChangeSizeDelta",
                     [](const Targets& t) { return LF::smoothChangeSizeDelta(t.rect, 100, 0.01f, 0.1f); }},
        LifetimeCase{"smoothAudioFloat", [](const Targets& t) { return LF::smoothAudioFloat(t.audio, 1, 10.f); }},
        LifetimeCase{"smoothFillAmount", [](const Targets& t) { return LF::smoothFillAmount(t.image, 1, 10.f); }},
        LifetimeCase{"alphaToZero", [](const Targets& t) { return LF::alphaToZero(t.image, 10.f); }},
        LifetimeCase{"alphaToOne", [](const Targets& t) { return LF::alphaToOne(t.image, 10.f); }},
        LifetimeCase{"fromAlphaToAlpha", [](const Targets& t) { return LF::fromAlphaToAlpha(t.image, 0, 1, 10.f); }},
        LifetimeCase{"alphaToZeroRaw", [](const Targets& t) { return LF::alphaToZeroRaw(t.raw, 10.f, 0.f); }},
        LifetimeCase{"alphaToOneRaw", [](const Targets& t) { return LF::alphaToOneRaw(t.raw, 10.f); }},
        LifetimeCase{"alphaToZeroSprite", [](const Targets& t) { return LF::alphaToZeroSprite(t.sprite, 10.f); }},
        LifetimeCase{"alphaToOneSprite", [](const Targets& t) { return LF::alphaToOneSprite(t.sprite, 10.f); }},
        LifetimeCase{"alphaToFloatSprite",
                     [](const Targets& t) { return LF::alphaToFloatSprite(t.sprite, 0.9f, 10.f); }},
        LifetimeCase{"alphaToZeroText", [](const Targets& t) { return LF::alphaToZeroText(t.text, 10.f); }},
        LifetimeCase{"alphaToOneText", [](const Targets& t) { return LF::alphaToOneText(t.text, 10.f); }},
        LifetimeCase{"smoothNumberChange",
                     [](const Targets& t) { return LF::smoothNumberChange(t.obj, 0, 1000000, 1); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace gs::test
