// The animation player: which state plays, from where, how fast, and what it
// does to the objects it animates.
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/game_object.h"
#include "support/test_world.h"

namespace gs {
namespace {

// Steps a small world by hand and checks the pose an Animator leaves on its objects after an exact
// number of 1/60 s frames. The fixture gives one object two states, a rise that ends and a
// constant turn; a test plays a state by name, steps the world, then reads the transform or the
// animator's time. Since the first frame after a Play shows the start, many frame counts are one
// higher than the time they stand for. Later tests cover the kinds of curve, the rest pose and
// copied objects.
constexpr float kDt = 1.f / 60.f;

// Rises one unit over one second and stays there.
AnimatorState Rise() {
  AnimatorState s;
  s.name = "Rise";
  s.clip.length = 1.f;
  s.clip.loop = false;
  s.clip.curves.push_back(AnimCurve::Keyed(AnimChannel::Position, {{0.f, {0, 0, 0}}, {1.f, {0, 1, 0}}}));
  return s;
}

AnimatorState Spin(float degreesPerSecond) {
  AnimatorState s;
  s.name = "Spin";
  s.clip.length = 4.f;
  s.clip.curves.push_back(AnimCurve::Spin({0, 1, 0}, degreesPerSecond));
  return s;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    obj = world.CreateObject("Chest");
    anim = obj->AddComponent<Animator>();
    // The order matters: tests reach "Rise" as states[0] and "Spin" as states[1]. No default state
    // is set, so nothing plays until a test calls Play.
    anim->states = {Rise(), Spin(90.f)};
  }
  float Height() const { return obj->LocalPosition().y; }

  test::TestWorld world;
  GameObject* obj = nullptr;
  Animator* anim = nullptr;
};

// The first frame after a Play shows the state's start; each later frame adds
// one frame of time, so after n frames the state is (n - 1) / 60 s in.
TEST_F(AnimatorTest, FirstFrameAfterPlayShowsTheStartThenTimeAdvances) {
  anim->Play("Rise");
  world.Step();
  EXPECT_FLOAT_EQ(Height(), 0.f);
  world.StepFrames(30);
  EXPECT_NEAR(Height(), 0.5f, 1e-4f);
  EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-4f);
}

struct PlayCase {
  const char* name;
  std::function<void(Animator&)> action;
  float heightAfterNextFrame;
};

class AnimatorPlayTest : public AnimatorTest, public ::testing::WithParamInterface<PlayCase> {};

// Half-way through "Rise" the game asks again; what does the next frame show?
TEST_P(AnimatorPlayTest, PlayAgainVersusRestart) {
  anim->Play("Rise");
  world.StepFrames(30);  // 29 frames of time: 29/60 s
  // The action falls between two frames, at 29/60 s. A state that goes on reaches 30/60 = 0.5 in
  // the next frame; one that is started anew spends that frame showing its starting point, so 0 or
  // 0.75 comes out with no frame of time added.
  GetParam().action(*anim);
  world.Step();
  EXPECT_NEAR(Height(), GetParam().heightAfterNextFrame, 1e-4f);
  EXPECT_EQ(anim->CurrentState(), "Rise");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorPlayTest,
    ::testing::Values(PlayCase{"PlainPlayOfThePlayingStateGoesOn", [](Animator& a) { a.Play("Rise"); }, 0.5f},
                      PlayCase{"PlayAtNormalisedZeroRestarts", [](Animator& a) { a.Play("Rise", 0.f); }, 0.f},
                      PlayCase{"RestartRestarts", [](Animator& a) { a.Restart(); }, 0.f},
                      PlayCase{"PlayAtNormalisedTimeJumpsThere", [](Animator& a) { a.Play("Rise", 0.75f); }, 0.75f},
                      PlayCase{"AnotherStateThenBackStartsFromTheBeginning",
                               [](Animator& a) {
                                 // No frame runs between the two calls, so "Spin" never poses the
                                 // object. It has still become the current state, which makes the
                                 // plain Play of "Rise" a change of state that begins at 0.
                                 a.Play("Spin");
                                 a.Play("Rise");
                               },
                               0.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, PlainPlayDoesNotRestartAFinishedState) {
  anim->Play("Rise");
  // 89/60 s is past the 1 s clip, so the state is finished and holds its last key. A plain Play
  // leaves it there at height 1, while an explicit start time of 0 rewinds it and ends the
  // finished condition.
  world.StepFrames(90);
  ASSERT_TRUE(anim->IsFinished());
  anim->Play("Rise");
  world.Step();
  EXPECT_FLOAT_EQ(Height(), 1.f);
  anim->Play("Rise", 0.f);
  world.Step();
  EXPECT_FLOAT_EQ(Height(), 0.f);
  EXPECT_FALSE(anim->IsFinished());
}

struct SpeedCase {
  float animatorSpeed;
  float stateSpeed;
  int frames;
  float height;
};

class AnimatorSpeedTest : public AnimatorTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimatorSpeedTest, TimeRunsAtAnimatorTimesStateSpeed) {
  anim->speed = GetParam().animatorSpeed;
  anim->states[0].speed = GetParam().stateSpeed;
  anim->Play("Rise");
  world.StepFrames(GetParam().frames);
  EXPECT_NEAR(Height(), GetParam().height, 1e-4f);
}

// Height is (frames - 1) / 60 times both speeds: 1.5 * 2 = 3, and 10 frames of time at 3 give
// 30/60 = 0.5. Speed 0 stays on the first pose however long it runs, and a negative speed does not
// go back past the start: 9 frames at -1 still show 0.
INSTANTIATE_TEST_SUITE_P(Cases, AnimatorSpeedTest,
                         ::testing::Values(SpeedCase{1.f, 1.f, 31, 0.5f}, SpeedCase{2.f, 1.f, 16, 0.5f},
                                           SpeedCase{0.5f, 1.f, 61, 0.5f}, SpeedCase{1.5f, 2.f, 11, 0.5f},
                                           SpeedCase{0.f, 1.f, 100, 0.f}, SpeedCase{-1.f, 1.f, 10, 0.f}));

TEST_F(AnimatorTest, SpeedChangedMidwayKeepsThePoseReached) {
  anim->Play("Rise");
  world.StepFrames(16);  // 0.25 s
  // The new speed applies from here on. 0.25 s is already played and 10 * 1.5 / 60 adds another
  // 0.25, giving 0.5; rescaling all the elapsed time instead would give 25 * 1.5 / 60 = 0.625.
  anim->speed *= 1.5f;
  world.StepFrames(10);  // + 10 * 1.5 frames
  EXPECT_NEAR(Height(), 0.25f + 15.f * kDt, 1e-4f);
}

TEST_F(AnimatorTest, SwitchedOffHoldsPoseAndTimeAndGoesOnWhenSwitchedOn) {
  anim->Play("Rise");
  world.StepFrames(16);
  anim->SetEnabled(false);
  world.StepFrames(20);
  EXPECT_NEAR(Height(), 0.25f, 1e-4f);
  // The 20 frames spent switched off are not made up, and switching on is not a new Play: the next
  // frame adds 1/60 s to the held 0.25 instead of showing the start again.
  anim->SetEnabled(true);
  world.Step();
  EXPECT_NEAR(Height(), 0.25f + kDt, 1e-4f);
}

// Where nothing is drawn a cosmetic animator is not stepped: it holds its
// pose and its time, and takes up from there once the world is drawn again.
// An animator the game relies on plays on.
TEST_F(AnimatorTest, WhereNothingIsDrawnOnlyACosmeticAnimatorHolds) {
  GameObject* look = world.CreateObject("Sparkle");
  Animator* cosmetic = look->AddComponent<Animator>();
  cosmetic->states = {Rise()};
  cosmetic->cosmetic = true;
  anim->Play("Rise");
  cosmetic->Play("Rise");
  world.SetNothingDrawn(true);
  world.StepFrames(31);
  EXPECT_NEAR(Height(), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(look->LocalPosition().y, 0.f);
  EXPECT_FLOAT_EQ(cosmetic->NormalizedTime(), 0.f);
  // The cosmetic animator still owes its first frame after Play. Of the 31 drawn frames that
  // follow, one shows the start and 30 add time, giving 0.5; had the undrawn frames counted, the
  // clip would be over at height 1.
  world.SetNothingDrawn(false);
  world.StepFrames(31);
  EXPECT_NEAR(look->LocalPosition().y, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownStateIsLoggedOnceAndIgnored) {
  Animator* other = world.CreateObject("Ring")->AddComponent<Animator>();
  anim->Play("Rise");
  world.StepFrames(11);
  // Nine requests for the missing state, through both forms of Play and from two objects, must
  // yield a single line. It names the first animator that asked, which is why Chest is expected
  // and Ring is not.
  for (int i = 0; i < 3; ++i) {
    anim->Play("Open");
    anim->Play("Open", 0.f);
    other->Play("Open");
  }
  world.Step();
  const std::string line = "Animator: no state \"Open\" on Chest (Animator)";
  EXPECT_EQ(world.GetLog().Count(line), 1u);
  size_t mentions = 0;
  for (const std::string& l : world.GetLog().Recent()) mentions += l.find("\"Open\"") != std::string::npos;
  EXPECT_EQ(mentions, 1u);
  EXPECT_EQ(anim->CurrentState(), "Rise");
  EXPECT_NEAR(Height(), 11.f * kDt, 1e-4f);  // went on undisturbed
  EXPECT_EQ(other->CurrentState(), "");
}

TEST_F(AnimatorTest, CurvesActOnTopOfTheObjectsOwnPose) {
  obj->SetLocalPosition({5, 2, 0});
  obj->SetLocalEulerAngles({0, 30, 0});
  anim->Play("Rise");
  world.StepFrames(120);
  EXPECT_NEAR(obj->LocalPosition().x, 5.f, 1e-5f);
  EXPECT_NEAR(obj->LocalPosition().y, 3.f, 1e-5f);
  EXPECT_NEAR(obj->LocalEulerAngles().y, 30.f, 1e-3f);  // "Rise" leaves the rotation alone

  anim->Play("Spin");  // a quarter turn a second, on top of the 30 degrees
  world.StepFrames(61);
  EXPECT_NEAR(obj->LocalEulerAngles().y, 120.f, 1e-2f);
  EXPECT_NEAR(obj->LocalPosition().y, 3.f, 1e-5f);  // kept from "Rise"
}

TEST_F(AnimatorTest, ConstantTurnDoesNotJumpAtTheEndOfTheClipsLoop) {
  anim->states[1] = Spin(100.f);  // 4 s loop, 400 degrees a pass: no multiple of 360
  anim->Play("Spin");
  world.StepFrames(240);  // 239 frames of time, just before the loop's end
  // At 239/60 s the turn is about 398.3 degrees and two frames later about 401.7, with the 4 s
  // loop end in between. An angle that restarted with the clip would drop to 1.7, a step of about
  // -36.7 once normalised.
  const float before = obj->LocalEulerAngles().y;
  world.StepFrames(2);
  const float step = NormalizeAngle(obj->LocalEulerAngles().y - before);
  EXPECT_NEAR(step, 2.f * 100.f * kDt, 1e-2f);
}

TEST_F(AnimatorTest, LoopingKeyframesWrap) {
  anim->states[0].clip.loop = true;
  anim->Play("Rise");
  world.StepFrames(1 + 75);  // 1.25 s
  EXPECT_NEAR(Height(), 0.25f, 1e-3f);
  // The normalised time keeps counting passes: 1.25 is one full loop and a quarter, while the pose
  // uses the quarter alone.
  EXPECT_NEAR(anim->NormalizedTime(), 1.25f, 1e-4f);
}

TEST_F(AnimatorTest, CurvesOnTheSameChannelCombine) {
  AnimatorState s;
  s.name = "RiseAndBob";
  s.clip.length = 1.f;
  s.clip.loop = false;
  s.clip.curves.push_back(AnimCurve::Keyed(AnimChannel::Position, {{0.f, {0, 0, 0}}, {1.f, {0, 2, 0}}}));
  AnimCurve bob = AnimCurve::Bob({0.5f, 0, 0}, 1.f);
  bob.phase = 90.f;  // cos: 0.5 at the start
  s.clip.curves.push_back(bob);
  anim->states.push_back(s);
  anim->Play("RiseAndBob");
  world.Step();
  EXPECT_NEAR(obj->LocalPosition().x, 0.5f, 1e-4f);
  EXPECT_NEAR(obj->LocalPosition().y, 0.f, 1e-4f);
}

TEST_F(AnimatorTest, ScalePulseMultipliesTheRestScale) {
  obj->SetLocalScale({2, 2, 2});
  AnimatorState s;
  s.name = "Pulse";
  s.clip.curves.push_back(AnimCurve::Pulse({0.1f, 0.1f, 0.1f}, 1.f));
  anim->states.push_back(s);
  anim->Play("Pulse");
  world.StepFrames(16);  // a quarter period: the peak
  // A pulse scales the rest value: 2 * (1 + 0.1) = 2.2. Adding the amplitude would give 2.1.
  EXPECT_NEAR(obj->LocalScale().x, 2.2f, 1e-3f);
}

TEST_F(AnimatorTest, ActiveChildKeysShowOneChildAtATime) {
  for (const char* n : {"a", "b", "c"}) world.CreateObject(n, obj);
  AnimatorState s;
  s.name = "Blink";
  s.clip.length = 1.f;
  s.clip.loop = false;
  // On this channel the x of a key is a child index: child 0 from 0 s, child 2 from 0.5 s.
  // Blending would give about 1.33 at 1/3 s and could show the middle child, which no key asks
  // for.
  s.clip.curves.push_back(AnimCurve::Keyed(AnimChannel::ActiveChild, {{0.f, {0, 0, 0}}, {0.5f, {2, 0, 0}}}));
  anim->states.push_back(s);
  anim->Play("Blink");
  world.Step();
  EXPECT_TRUE(obj->GetChild(0)->ActiveSelf());
  EXPECT_FALSE(obj->GetChild(1)->ActiveSelf());
  EXPECT_FALSE(obj->GetChild(2)->ActiveSelf());
  world.StepFrames(20);  // stepped, not blended: still child 0 at 1/3 s
  EXPECT_TRUE(obj->GetChild(0)->ActiveSelf());
  world.StepFrames(15);
  EXPECT_FALSE(obj->GetChild(0)->ActiveSelf());
  EXPECT_TRUE(obj->GetChild(2)->ActiveSelf());
}

TEST_F(AnimatorTest, PathAnimatesANamedDescendantAndAMissingOneIsReportedOnce) {
  GameObject* door = world.CreateObject("Door", world.CreateObject("Frame", obj));
  AnimatorState s;
  s.name = "Swing";
  s.clip.curves.push_back(AnimCurve::Spin({0, 0, 1}, 60.f, "Frame/Door"));
  s.clip.curves.push_back(AnimCurve::Spin({0, 0, 1}, 60.f, "Frame/Window"));
  anim->states.push_back(s);
  anim->Play("Swing");
  // Half a second at 60 degrees a second turns the door by 30. The curve whose target is missing
  // neither stops its neighbour nor falls back to turning the animator's own object.
  world.StepFrames(31);
  EXPECT_NEAR(door->LocalEulerAngles().z, 30.f, 1e-2f);
  EXPECT_NEAR(obj->LocalEulerAngles().z, 0.f, 1e-3f);
  EXPECT_EQ(world.GetLog().Count("Animator: no object \"Frame/Window\" under Chest (Animator), state \"Swing\""), 1u);
}

TEST_F(AnimatorTest, DefaultStatePlaysAtStartUnlessSomethingWasPlayedFirst) {
  Animator* idle = world.CreateObject("Column")->AddComponent<Animator>();
  idle->states = {Spin(90.f)};
  idle->defaultState = "Spin";
  Animator* told = world.CreateObject("Other")->AddComponent<Animator>();
  told->states = {Rise(), Spin(90.f)};
  told->defaultState = "Spin";
  // Played before the first frame, when the default state has not started yet; the explicit choice
  // must survive that start.
  told->Play("Rise");
  Animator* none = world.CreateObject("Still")->AddComponent<Animator>();
  none->states = {Spin(90.f)};
  world.Step();
  EXPECT_EQ(idle->CurrentState(), "Spin");
  EXPECT_EQ(told->CurrentState(), "Rise");
  EXPECT_EQ(none->CurrentState(), "");
}

TEST_F(AnimatorTest, StatesAddedWhilePlayingKeepTheOriginalRestPose) {
  obj->SetLocalPosition({0, 2, 0});
  anim->Play("Rise");
  world.StepFrames(61);  // at the top: y = 3
  AnimatorState sink = Rise();
  sink.name = "Sink";
  sink.clip.curves[0].keys[1].value = {0, -1, 0};
  anim->states.push_back(sink);
  // Starting at normalised 1 shows the end of the new clip in the very next frame, so the base it
  // adds to can be read off directly: the rest height 2 gives 1, the reached height 3 would give
  // 2.
  anim->Play("Sink", 1.f);
  world.Step();
  EXPECT_NEAR(Height(), 1.f, 1e-5f);  // 2 - 1, not 3 - 1

  anim->ResetRestPose();  // now the pose reached is the one to build on
  // With the base now at 1, the start of "Rise" shows 1 + 0; on the old base it would show 2.
  anim->Play("Rise", 0.f);
  world.Step();
  EXPECT_NEAR(Height(), 1.f, 1e-5f);
  anim->states.clear();
  world.Step();
  EXPECT_EQ(anim->CurrentState(), "");
}

// Copies share their template's states until one changes its own.
TEST_F(AnimatorTest, AStateChangedOnOneCopyLeavesTheTemplateAndTheOtherCopies) {
  GameObject* tmpl = world.CreateTemplate("Ring");
  Animator* t = tmpl->AddComponent<Animator>();
  t->states = {Rise()};
  Animator* a = world.Instantiate(*tmpl)->GetComponent<Animator>();
  Animator* b = world.Instantiate(*tmpl)->GetComponent<Animator>();
  // Each of the three owners is changed in a different way: an element's field, the length of the
  // list, and the template's own element. A list still shared after a write would show as one
  // owner's change turning up in another.
  a->states[0].speed = 2.f;
  b->states.push_back(Spin(90.f));
  t->states[0].name = "Lift";
  EXPECT_FLOAT_EQ(a->states[0].speed, 2.f);
  EXPECT_EQ(a->states.size(), 1u);
  EXPECT_EQ(a->states[0].name, "Rise");
  EXPECT_FLOAT_EQ(b->states[0].speed, 1.f);
  EXPECT_EQ(b->states.size(), 2u);
  EXPECT_FLOAT_EQ(t->states[0].speed, 1.f);
  EXPECT_EQ(t->states.size(), 1u);
  EXPECT_EQ(world.Instantiate(*tmpl)->GetComponent<Animator>()->states[0].name, "Lift");
}

// Copies of a template, or of a live animating object (a thrown jewel copied
// into the chain), animate themselves from their own pose and from the start.
TEST_F(AnimatorTest, CopiesOfATemplateAnimateTheirOwnObjects) {
  GameObject* tmpl = world.CreateTemplate("Ring");
  GameObject* child = world.CreateTemplate("Halo", tmpl);
  Animator* a = tmpl->AddComponent<Animator>();
  AnimatorState s = Rise();
  s.clip.curves[0].path = "Halo";
  a->states = {s};
  a->defaultState = "Rise";
  GameObject* first = world.Instantiate(*tmpl, glm::vec3(0, 0, 0), glm::quat(1, 0, 0, 0));
  world.StepFrames(31);
  // The source is 0.5 s into its clip and its Halo stands at 0.5. The copy must take over neither:
  // it starts at time 0 and builds on the 10 set before its first frame, hence 10 after one frame
  // and 10.5 after 30 more.
  GameObject* second = world.Instantiate(*first, glm::vec3(3, 0, 0), glm::quat(1, 0, 0, 0));
  second->GetChild(0)->SetLocalPosition({0, 10, 0});
  world.Step();
  EXPECT_NEAR(first->GetChild(0)->LocalPosition().y, 31.f * kDt, 1e-4f);
  EXPECT_NEAR(second->GetChild(0)->LocalPosition().y, 10.f, 1e-4f);
  world.StepFrames(30);
  EXPECT_NEAR(second->GetChild(0)->LocalPosition().y, 10.5f, 1e-4f);
  EXPECT_FLOAT_EQ(child->LocalPosition().y, 0.f);
}

}  // namespace
}  // namespace gs
