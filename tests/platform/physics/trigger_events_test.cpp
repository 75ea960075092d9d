// Trigger entries: who hears of them, when, how often, in what order, and what
// a handler may do while they are being delivered.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "physics_fixture.h"

namespace gs::test {
namespace {

using TriggerTest = PhysicsTest;

// Positions are set by hand, world.Step() looks for overlaps, and Take() hands over the entries
// logged since it was last called, so each check sees just the steps before it. "jewel<ball" means
// a listener on the jewel heard of the ball. The radii add up to 0.3: at y = -2 the pair is apart,
// at -0.1 it enters, and at 0.05 it is still the same overlap, so the log stays empty while
// ContactCount remains 1.
TEST_F(TriggerTest, OneEntryPerOverlapStartAndAnotherAfterSeparating) {
  GameObject* jewel = Sphere("jewel", {0, 0, 0}, 0.2f, true);
  GameObject* ball = Sphere("ball", {0, -2, 0}, 0.1f, false);
  Kinematic(ball);
  world.Step();
  EXPECT_EQ(Take(), Log{});

  ball->SetPosition({0, -0.1f, 0});  // now overlapping
  world.Step();
  EXPECT_EQ(Take(), (Log{"jewel<ball", "ball<jewel"}));
  ball->SetPosition({0, 0.05f, 0});  // still overlapping, moved
  world.StepFrames(3);
  EXPECT_EQ(Take(), Log{});
  EXPECT_EQ(Physics().ContactCount(VolumeOf(jewel)), 1);

  ball->SetPosition({0, 2, 0});  // the path from 0.05 up to 2 leaves the jewel: no new entry
  world.Step();
  EXPECT_EQ(Take(), Log{});
  // The step before swept a path that began inside the jewel. In this one the ball rests 2 away,
  // so the contact has ended by the time the count is read, and the return below counts as a new
  // overlap.
  world.Step();
  EXPECT_EQ(Physics().ContactCount(VolumeOf(jewel)), 0);
  ball->SetPosition({0, 0, 0});  // back in
  world.Step();
  EXPECT_EQ(Take(), (Log{"jewel<ball", "ball<jewel"}));
}

// The expected log gives the number of enabled listeners per object: two on the ring, one on the
// ball. Both of the ring's come before the ball's, and the comparison is exact, so this order is
// part of the test.
TEST_F(TriggerTest, EveryEnabledBehaviourOnBothObjectsHearsTheOther) {
  GameObject* ring = Box("ring", {0, 0, 0}, {1, 0.1f, 1}, true);
  GameObject* ball = Sphere("ball", {0, 0, 0}, 0.1f, false);
  Kinematic(ball);
  ring->AddComponent<EntryRecorder>()->log = &entries;  // a second listener on the ring
  auto* off = ball->AddComponent<EntryRecorder>();
  // The disabled recorder gets the log too, so that a wrong delivery to it would show up as a
  // second "ball<ring".
  off->log = &entries;
  off->SetEnabled(false);
  world.Step();
  EXPECT_EQ(Take(), (Log{"ring<ball", "ring<ball", "ball<ring"}));
}

// Pairs that never report, whatever they overlap.
struct SilentCase {
  const char* name;
  // Runs after both objects exist and before the first step. It is called from outside the fixture
  // class, so the helpers it uses through PhysicsTest& have to be public.
  std::function<void(PhysicsTest&, GameObject* jewel, GameObject* ball)> setUp;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure;
// without it the struct would be dumped as raw bytes.
void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }

// PhysicsTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class SilentPairTest : public PhysicsTest, public ::testing::WithParamInterface<SilentCase> {};

// The ball starts 1 away with a reach of 0.3 and ends at the jewel's centre, a full overlap, so
// silence can come only from what setUp changed. The second frame would also catch an entry that
// arrives late.
TEST_P(SilentPairTest, ReportsNothing) {
  GameObject* jewel = Sphere("jewel", {0, 0, 0}, 0.2f, true);
  GameObject* ball = Sphere("ball", {0, -1, 0}, 0.1f, false);
  GetParam().setUp(*this, jewel, ball);
  world.Step();
  ball->SetPosition({0, 0, 0});
  world.StepFrames(2);
  EXPECT_EQ(Take(), Log{});
  EXPECT_EQ(Physics().ContactCount(VolumeOf(jewel)), 0);  // not merely kept from the handlers
}

// Apart from the first case, each one gives the ball a body before switching something off, so
// that a missing body cannot be what keeps the pair silent. BodyTakenAway then removes that body
// again and ends up as a static pair like the first.
INSTANTIATE_TEST_SUITE_P(Triggers, SilentPairTest,
                         ::testing::Values(SilentCase{"TwoStaticVolumesWithoutBody",
                                                      [](PhysicsTest&, GameObject*, GameObject*) {}},
                                           SilentCase{"BallVolumeSwitchedOff",
                                                      [](PhysicsTest& t, GameObject*, GameObject* ball) {
                                                        t.Kinematic(ball);
                                                        ball->GetComponent<Collider>()->SetEnabled(false);
                                                      }},
                                           SilentCase{"JewelVolumeSwitchedOff",
                                                      [](PhysicsTest& t, GameObject* jewel, GameObject* ball) {
                                                        t.Kinematic(ball);
                                                        jewel->GetComponent<Collider>()->SetEnabled(false);
                                                      }},
                                           SilentCase{"BallInactive",
                                                      [](PhysicsTest& t, GameObject*, GameObject* ball) {
                                                        t.Kinematic(ball);
                                                        ball->SetActive(false);
                                                      }},
                                           SilentCase{"JewelParentInactive",
                                                      [](PhysicsTest& t, GameObject* jewel, GameObject* ball) {
                                                        t.Kinematic(ball);
                                                        GameObject* parent = t.world.CreateObject("column");
                                                        // The jewel's own active flag is left alone here; it
                                                        // drops out through its parent.
                                                        jewel->SetParent(parent);
                                                        parent->SetActive(false);
                                                      }},
                                           SilentCase{"NeitherIsATrigger",
                                                      [](PhysicsTest& t, GameObject* jewel, GameObject* ball) {
                                                        t.Kinematic(ball);
                                                        jewel->GetComponent<Collider>()->isTrigger = false;
                                                      }},
                                           SilentCase{"BodyTakenAway",
                                                      [](PhysicsTest& t, GameObject*, GameObject* ball) {
                                                        t.Kinematic(ball);
                                                        t.Physics().RemoveBody(*ball);
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pairs that do report: either side may carry the body or the trigger flag.
struct ReportCase {
  const char* name;
  // Of the two trigger flags at least one is true in each case below. With bodyOnJewel false the
  // body goes to the ball, so one side has it and the other is static.
  bool jewelTrigger, ballTrigger, bodyOnJewel;
};
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class ReportingPairTest : public PhysicsTest, public ::testing::WithParamInterface<ReportCase> {};

// The ball is what moves in all cases, even when the jewel holds the body. Which side hears first
// is not tested here, so the log is sorted, which puts "ball<jewel" ahead of "jewel<ball". The
// second frame shows that a lasting overlap is not reported twice.
TEST_P(ReportingPairTest, ReportsOnceToBothSides) {
  const ReportCase& c = GetParam();
  GameObject* jewel = Sphere("jewel", {0, 0, 0}, 0.2f, c.jewelTrigger);
  GameObject* ball = Sphere("ball", {0, -1, 0}, 0.1f, c.ballTrigger);
  Kinematic(c.bodyOnJewel ? jewel : ball);
  world.Step();
  ball->SetPosition({0, 0, 0});
  world.StepFrames(2);
  Log got = Take();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (Log{"ball<jewel", "jewel<ball"}));
}

INSTANTIATE_TEST_SUITE_P(Triggers, ReportingPairTest,
                         ::testing::Values(ReportCase{"MoverIntoTrigger", true, false, false},
                                           ReportCase{"TriggerMoverIntoSolid", false, true, false},
                                           ReportCase{"TwoTriggers", true, true, false},
                                           ReportCase{"StaticVolumeIntoStillBody", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, VolumeSwitchedBackOnWhileOverlappingEntersAgain) {
  GameObject* jewel = Sphere("jewel", {0, 0, 0}, 0.2f, true);
  GameObject* ball = Sphere("ball", {0, 0, 0}, 0.1f, false);
  Kinematic(ball);
  world.Step();
  EXPECT_EQ(Take().size(), 2u);
  VolumeOf(jewel).SetEnabled(false);
  // This step has to run while the volume is off. Without it both switches would fall between two
  // steps, and the test would no longer show an overlap that ended and began again.
  world.Step();
  VolumeOf(jewel).SetEnabled(true);
  world.Step();
  EXPECT_EQ(Take(), (Log{"jewel<ball", "ball<jewel"}));
}

// The centres are 0.1 apart with a reach of 0.3, so the two overlap from the start, and both are
// triggers; the missing body alone keeps them quiet. Once it is added the entry comes without
// anything having moved.
TEST_F(TriggerTest, BodyAddedAtRunTimeMakesAStaticPairReport) {
  GameObject* jewel = Sphere("jewel", {0, 0, 0}, 0.2f, true);
  GameObject* other = Sphere("other", {0, 0.1f, 0}, 0.1f, true);
  world.Step();
  EXPECT_EQ(Take(), Log{});
  Kinematic(other);
  world.Step();
  EXPECT_EQ(Take(), (Log{"jewel<other", "other<jewel"}));
  (void)jewel;
}

TEST_F(TriggerTest, SpawnedCopyOfATemplateTakesPart) {
  GameObject* tmpl = world.CreateTemplate("ThrownBall");
  tmpl->AddComponent<SphereCollider>()->radius = 0.1f;
  tmpl->AddComponent<Rigidbody>()->isKinematic = true;
  // The copy has to carry this pointer along with the other component values, or its own
  // "ThrownBall<jewel" would not reach the shared log.
  tmpl->AddComponent<EntryRecorder>()->log = &entries;
  Sphere("jewel", {0, 0, 0}, 0.2f, true);
  world.Step();
  EXPECT_EQ(Take(), Log{});  // the template itself is not in the scene
  // glm::quat takes w first, so this is the identity rotation.
  world.Instantiate(*tmpl, glm::vec3(0, 0, 0), glm::quat(1, 0, 0, 0));
  world.Step();
  EXPECT_EQ(Take(), (Log{"jewel<ThrownBall", "ThrownBall<jewel"}));
}

// A ball thrown at 12.5 units a second (0.21 a frame) up a stack of small
// jewels 0.18 apart: tested only where it stops each frame, it would slip
// through the gaps for some starting heights; along its path it never does.
class NoTunnellingTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

// Ball and jewel touch within 0.07 of each other's centre, a band of 0.14, which is narrower than
// the 0.208 moved per frame. From 0.03 the ball stops at 0.863, 1.072, 1.28 and 1.488: tested at
// those stops alone it would pass j0 at 1, j1 at 1.18 and j2 at 1.36, and first touch j3 at 1.54.
TEST_P(NoTunnellingTest, RisingBallMeetsTheFirstJewelInItsWay) {
  for (int k = 0; k < 5; ++k) Sphere("j" + std::to_string(k), {0, 1.f + 0.18f * k, 0}, 0.04f, true);
  GameObject* ball = Sphere("ball", {0, GetParam(), 0}, 0.03f, false);
  Kinematic(ball);
  world.Step();
  Log first;
  // Twenty frames cover about 4.2 units, well past the top jewel at 1.72, so a miss ends the loop
  // with an empty log instead of running on. The ASSERT_GE below then stops the test before
  // begin() + 2 is formed.
  for (int frame = 0; frame < 20 && first.empty(); ++frame) {
    ball->SetPosition(ball->Position() + glm::vec3(0, 12.5f / 60.f, 0));
    world.Step();
    first = Take();
  }
  // One frame's path may reach the next jewel too; the lowest one comes first.
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(Log(first.begin(), first.begin() + 2), (Log{"j0<ball", "ball<j0"}));
}

INSTANTIATE_TEST_SUITE_P(StartHeights, NoTunnellingTest, ::testing::Values(0.f, 0.03f, 0.07f, 0.11f, 0.15f, 0.19f));

// Thin volumes crossed in a single frame, for each kind of moving volume.
struct CrossingCase {
  const char* name;
  // Factories rather than objects, because the parameters are built before any test has a world to
  // create them in.
  std::function<GameObject*(PhysicsTest&)> makeBall;
  std::function<GameObject*(PhysicsTest&)> makeWall;
};
void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }

class CrossingTest : public PhysicsTest, public ::testing::WithParamInterface<CrossingCase> {};

// The ball is made at the origin, inside the wall, and must be moved to -0.5 before the first
// step, which fixes where the path starts. The sorted comparison relies on the wall's name coming
// after "ball" in the alphabet, as "ring", "jewel" and "key" do.
TEST_P(CrossingTest, OneFramePathThroughAThinVolumeEnters) {
  GameObject* wall = GetParam().makeWall(*this);
  GameObject* ball = GetParam().makeBall(*this);
  Kinematic(ball);
  ball->SetPosition({0, -0.5f, 0});
  world.Step();
  ball->SetPosition({0, 0.5f, 0});  // jumps clean across in one frame
  world.Step();
  Log got = Take();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (Log{"ball<" + wall->name, wall->name + "<ball"}));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CrossingTest,
    ::testing::Values(
        CrossingCase{"SphereThroughThinBox", [](PhysicsTest& t) { return t.Sphere("ball", {}, 0.05f, false); },
                     [](PhysicsTest& t) {
                       return t.Box("ring", {0, 0, 0}, {1, 0.01f, 1}, true);
                     }},
        CrossingCase{"UprightCapsuleThroughThinBox",
                     [](PhysicsTest& t) { return t.Capsule("ball", {}, 0.05f, 0.2f, CapsuleAxis::kY, false); },
                     [](PhysicsTest& t) {
                       return t.Box("ring", {0, 0, 0}, {1, 0.01f, 1}, true);
                     }},
        CrossingCase{"LyingCapsuleThroughSmallSphere",
                     [](PhysicsTest& t) { return t.Capsule("ball", {}, 0.02f, 0.6f, CapsuleAxis::kX, false); },
                     [](PhysicsTest& t) {
                       // Set 0.2 to the side, beyond the two radii of 0.05 together, so the
                       // capsule's middle passes it by. It is hit only if the sweep takes in the
                       // capsule's length along x.
                       return t.Sphere("jewel", {0.2f, 0, 0}, 0.03f, true);
                     }},
        CrossingCase{"BoxThroughLyingCapsule",
                     [](PhysicsTest& t) { return t.Box("ball", {}, glm::vec3(0.05f), false); },
                     [](PhysicsTest& t) {
                       return t.Capsule("key", {0, 0, 0}, 0.01f, 2.f, CapsuleAxis::kZ, true);
                     }},
        CrossingCase{"BoxThroughTurnedThinBox",
                     [](PhysicsTest& t) { return t.Box("ball", {}, glm::vec3(0.05f), false); },
                     [](PhysicsTest& t) {
                       GameObject* w = t.Box("ring", {0, 0, 0}, {1, 0.01f, 1}, true);
                       // Tilted off the world axes, so a test against an axis-aligned thin box
                       // would not describe this wall.
                       w->SetLocalEulerAngles({30, 45, 0});
                       return w;
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// The path runs along x = 0, 0.2 from the jewel's centre at its closest, while the radii add up to
// 0.199. The gap of 0.001 catches a sweep that is padded or uses bounding boxes.
TEST_F(TriggerTest, NearMissAlongThePathReportsNothing) {
  Sphere("jewel", {0.2f, 0, 0}, 0.1f, true);
  GameObject* ball = Sphere("ball", {0, -1, 0}, 0.099f, false);
  Kinematic(ball);
  world.Step();
  ball->SetPosition({0, 1, 0});
  world.Step();
  EXPECT_EQ(Take(), Log{});
}

TEST_F(TriggerTest, MovingTriggerSweepsOverAStillBody) {
  // The helix turns while the camera's body stands still: relative motion counts.
  GameObject* jewel = Sphere("jewel", {-1, 0, 0}, 0.05f, true);
  // The body sits on the one that stays put; the jewel has none. It goes from 1 on one side to 1
  // on the other with a reach of 0.1, so neither end position overlaps.
  Kinematic(Sphere("camera", {0, 0, 0}, 0.05f, false));
  world.Step();
  jewel->SetPosition({1, 0, 0});
  world.Step();
  Log got = Take();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (Log{"camera<jewel", "jewel<camera"}));
}

// Both move by 5, so the relative motion is zero and the distance stays 0.3 against a reach of
// 0.2. Sweeping the ball alone from 0.3 to 5.3 would wrongly meet the jewel at its new place, 5.
TEST_F(TriggerTest, TwoVolumesMovingTogetherDoNotMeetOnTheWay) {
  // A ball carried just ahead of a jewel: its own path runs over where the jewel
  // ends up, but the two never come closer than they started.
  GameObject* jewel = Sphere("jewel", {0, 0, 0}, 0.1f, true);
  GameObject* ball = Sphere("ball", {0, 0.3f, 0}, 0.1f, false);
  Kinematic(ball);
  world.Step();
  jewel->SetPosition({0, 5, 0});
  ball->SetPosition({0, 5.3f, 0});
  world.Step();
  EXPECT_EQ(Take(), Log{});
}

struct OrderCase {
  const char* name;
  float from, to;
  // Names the ball hears of, in order, without the "ball<" prefix.
  Log expected;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class NearestFirstTest : public PhysicsTest, public ::testing::WithParamInterface<OrderCase> {};

// The centres lie at 0.2, 0.4, 0.6 and 0.8 with a reach of 0.07, so the ends of the path at 0 and
// 1 are clear and all four are crossed within one step.
TEST_P(NearestFirstTest, OneFrameThroughSeveralVolumesReportsThemAlongThePath) {
  // Created out of height order, so creation order cannot pass for path order.
  for (int k : {2, 0, 3, 1}) Sphere("j" + std::to_string(k), {0, 0.2f + 0.2f * k, 0}, 0.05f, true);
  GameObject* ball = Sphere("ball", {0, GetParam().from, 0}, 0.02f, false);
  Kinematic(ball);
  world.Step();
  Take();
  ball->SetPosition({0, GetParam().to, 0});
  world.Step();
  Log got;
  // Each crossing is logged from both sides. This keeps the ball's half, using rfind at position 0
  // as a prefix test, and cuts the five characters of the prefix: "ball<j2" becomes "j2".
  for (const std::string& e : Take())
    if (e.rfind("ball<", 0) == 0) got.push_back(e.substr(5));
  EXPECT_EQ(got, GetParam().expected);
}

// Both directions are needed: sorting by name or by height would satisfy Rising, but fail Falling.
INSTANTIATE_TEST_SUITE_P(Order, NearestFirstTest,
                         ::testing::Values(OrderCase{"Rising", 0.f, 1.f, {"j0", "j1", "j2", "j3"}},
                                           OrderCase{"Falling", 1.f, 0.f, {"j3", "j2", "j1", "j0"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gs::test
