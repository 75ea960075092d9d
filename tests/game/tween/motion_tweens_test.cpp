// Moves, throws, scales, turns and the delayed switch-off: curves, end tests,
// landings and the step on which each routine ends.
#include <functional>
#include <string>

#include "tween_fixture.h"

namespace gs::test {
namespace {

using LF = LerpFunctions;

// --- Move_Routine: the double smooth step -----------------------------------

struct CurvePoint {
  // Steps count from 1, and step 1 is the part of the routine that runs inside Start, before any
  // world.Step().
  int step;
  float fraction;  // of the way from start to target
};

class MoveRoutineCurve : public TweenTest, public ::testing::WithParamInterface<CurvePoint> {};

// The smooth step t * t * (3 - 2t) is applied twice. At a quarter of the time it gives 0.15625,
// and applied to that again 0.0656, so the ball has moved 0.656 of its 10 units. The curve is
// symmetric, so three quarters gives 1 - 0.065613 = 0.934387, and the middle stays at 0.5.
TEST_P(MoveRoutineCurve, FollowsTheDoubleSmoothStep) {
  GameObject* obj = world.CreateObject("ball");
  obj->SetLocalPosition({2, 0, 0});
  Start(LF::Move_Routine(obj, {2, 10, 0}, 1.f));
  RunUntilStep(GetParam().step);
  ExpectNear(obj->LocalPosition(), {2, 10 * GetParam().fraction, 0}, 1e-4f);
}

// Step n carries n frames of progress: step 15 is a quarter of the second.
INSTANTIATE_TEST_SUITE_P(QuarterHalfThreeQuarters, MoveRoutineCurve,
                         ::testing::Values(CurvePoint{15, 0.065613f}, CurvePoint{30, 0.5f}, CurvePoint{45, 0.934387f}));

// `frames` must be `time` at 60 frames a second, as 0.45 s is 27 frames, because the test checks
// the steps just before and just after that count.
struct LandingCase {
  std::string name;
  bool world;  // world-space variant
  float time;
  int frames;  // whole frames in `time`
};

class MoveRoutineLanding : public TweenTest, public ::testing::WithParamInterface<LandingCase> {};

// Three steps in a row are checked: at frames - 1 the object is still short of the target, at
// frames it is exactly on it with the task still running, and one step later the task has ended
// without moving it again. The landing is compared with == because callers may rely on the exact
// target, not on a value one rounding error away.
TEST_P(MoveRoutineLanding, LandsExactlyWhenTheTimeIsUpAndEndsTheNextFrame) {
  const LandingCase& c = GetParam();
  GameObject* obj = world.CreateObject("ball");
  const glm::vec3 to{0.3f, -1.7f, 0.1f};  // values a naive start + (to - start) * 1 misses by an ulp
  obj->SetLocalPosition({0.1f, 0.7f, -2.9f});
  TaskHandle h = Start(c.world ? LF::Move_RoutineNotLocal(obj, to, c.time) : LF::Move_Routine(obj, to, c.time));
  RunUntilStep(c.frames - 1);
  EXPECT_NE(obj->LocalPosition(), to);
  world.Step();  // the step that carries the whole time's progress
  EXPECT_EQ(obj->LocalPosition(), to);
  EXPECT_TRUE(h.Running());
  world.Step();
  EXPECT_FALSE(h.Running());
}

// 27 steps of 1/27 summed in float fall short of 1; the landing must still come at step 27.
INSTANTIATE_TEST_SUITE_P(LocalAndWorld, MoveRoutineLanding,
                         ::testing::Values(LandingCase{"Local", false, 1.f, 60}, LandingCase{"World", true, 1.f, 60},
                                           LandingCase{"LocalShort", false, 0.45f, 27}),
                         [](const auto& info) { return info.param.name; });

// The parent's offset and scale make the two spaces differ: world (100, 10, 0) is local (0, 5, 0).
// Writing the target as a local position would send the ball to world x = 300.
TEST_F(TweenTest, MoveRoutineNotLocalWorksInWorldSpace) {
  GameObject* parent = world.CreateObject("parent");
  parent->SetLocalPosition({100, 0, 0});
  parent->SetLocalScale({2, 2, 2});
  GameObject* obj = world.CreateObject("ball", parent);
  TaskHandle h = Start(LF::Move_RoutineNotLocal(obj, {100, 10, 0}, 0.5f));
  RunUntilStep(15);
  ExpectNear(obj->Position(), {100, 5, 0}, 1e-4f);
  // The search for the end goes on from step 15, which has already run. Half a second is 30
  // frames, and the task needs one more step to finish.
  EXPECT_EQ(EndStep(h, 15), 31);  // lands at step 30
  ExpectNear(obj->Position(), {100, 10, 0}, 1e-4f);
}

// Making the task runs none of its body, so a move made between creation and start counts. From y
// = 6 the middle of the way to 10 is 8; had the start been read when the task was made, it would
// be 5.
TEST_F(TweenTest, StartValueIsReadWhenTheTaskStartsNotWhenItIsMade) {
  GameObject* obj = world.CreateObject("ball");
  Task task = LF::Move_Routine(obj, {0, 10, 0}, 1.f);
  obj->SetLocalPosition({0, 6, 0});
  Start(std::move(task));
  RunUntilStep(30);
  ExpectNear(obj->LocalPosition(), {0, 8, 0}, 1e-4f);
}

// Stopping neither finishes the move nor puts the object back. At step 30 of 60 the ball is half
// way, at y = 5, and it must still be there a second later.
TEST_F(TweenTest, StoppedByHandleLeavesThePropertyWhereItWas) {
  GameObject* obj = world.CreateObject("ball");
  TaskHandle h = Start(LF::Move_Routine(obj, {0, 10, 0}, 1.f));
  RunUntilStep(30);
  host->StopCoroutine(h);
  EXPECT_FALSE(h.Running());
  world.StepFrames(60);
  ExpectNear(obj->LocalPosition(), {0, 5, 0}, 1e-4f);
}

// --- Throw: a straight line at constant speed in world space ------------------

TEST_F(TweenTest, ThrowRisesAtAConstantTwelveAndAHalfUnitsPerSecond) {
  GameObject* camera = world.CreateObject("camera");
  camera->SetLocalPosition({0, 10, 0});  // the thrown ball rides under the camera
  GameObject* ball = world.CreateObject("ball", camera);
  // Set in world space, so the ball starts at y = 2 although its parent stands at y = 10. A throw
  // that wrote local positions would come out 10 too high.
  ball->SetPosition({1, 2, 3});
  // 50 units in 4 s is 12.5 a second, and the flight takes 240 frames.
  TaskHandle h = Start(LF::Throw(ball, {1, 52, 3}, 4.f));
  // The first pass checks what Start itself moved, before any world.Step(), so the ball is already
  // 12.5 / 60 up at step 1.
  for (int step = 1; step <= 240; ++step) {
    SCOPED_TRACE(step);
    ExpectNear(ball->Position(), {1, 2 + 12.5f * step / 60.f, 3}, 1e-3f);
    // No step is taken after the last check, so the task is looked at on step 240, where the ball
    // has arrived but the routine has not yet ended. Step 241 ends it.
    if (step < 240) world.Step();
  }
  EXPECT_TRUE(h.Running());
  world.Step();
  EXPECT_FALSE(h.Running());
}

// --- Linear routines that stop within accuracy -------------------------------

struct AccuracyCase {
  std::string name;
  // A function and not a ready task, because the object to move exists only once the test body
  // runs.
  std::function<Task(GameObject*)> make;
  // Reads the value in the space the routine works in, so `left` is a world position for the world
  // variant and a local one for the others.
  std::function<glm::vec3(const GameObject&)> read;
  std::function<void(GameObject&, const glm::vec3&)> write;
  glm::vec3 start;  // local position or scale before the start
  glm::vec3 left;   // where the task leaves the value
  int endStep;
};

class StopsWithinAccuracy : public TweenTest, public ::testing::WithParamInterface<AccuracyCase> {};

// The distance to the target is tested before each move, so the step that finds it small enough
// ends the task and leaves the value alone. That is why `endStep` is one more than the last step
// that moved, and why the value stays short of the target.
TEST_P(StopsWithinAccuracy, EndsOnTheStepAfterReachingAccuracyWithoutSnapping) {
  const AccuracyCase& c = GetParam();
  GameObject* parent = world.CreateObject("parent");
  // Local and world x now differ by 100, so a routine that reads or writes in the wrong space
  // cannot pass.
  parent->SetLocalPosition({100, 0, 0});
  GameObject* obj = world.CreateObject("moved", parent);
  c.write(*obj, c.start);
  TaskHandle h = Start(c.make(obj));
  EXPECT_EQ(EndStep(h), c.endStep);
  ExpectNear(c.read(*obj), c.left, 1e-4f);
}

auto LocalPos = [](const GameObject& o) { return o.LocalPosition(); };
auto WorldPos = [](const GameObject& o) { return o.Position(); };
auto SetPos = [](GameObject& o, const glm::vec3& v) { o.SetLocalPosition(v); };

// The end steps follow from the step size and the accuracy. For lerpByTime, step 56 leaves 0.667,
// still outside 0.6, and step 57 leaves 0.5.
INSTANTIATE_TEST_SUITE_P(Routines, StopsWithinAccuracy,
                         ::testing::Values(
                             // 10 over 60 steps: 9.5 at step 57 is within 0.6, so step 58 ends.
                             AccuracyCase{"lerpByTime",
                                          [](GameObject* o) {
                                            return LF::lerpByTime(o, {10, 0, 0}, 1.f, 0.6f);
                                          },
                                          LocalPos,
                                          SetPos,
                                          {0, 0, 0},
                                          {9.5f, 0, 0},
                                          58},
                             AccuracyCase{"lerpByTimeNotLocal",
                                          [](GameObject* o) {
                                            // Local 0 under the parent is world 100, so this is
                                            // the same 10-unit move as the local case, ending on
                                            // the same step.
                                            return LF::lerpByTimeNotLocal(o, {110, 0, 0}, 1.f, 0.6f);
                                          },
                                          WorldPos,
                                          SetPos,
                                          {0, 0, 0},
                                          {109.5f, 0, 0},
                                          58},
                             AccuracyCase{"moveXByTime",
                                          [](GameObject* o) { return LF::moveXByTime(o, 10, 1.f, 0.6f); },
                                          LocalPos,
                                          SetPos,
                                          {0, 3, 4},
                                          {9.5f, 3, 4},
                                          58},
                             AccuracyCase{"lerpByTimeAlreadyThere",
                                          [](GameObject* o) {
                                            // The object starts about 0.316 from the target,
                                            // already inside 0.6, so the task ends in its first
                                            // step. Even the stray 0.1 in y is left uncorrected.
                                            return LF::lerpByTime(o, {10, 0, 0}, 1.f, 0.6f);
                                          },
                                          LocalPos,
                                          SetPos,
                                          {9.7f, 0.1f, 0},
                                          {9.7f, 0.1f, 0},
                                          1},
                             // A scale of length 0.5 shrinking to zero: 0.5 / 60 at step 59 is within 0.01 and stays.
                             AccuracyCase{"scaleByTime",
                                          [](GameObject* o) {
                                            // The accuracy is measured on the length of the
                                            // scale's difference, not on each component. Step 58
                                            // leaves 0.5 * 2 / 60 = 0.0167, too much, while step
                                            // 59 leaves 0.0083.
                                            return LF::scaleByTime(o, {0, 0, 0}, 1.f, 0.01f);
                                          },
                                          [](const GameObject& o) { return o.LocalScale(); },
                                          [](GameObject& o, const glm::vec3& v) { o.SetLocalScale(v); },
                                          {0.3f, 0.4f, 0},
                                          {0.3f / 60, 0.4f / 60, 0},
                                          60},
                             // Halving the gap: 5, 7.5, 8.75, 9.375, 9.6875 (within 0.6) and the sixth step ends.
                             AccuracyCase{"smoothMove",
                                          [](GameObject* o) {
                                            // Here 0.5 is the share of the remaining gap closed in
                                            // each step, not a duration. The fourth step leaves
                                            // 0.625, just outside 0.6, so a fifth is needed.
                                            return LF::smoothMove(o, {10, 0, 0}, 0.5f, 0.6f);
                                          },
                                          LocalPos,
                                          SetPos,
                                          {0, 0, 0},
                                          {9.6875f, 0, 0},
                                          6}),
                         [](const auto& info) { return info.param.name; });

// The routine owns only x. It has to take y and z afresh from the object at each step; keeping
// those from the start would undo another mover's change, here setting 7 and -2 back to 0.
TEST_F(TweenTest, MoveXByTimeKeepsTheCurrentYAndZ) {
  GameObject* obj = world.CreateObject("panel");
  TaskHandle h = Start(LF::moveXByTime(obj, 10, 1.f, 0.01f));
  RunUntilStep(30);
  obj->SetLocalPosition({obj->LocalPosition().x, 7, -2});  // someone else moves it up meanwhile
  world.Step();
  ExpectNear(obj->LocalPosition(), {10 * 31 / 60.f, 7, -2}, 1e-4f);
  host->StopCoroutine(h);
}

// --- smoothMove's extreme speeds --------------------------------------------

struct SpeedCase {
  float speed;
  bool arrives;  // else it never moves
};

class SmoothMoveSpeed : public TweenTest, public ::testing::WithParamInterface<SpeedCase> {};

// Speeds outside 0 to 1 act like the nearer end: 3 lands on the target like 1 instead of
// overshooting, and -0.5 stands still like 0 instead of backing away. The landing is exact, so
// even an accuracy of 0 lets the task end on the next step.
TEST_P(SmoothMoveSpeed, FullSpeedArrivesAtOnceAndNoSpeedNeverMoves) {
  GameObject* obj = world.CreateObject("ball");
  obj->SetLocalPosition({0.1f, 0.2f, 0.3f});
  const glm::vec3 target{5.3f, -1.1f, 0.7f};
  TaskHandle h = Start(LF::smoothMove(obj, target, GetParam().speed, 0.f));
  if (GetParam().arrives) {
    EXPECT_EQ(obj->LocalPosition(), target);
    world.Step();
    EXPECT_FALSE(h.Running());
  } else {
    // Without movement and with an accuracy of 0 the task has no way to end by itself, so after
    // 300 frames it is still running and has to be stopped by its handle.
    world.StepFrames(300);
    EXPECT_TRUE(h.Running());
    EXPECT_EQ(obj->LocalPosition(), glm::vec3(0.1f, 0.2f, 0.3f));
    host->StopCoroutine(h);
    EXPECT_FALSE(h.Running());
  }
}

INSTANTIATE_TEST_SUITE_P(Speeds, SmoothMoveSpeed,
                         ::testing::Values(SpeedCase{1.f, true}, SpeedCase{3.f, true}, SpeedCase{0.f, false},
                                           SpeedCase{-0.5f, false}));

// The distance is tested before the first move, so a speed that never moves anything still ends
// the task inside Start when the gap, 0.05, is within the accuracy of 0.1.
TEST_F(TweenTest, SmoothMoveWithNoSpeedEndsAtOnceWhenAlreadyWithinAccuracy) {
  GameObject* obj = world.CreateObject("ball");
  obj->SetLocalPosition({0, 0, 0.05f});
  TaskHandle h = Start(LF::smoothMove(obj, {0, 0, 0}, 0.f, 0.1f));
  EXPECT_FALSE(h.Running());
}

// --- smoothMoveByTime: by the clock, never onto end_pos ----------------------

struct ClockCase {
  float time;
  int frames;  // whole frames in `time`
};

class SmoothMoveByTime : public TweenTest, public ::testing::WithParamInterface<ClockCase> {};

// Progress is the game time passed since the start, so step n shows n - 1 frames of it, one behind
// Move_Routine. The step on which the whole time has passed ends the task without a last write.
// For 0.25 s, step 15 puts the object at 10 * 14 / 15 = 9.33, and step 16 ends it there.
TEST_P(SmoothMoveByTime, StopsShortOfTheEndByTheLastFramesProgress) {
  const ClockCase& c = GetParam();
  GameObject* obj = world.CreateObject("ball");
  const glm::vec3 end{10, 0, 0};
  TaskHandle h = Start(LF::smoothMoveByTime(obj, end, c.time));
  EXPECT_EQ(obj->LocalPosition(), glm::vec3(0));  // no game time has passed within the frame
  // Step 1 was run and checked by the lines above, so the loop begins at 2.
  for (int step = 2; step <= c.frames; ++step) {
    world.Step();
    SCOPED_TRACE(step);
    ExpectNear(obj->LocalPosition(), end * (float(step - 1) / c.frames), 1e-4f);
  }
  EXPECT_TRUE(h.Running());
  world.Step();  // step frames + 1: the whole time has passed
  EXPECT_FALSE(h.Running());
  EXPECT_NE(obj->LocalPosition(), end);
  ExpectNear(obj->LocalPosition(), end * (float(c.frames - 1) / c.frames), 1e-4f);
}

// 0.3 cannot be held exactly in float; it must still last 18 frames, not 19.
INSTANTIATE_TEST_SUITE_P(Times, SmoothMoveByTime,
                         ::testing::Values(ClockCase{1.f, 60}, ClockCase{0.3f, 18}, ClockCase{0.25f, 15}));

// --- rotateByTime / rotateLocalEulerByTime: the 0.999 end -------------------

struct RotateCase {
  std::string name;
  bool local;
  float time;
  int endStep;
  // False when the end rule cuts the turn off before its last step, which happens once a single
  // step is less than a thousandth of the whole.
  bool landsOnTarget;
};

class RotateByTime : public TweenTest, public ::testing::WithParamInterface<RotateCase> {};

// Angles such as 720 never read back as such, so the distance to the target cannot end the turn;
// reaching 0.999 of the progress does. Over 60 frames, step 59 is at 0.983 and step 60 at 1, so
// the target is reached and step 61 ends. Over 1200 frames, step 1198 is at 0.9983 and step 1199
// at 0.9992, so step 1200 ends with the last frame's turn missing.
TEST_P(RotateByTime, EndsByProgressTowardATargetOutsideTheReadBackRange) {
  const RotateCase& c = GetParam();
  GameObject* parent = world.CreateObject("parent");
  // Turns the parent so that the key starts at world (0, 30, 0) but local (0, 0, 0), which gives
  // the two variants different paths to the same target angles.
  parent->SetLocalEulerAngles({0, 30, 0});
  GameObject* key = world.CreateObject("key", parent);
  const glm::vec3 target{720, 105, 58};  // the key's spin
  auto rotation = [&] { return c.local ? key->LocalRotation() : key->Rotation(); };
  TaskHandle h = Start(c.local ? LF::rotateLocalEulerByTime(key, target, c.time, 0.05f)
                               : LF::rotateByTime(key, target, c.time, 0.05f));
  // The added half rounds to the nearest frame, so a product that falls just below a whole number
  // does not lose one.
  const int frames = static_cast<int>(c.time * 60 + 0.5f);
  RunUntilStep(frames / 2);
  // Each angle separately from the angles read back at the start, with no
  // shortest path: half way from (0, 0, 0) is (360, 52.5, 29).
  const glm::vec3 start = c.local ? glm::vec3(0) : glm::vec3(0, 30, 0);
  // Compared as rotations, since different angle triples can stand for the same one. The world
  // variant is at (360, 67.5, 29) here.
  ExpectSameRotation(rotation(), EulerToQuat(glm::mix(start, target, 0.5f)));
  EXPECT_EQ(EndStep(h, frames / 2), c.endStep);
  if (c.landsOnTarget) {
    ExpectSameRotation(rotation(), EulerToQuat(target));
  } else {
    const float last = float(c.endStep - 1) / frames;
    EXPECT_GE(last, 0.999f);
    ExpectSameRotation(rotation(), EulerToQuat(glm::mix(start, target, last)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    WorldAndLocal, RotateByTime,
    ::testing::Values(RotateCase{"WorldOneSecond", false, 1.f, 61, true},
                      RotateCase{"LocalOneSecond", true, 1.f, 61, true},
                      // 1199 of 1200 steps is past 0.999: ends one step before reaching the target.
                      RotateCase{"WorldTwentySeconds", false, 20.f, 1200, false},
                      RotateCase{"LocalTwentySeconds", true, 20.f, 1200, false}),
    [](const auto& info) { return info.param.name; });

// This target can be read back, so the accuracy ends the turn well before the progress rule would:
// 87 of 90 degrees is only 0.967 of the way. Step 57, at 85.5, is still 4.5 off.
TEST_F(TweenTest, RotateByTimeEndsWithinAccuracyOfAReachableTarget) {
  GameObject* door = world.CreateObject("door");
  TaskHandle h = Start(LF::rotateByTime(door, {0, 90, 0}, 1.f, 3.1f));
  // 1.5 degrees a step: 87 at step 58 is within 3.1, so step 59 ends.
  EXPECT_EQ(EndStep(h), 59);
  ExpectSameRotation(door->Rotation(), EulerToQuat({0, 87, 0}));
}

// --- Rotate: one full turn about x ------------------------------------------

TEST_F(TweenTest, RotateTurnsOnceAboutXKeepingYAndZThroughTheFlip) {
  GameObject* obj = world.CreateObject("coin");
  const glm::vec3 start{30, 40, 20};
  obj->SetEulerAngles(start);
  TaskHandle h = Start(LF::Rotate(obj, 1.f));
  // 360 degrees in 60 steps is 6 a step, so the pitch is 90 at step 10 and 96 at step 11. The
  // expected angle is always built from the starting triple; adding to angles read back from the
  // object would go wrong from there on.
  for (int step = 1; step <= 60; ++step) {
    SCOPED_TRACE(step);
    // Pitches past 90 read back as another triple; the turn must not flip back.
    ExpectSameRotation(obj->Rotation(), EulerToQuat({start.x + 6.f * step, start.y, start.z}));
    // The 60th pass checks the finished turn and then takes step 61, on which the task ends.
    world.Step();
  }
  EXPECT_FALSE(h.Running());
  EXPECT_NEAR(obj->EulerAngles().x, 30.f, 1e-3f);
}

// --- Deactivate -------------------------------------------------------------

struct DeactivateCase {
  std::string name;
  // Acts on the object that runs the routine, not on the ring that is to be switched off.
  std::function<void(GameObject& owner, TweenHost& host)> interrupt;  // at frame 10, or nothing
  bool switchedOff;
};

class DeactivateAfter : public TweenTest, public ::testing::WithParamInterface<DeactivateCase> {};

// The wait lives on the owner's host, so it runs only while that host does. Destroying the owner,
// disabling the host or deactivating its object during the wait leaves the ring on for good.
TEST_P(DeactivateAfter, SwitchesOffInTheFirstFrameAfterTheDelayUnlessItsOwnerIsGone) {
  GameObject* ownerObject = world.CreateObject("owner");
  auto* owner = ownerObject->AddComponent<TweenHost>();
  GameObject* ring = world.CreateObject("ring");
  owner->StartCoroutine(LF::Deactivate(ring, 1.1f));
  world.StepFrames(10);
  // An empty std::function throws when called, so the case without an interruption has to be
  // passed over. After OwnerDestroyed the owner pointers must not be used again; the checks below
  // touch only the ring.
  if (GetParam().interrupt) GetParam().interrupt(*ownerObject, *owner);
  world.StepFrames(55);  // 65 frames: 1.083 s
  EXPECT_TRUE(ring->ActiveSelf());
  world.Step();  // 66 frames: 1.1 s
  EXPECT_EQ(ring->ActiveSelf(), !GetParam().switchedOff);
  // A further second shows that the result is final: an interrupted switch-off is dropped, not
  // merely late.
  world.StepFrames(60);
  EXPECT_EQ(ring->ActiveSelf(), !GetParam().switchedOff);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, DeactivateAfter,
    ::testing::Values(
        DeactivateCase{"OwnerStays", nullptr, true},
        DeactivateCase{"OwnerDestroyed", [](GameObject& o, TweenHost&) { o.GetWorld().Destroy(&o); }, false},
        DeactivateCase{"OwnerSwitchedOff", [](GameObject&, TweenHost& h) { h.SetEnabled(false); }, false},
        DeactivateCase{"OwnerObjectInactive", [](GameObject& o, TweenHost&) { o.SetActive(false); }, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace gs::test
