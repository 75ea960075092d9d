// The throw queue: filling at level start, the throw, and the refill rules
// for jewels, fireballs and transparent balls.
#include <gtest/gtest.h>

#include "game/rules/jewel_layout.h"
#include "platform/services/analytics.h"
#include "support/level_fixture.h"

namespace gs {
namespace {

using Queue = test::LevelFixture;

GameObject* Entry(ControllerScript* c, size_t i) { return c->thrownBallsList.at(i).get(); }

bool Indicator(GameObject* ball) { return ball->GetChild(ball->ChildCount() - 2)->ActiveSelf(); }

TEST_F(Queue, LevelStartFillsTheQueue) {
  Load(3);
  EXPECT_TRUE(control->thrownBallsList.empty());
  control->StartLevel();
  EXPECT_TRUE(control->isGame);
  ASSERT_EQ(control->thrownBallsList.size(), 2u);
  ASSERT_EQ(world.System<Analytics>().Sent().size(), 1u);
  EXPECT_EQ(world.System<Analytics>().Sent()[0].label, "3");
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(Entry(control, i)->Parent(), camera);
    EXPECT_EQ(Entry(control, i)->tag, "ThrownBall");
    EXPECT_LT(glm::length(Entry(control, i)->LocalPosition()), 0.01f);  // at the launcher's origin
  }
  world.StepFrames(18);
  EXPECT_LT(glm::length(Entry(control, 0)->LocalPosition() - control->firstBallPos), 1e-5f);
  EXPECT_GT(glm::length(Entry(control, 1)->LocalPosition() - control->secondBallPos), 1e-3f);
  world.StepFrames(18);
  EXPECT_LT(glm::length(Entry(control, 1)->LocalPosition() - control->secondBallPos), 1e-5f);
}

TEST_F(Queue, ThrowsAreRefusedUntilTheLevelRuns) {
  Load(1, /*music=*/1);
  control->ThrowJewel();
  EXPECT_TRUE(control->thrownBallsList.empty());
  control->StartLevel();
  control->PauseMode();
  GameObject* ready = Entry(control, 0);
  control->ThrowJewel();
  EXPECT_EQ(Entry(control, 0), ready);
  EXPECT_EQ(control->thrownBallsList.size(), 2u);
}

// The ready ball rises straight up 50 units in 4 s, leaves the queue, and the
// waiting one takes its spot; a new jewel slides into the waiting spot.
TEST_F(Queue, ThrowLaunchesTheReadyBallAndMovesTheQueueOn) {
  Load(1);
  camera->SetPosition(glm::vec3(40.f, kCameraHeight, -2.f));  // clear of the helix: nothing to strike
  control->StartLevel();
  world.StepFrames(36);
  GameObject* ready = Entry(control, 0);
  GameObject* waiting = Entry(control, 1);
  const glm::vec3 start = ready->Position();
  control->ThrowJewel();
  ASSERT_EQ(control->thrownBallsList.size(), 2u);
  EXPECT_EQ(Entry(control, 0), waiting);
  GameObject* fresh = Entry(control, 1);
  EXPECT_NEAR(fresh->LocalEulerAngles().x, 70.f, 1e-3f);
  const int model = ActiveColourModel(*ready);
  ASSERT_GE(model, 0);
  EXPECT_TRUE(ready->GetChild(model)->GetComponent<Animator>()->IsPlaying("Running"));
  world.StepFrames(6);
  EXPECT_LT(glm::length(waiting->LocalPosition() - control->firstBallPos), 1e-5f);
  world.StepFrames(114);  // 2 s in
  EXPECT_NEAR(ready->Position().y - start.y, 25.f, 0.25f);
  world.StepFrames(120);
  EXPECT_NEAR(ready->Position().y - start.y, 50.f, 1e-3f);
  EXPECT_NEAR(ready->Position().x, start.x, 1e-4f);
}

// However early the throws come, even while the level's opening glides are
// under way, each thrown ball rises straight up from the ready spot and the
// balls left end on their spots: a ball's new move replaces the one it is in.
// (The opening glides take 0.3 s and 0.6 s, 18 and 36 frames; a throw's
// glides 0.1 s and 0.05 s; 40 frames outlast them all.)
struct EarlyThrowCase {
  const char* name;
  int firstThrowFrame;  // frames after the level's start
  int gap;              // frames between the two throws (the shot delay is 9)
};

class EarlyThrows : public test::LevelFixture, public ::testing::WithParamInterface<EarlyThrowCase> {};

TEST_P(EarlyThrows, EachBallEndsOnItsSpot) {
  const EarlyThrowCase c = GetParam();
  Load(1);
  camera->SetPosition(glm::vec3(40.f, kCameraHeight, -2.f));  // clear of the helix: nothing to strike
  control->StartLevel();
  world.StepFrames(c.firstThrowFrame);
  std::vector<GameObject*> thrown;
  for (int t = 0; t < 2; ++t) {
    if (t == 1) world.StepFrames(c.gap);
    thrown.push_back(Entry(control, 0));
    control->ThrowJewel();
    world.Step();
    const glm::vec3 spot = camera->TransformPoint(control->firstBallPos);
    const glm::vec3 at = thrown.back()->Position();
    EXPECT_LT(glm::length(glm::vec2(at.x - spot.x, at.z - spot.z)), 1e-4f) << "throw " << t << " leaves the ready spot";
  }
  world.StepFrames(40);
  for (size_t t = 0; t < thrown.size(); ++t) {
    const glm::vec3 spot = camera->TransformPoint(control->firstBallPos);
    const glm::vec3 at = thrown[t]->Position();
    EXPECT_LT(glm::length(glm::vec2(at.x - spot.x, at.z - spot.z)), 1e-4f) << "throw " << t << " rose straight up";
  }
  ASSERT_EQ(control->thrownBallsList.size(), 2u);
  EXPECT_LT(glm::length(Entry(control, 0)->LocalPosition() - control->firstBallPos), 1e-5f);
  EXPECT_LT(glm::length(Entry(control, 1)->LocalPosition() - control->secondBallPos), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Timings, EarlyThrows,
                         ::testing::Values(EarlyThrowCase{"AtTheStart", 0, 9}, EarlyThrowCase{"TenFramesIn", 10, 9},
                                           EarlyThrowCase{"BothDuringTheOpening", 12, 12},
                                           EarlyThrowCase{"FirstBeforeTheWaitingBallArrives", 28, 20},
                                           EarlyThrowCase{"AfterTheOpening", 40, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefillCase {
  const char* name;
  bool fireballDue;
  int fireballs;
  bool transparentDue;
  int transparents;
  int combo;
  const char* tag;
  glm::vec3 origin;
  bool indicator;
  bool fireballDueAfter;
  int fireballsAfter;
  bool transparentDueAfter;
  int transparentsAfter;
  const char* log;
};

class Refill : public test::LevelFixture, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(Refill, FollowsTheFirstRuleThatApplies) {
  const RefillCase c = GetParam();
  Load(1);
  control->StartLevel();
  control->isSpawnFireball = c.fireballDue;
  control->countOfFireball = c.fireballs;
  control->isSpawnTransparentBall = c.transparentDue;
  control->countOfTransparentBall = c.transparents;
  control->comboCounter = c.combo;
  control->ThrowJewel();
  GameObject* fresh = Entry(control, 1);
  EXPECT_EQ(fresh->tag, c.tag);
  EXPECT_EQ(fresh->Parent(), camera);
  // Its glide from the origin has only begun.
  EXPECT_LT(glm::length(fresh->LocalPosition() - c.origin), 0.5f * glm::length(control->secondBallPos - c.origin));
  if (std::string(c.tag) == "ThrownBall") {
    EXPECT_EQ(Indicator(fresh), c.indicator);
  }
  EXPECT_EQ(control->isSpawnFireball, c.fireballDueAfter);
  EXPECT_EQ(control->countOfFireball, c.fireballsAfter);
  EXPECT_EQ(control->isSpawnTransparentBall, c.transparentDueAfter);
  EXPECT_EQ(control->countOfTransparentBall, c.transparentsAfter);
  if (c.log) {
    EXPECT_TRUE(LogHas(c.log));
  }
  const int frames = c.fireballDue || c.transparentDue ? 12 : 3;
  world.StepFrames(frames);
  EXPECT_LT(glm::length(fresh->LocalPosition() - control->secondBallPos), 1e-5f);
}

const glm::vec3 kOrigin{0.f}, kSide{-10.f, 0.f, 0.f};

INSTANTIATE_TEST_SUITE_P(
    Rules, Refill,
    ::testing::Values(
        RefillCase{"Fireball", true, 1, false, 1, 2, "Fireball", kOrigin, false, true, 0, false, 1, "Спавним огоньку"},
        RefillCase{"FireballDelivered", true, 0, false, 1, 2, "ThrownBall", kOrigin, true, false, 1, false, 1, nullptr},
        RefillCase{"FireballBeforeTransparent", true, 1, true, 2, 0, "Fireball", kOrigin, false, true, 0, true, 2,
                   "Спавним огоньку"},
        RefillCase{"Transparent", false, 1, true, 2, 1, "Transparent", kSide, false, false, 1, true, 1,
                   "Спавним прозрачку"},
        RefillCase{"TransparentsDelivered", false, 1, true, 0, 1, "ThrownBall", kOrigin, false, false, 1, false, 2,
                   nullptr},
        RefillCase{"JewelInACombo", false, 1, false, 1, 1, "ThrownBall", kOrigin, true, false, 1, false, 1, nullptr},
        RefillCase{"PlainJewel", false, 1, false, 1, 0, "ThrownBall", kOrigin, false, false, 1, false, 1, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A transparent pickup: the next two refills bring transparent balls, the
// third a jewel without the combo indicator; a combo completed meanwhile puts
// its fireball first.
TEST_F(Queue, SpecialBallsComeInTheirOrder) {
  Load(1);
  camera->SetPosition(glm::vec3(40.f, kCameraHeight, -2.f));
  control->StartLevel();
  control->isSpawnTransparentBall = true;
  control->countOfTransparentBall = 2;
  control->isSpawnFireball = true;
  control->countOfFireball = 1;
  std::vector<std::string> tags;
  for (int i = 0; i < 5; ++i) {
    control->ThrowJewel();
    tags.push_back(control->thrownBallsList.back()->tag);
    world.StepFrames(15);
  }
  EXPECT_EQ(tags, (std::vector<std::string>{"Fireball", "ThrownBall", "Transparent", "Transparent", "ThrownBall"}));
}

// A waiting ball destroyed in the queue is replaced at the next throw; the
// dead entry stays at the head until the throw after.
TEST_F(Queue, DestroyedWaitingBallIsReplaced) {
  Load(1);
  camera->SetPosition(glm::vec3(40.f, kCameraHeight, -2.f));
  control->StartLevel();
  world.Destroy(Entry(control, 1));
  world.Step();
  control->ThrowJewel();
  ASSERT_EQ(control->thrownBallsList.size(), 3u);
  EXPECT_FALSE(control->thrownBallsList[0]);
  EXPECT_TRUE(control->thrownBallsList[1]);
  EXPECT_TRUE(control->thrownBallsList[2]);
  control->ThrowJewel();  // takes the dead entry: nothing flies
  EXPECT_EQ(control->thrownBallsList.size(), 3u);
  world.StepFrames(12);
  control->ThrowJewel();
  EXPECT_EQ(control->thrownBallsList.size(), 3u);
  for (const ObjectRef& b : control->thrownBallsList) EXPECT_TRUE(b);
}

// A throw that removes nothing switches the combo indicator off on both queued jewels.
TEST_F(Queue, MissEndsTheComboIndicator) {
  Load(1);
  control->StartLevel();
  for (size_t i = 0; i < 2; ++i) Entry(control, i)->GetChild(6)->SetActive(true);
  MakeChain({0, 1, 0});
  control->CheckMatchingOfNewBall(1);
  EXPECT_FALSE(Indicator(Entry(control, 0)));
  EXPECT_FALSE(Indicator(Entry(control, 1)));
}

}  // namespace
}  // namespace gs
