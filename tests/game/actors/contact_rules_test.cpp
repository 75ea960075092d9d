// What a thrown ball does on contact, by the tags of both objects; rings,
// the destroyer and the player figure.
#include <gtest/gtest.h>

#include <cmath>

#include "game/actors/destroyer_script.h"
#include "game/actors/player_script.h"
#include "game/actors/ring_script.h"
#include "game/level/physics_calls.h"
#include "game/tween/lerp_functions.h"
#include "platform/physics/rigidbody.h"
#include "support/level_fixture.h"

namespace gs {
namespace {

using Contact = test::LevelFixture;

// The chain used below: 0 1 0 L P 1 0 T Q 1 (L laser, P pause, T transparent, Q pointer).
constexpr int kLaser = 3, kPause = 4, kTransparent = 7, kPointer = 8;

struct RuleCase {
  const char* name;
  const char* ownTag;
  int struck;            // chain index of the object touched, or -1 for a loose object
  const char* otherTag;  // for a loose object
  bool ownDestroyed;
  bool marked;  // isTriggered afterwards
  size_t chainAfter;
  int moneyGained;
};

class Rules : public test::LevelFixture, public ::testing::WithParamInterface<RuleCase> {
 protected:
  void Build() {
    Load(1);
    MakeChain({0, 1, 0, -1, -1, 1, 0, -1, -1, 1});
    const int kinds[] = {0, 1, 2, 3};  // laser, pause, transparent, pointer
    const int at[] = {kLaser, kPause, kTransparent, kPointer};
    for (int k = 0; k < 4; ++k) {
      auto& e = Chain()[static_cast<size_t>(at[k])];
      world.Destroy(e.ball.get());
      GameObject* b = world.Instantiate(*spawn->bonusesPrefabs[static_cast<size_t>(kinds[k])], scene.levelParent);
      b->name = std::to_string(at[k]);
      b->SetLocalPosition(spawn->deltaPos[static_cast<size_t>(at[k])]);
      e.ball = b;
    }
  }
};

TEST_P(Rules, ActOnTheTags) {
  const RuleCase c = GetParam();
  Build();
  GameObject* own = Thrown(0);
  own->tag = c.ownTag;
  GameObject* other = nullptr;
  if (c.struck >= 0) {
    other = Chain()[static_cast<size_t>(c.struck)].ball.get();
  } else {
    other = world.CreateObject("loose");
    other->tag = c.otherTag;
  }
  ObjectRef ownRef(own);
  const int money = world.System<Prefs>().GetInt("Money");
  auto* script = own->GetComponent<ThrownJewelScript>();
  script->OnTriggerEnter(*other);
  EXPECT_EQ(script->isTriggered, c.marked);
  EXPECT_EQ(Chain().size(), c.chainAfter);
  EXPECT_EQ(world.System<Prefs>().GetInt("Money") - money, c.moneyGained);
  world.Step();
  EXPECT_EQ(!ownRef, c.ownDestroyed);
  world.StepFrames(15);
  ExpectInvariants();
}

INSTANTIATE_TEST_SUITE_P(
    Tags, Rules,
    ::testing::Values(RuleCase{"JewelJoinsTheChain", "ThrownBall", 2, "", true, true, 11, 0},
                      RuleCase{"BallOnTheColumnDoesNothing", "Ball", 2, "", false, false, 10, 0},
                      RuleCase{"LaserPickup", "ThrownBall", kLaser, "", true, true, 9, 0},
                      RuleCase{"PausePickupFallsOff", "ThrownBall", kPause, "", true, true, 9, 0},
                      RuleCase{"TransparentPickup", "Transparent", kTransparent, "", true, true, 9, 0},
                      RuleCase{"PointerPickupByAFireball", "Fireball", kPointer, "", true, true, 9, 0},
                      RuleCase{"CameraIsIgnoredUnmarked", "ThrownBall", -1, "MainCamera", false, false, 10, 0},
                      RuleCase{"BombKeepsTheBallFlying", "ThrownBall", -1, "Bomb", false, true, 10, 0},
                      RuleCase{"RingMarksOnly", "ThrownBall", -1, "Ring", false, true, 10, 0},
                      RuleCase{"KeyIsCollectedAndTheBallStaysLive", "ThrownBall", -1, "Key", false, false, 10, 1},
                      RuleCase{"ChestTakesTheBall", "ThrownBall", -1, "Chest", true, true, 10, 0},
                      RuleCase{"UntaggedMarksOnly", "ThrownBall", -1, "Untagged", false, true, 10, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contact, OneContactPerFlight) {
  Load(1);
  MakeChain({0, 1, 0, 1});
  GameObject* own = Thrown(1);
  auto* script = own->GetComponent<ThrownJewelScript>();
  script->OnTriggerEnter(*Chain()[2].ball);
  ASSERT_EQ(Chain().size(), 5u);
  script->OnTriggerEnter(*Chain()[0].ball);
  EXPECT_EQ(Chain().size(), 5u);
  ExpectInvariants();
}

TEST_F(Contact, KeyThenJewelDoesBoth) {
  Load(1);
  MakeChain({0, 1, 0, 1});
  GameObject* key = world.CreateObject("FlyingKey");
  key->tag = "Key";
  GameObject* own = Thrown(1);
  auto* script = own->GetComponent<ThrownJewelScript>();
  script->OnTriggerEnter(*key);
  script->OnTriggerEnter(*Chain()[2].ball);
  EXPECT_EQ(world.System<Prefs>().GetInt("Money"), 1);
  EXPECT_EQ(Chain().size(), 5u);
}

// A pickup that does not stand in the chain under its name (a stray copy, or
// one that has just left the chain and still carries its old number) gives
// nothing and takes nothing away.
TEST_F(Contact, PickupOutsideTheChainRemovesNothing) {
  Load(1);
  MakeChain({0, 1, 0, 1});
  for (const char* name : {"LaserBonus(Clone)", "2"}) {
    for (const char* tag : {"Laser", "PauseBall", "Pointer", "Transparent"}) {
      GameObject* stray = world.CreateObject(name);
      stray->tag = tag;
      GameObject* own = Thrown(0);
      own->GetComponent<ThrownJewelScript>()->OnTriggerEnter(*stray);
      EXPECT_EQ(Chain().size(), 4u) << name << " " << tag;
    }
  }
  EXPECT_TRUE(LogHas("TRIGGER PAUSE"));
  EXPECT_FALSE(control->laser);
  EXPECT_TRUE(control->rotationColumnAnimator->Enabled()) << "no pause bonus";
  EXPECT_FALSE(control->pointerObject->ActiveSelf());
  EXPECT_FALSE(control->isSpawnTransparentBall);
  ExpectInvariants();
}

// A jewel that joined the chain is a copy of a thrown jewel and carries its
// behaviour: the contact of a ball that strikes it is the ball's to handle.
// A transparent ball that strikes one in a chain too short for its stretch
// removes nothing, and the jewel stays.
TEST_F(Contact, AJewelThatJoinedIsStruckAndStrikesNothing) {
  Load(1);
  MakeChain({0});
  spawn->AddJewelToList("0", Thrown(1));
  ASSERT_EQ(Colours(), (std::vector<int>{1, 0}));
  world.Step();
  GameObject& joined = *Chain()[0].ball;
  GameObject* ball = world.Instantiate(*spawn->transparentPrefab);
  ObjectRef ballRef(ball);
  const glm::vec3 at = joined.Position();
  ball->SetPosition(at - glm::vec3(0.f, 0.6f, 0.f));
  ball->GetComponent<ThrownJewelScript>()->StartCoroutine(
      LerpFunctions::Throw(ball, at + glm::vec3(0.f, 0.6f, 0.f), 0.2f));
  world.StepFrames(18);
  EXPECT_TRUE(LogHas("Прозрачный попал в 0"));
  EXPECT_FALSE(ballRef);
  ASSERT_EQ(Chain().size(), 2u);
  ExpectInvariants();
  EXPECT_FALSE(Chain()[0].ball->GetComponent<ThrownJewelScript>()->isTriggered);
}

// Real contacts: a ball thrown from the launcher strikes the lowest jewel in
// front of it, whatever the column's turn. Jewels lie 0.5 from the axis and
// 20 degrees apart; the ball's volume and a jewel's meet when their angles
// differ by less than about 18 degrees.
float AngleOf(const glm::vec3& p) { return std::atan2(p.z, p.x) * 57.29578f; }
float AngleGap(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.f);
  return d > 180.f ? 360.f - d : d;
}

TEST_F(Contact, ThrowStrikesTheLowestJewelInFront) {
  Load(1);
  control->StartLevel();
  int joined = 0;
  for (int attempt = 0; attempt < 8; ++attempt) {
    world.StepFrames(37 + 11 * attempt);  // the column turns between throws
    const float aim = AngleOf(control->thrownBallsList[0]->Position());
    int sure = -1, possible = -1;
    for (size_t i = 0; i < Chain().size(); ++i) {
      const float gap = AngleGap(AngleOf(Chain()[i].ball->Position()), aim);
      if (gap < 15.f) sure = static_cast<int>(i);
      if (gap < 21.f) possible = static_cast<int>(i);
    }
    const size_t before = Chain().size();
    std::vector<GameObject*> old;
    for (auto& e : Chain()) old.push_back(e.ball.get());
    control->ThrowJewel();
    bool changed = false;
    for (int f = 0; f < 60 && !changed; ++f) {
      world.Step();
      changed = Chain().size() != before;
    }
    ASSERT_TRUE(changed) << "throw " << attempt << " struck nothing";
    ExpectInvariants(/*checkSlots=*/false);
    if (Chain().size() != before + 1) continue;  // a run: the chain was cut
    int added = -1;
    for (size_t i = 0; i < Chain().size(); ++i)
      if (std::find(old.begin(), old.end(), Chain()[i].ball.get()) == old.end()) added = static_cast<int>(i);
    ASSERT_GE(added, 0);
    EXPECT_GE(added, sure) << "throw " << attempt;
    EXPECT_LE(added, possible) << "throw " << attempt;
    ++joined;
  }
  EXPECT_GT(joined, 0);
}

TEST_F(Contact, RingsSwallowThrowables) {
  Load(1);
  GameObject* ring = world.Instantiate(*spawn->ringPrefab, scene.levelParent);
  world.Step();
  auto* script = ring->GetComponent<RingScript>();
  ASSERT_NE(script->me, nullptr);
  EXPECT_GE(script->me->speed, 0.1f);
  EXPECT_LE(script->me->speed, 1.4f);
  for (const auto& [tag, destroyed] :
       {std::pair{"ThrownBall", true}, std::pair{"Fireball", true}, std::pair{"Transparent", true},
        std::pair{"Ball", false}, std::pair{"Key", false}, std::pair{"MainCamera", false}}) {
    GameObject* other = world.CreateObject("other");
    other->tag = tag;
    ObjectRef ref(other);
    script->OnTriggerEnter(*other);
    world.Step();
    EXPECT_EQ(!ref, destroyed) << tag;
  }
}

TEST_F(Contact, DestroyerShrinksThenRemoves) {
  Load(1);
  GameObject* destroyerObj = world.Instantiate(*spawn->destroyerPrefab, scene.levelParent);
  auto* destroyer = destroyerObj->GetComponent<DestroyerScript>();
  for (const auto& [tag, taken] : {std::pair{"Ball", true}, std::pair{"ThrownBall", true}, std::pair{"Fireball", true},
                                   std::pair{"Transparent", true}, std::pair{"Ring", false}, std::pair{"Key", false}}) {
    GameObject* other = world.CreateObject("other");
    other->tag = tag;
    ObjectRef ref(other);
    destroyer->OnTriggerEnter(*other);
    world.StepFrames(30);
    ASSERT_TRUE(ref) << tag;
    EXPECT_LT(other->LocalScale().x, taken ? 0.05f : 1.1f) << tag;
    if (!taken) {
      EXPECT_EQ(other->LocalScale(), glm::vec3(1.f));
    }
    world.StepFrames(6);
    EXPECT_EQ(!ref, taken) << tag;
    if (ref) world.Destroy(other);
  }
}

struct MoveCase {
  glm::vec2 sp;
  glm::vec3 moved;
  float yaw;  // read back in 0..360
};

class MovePlayer : public test::LevelFixture, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovePlayer, MovesAndFacesTheMotion) {
  const MoveCase c = GetParam();
  Load(1);
  GameObject& figure = scene.player->gameObject();
  const glm::vec3 before = figure.Position();
  scene.player->MovePlayer(c.sp);
  const glm::vec3 d = figure.Position() - before;
  EXPECT_NEAR(d.x, c.moved.x, 1e-5f);
  EXPECT_NEAR(d.y, 0.f, 1e-5f);
  EXPECT_NEAR(d.z, c.moved.z, 1e-5f);
  const glm::vec3 e = scene.player->playerModel->EulerAngles();
  EXPECT_NEAR(std::fmod(e.y + 360.f, 360.f), c.yaw, 1e-3f);
  EXPECT_NEAR(std::fmod(e.x + 180.f, 360.f) - 180.f, 0.f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Directions, MovePlayer,
                         ::testing::Values(MoveCase{{1.f, 0.f}, {0.02f, 0.f, 0.f}, 0.f},
                                           MoveCase{{0.f, 1.f}, {0.f, 0.f, 0.02f}, 270.f},
                                           MoveCase{{-1.f, 0.f}, {-0.02f, 0.f, 0.f}, 180.f}));

}  // namespace
}  // namespace gs
