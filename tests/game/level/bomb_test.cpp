// The bomb: what lies within 2 of the point of contact is knocked loose, but
// only the chain's objects, the rings and the throws in flight; the chain
// closes up over what it lost and keeps its invariants.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game/actors/thrown_jewel_script.h"
#include "game/level/physics_calls.h"
#include "game/level/play_stats.h"
#include "game/tween/lerp_functions.h"
#include "platform/physics/rigidbody.h"
#include "support/bonus_fixture.h"

namespace gs {
namespace {

class BombTest : public test::BonusFixture {
 protected:
  // A chain of `n` with the bomb at `bombIndex`; returns the bomb's position.
  glm::vec3 ChainWithBomb(int n, int bombIndex) {
    std::vector<int> colours = Alternating(n);
    colours[static_cast<size_t>(bombIndex)] = -1;
    MakeChain(colours, kBombBonus);
    world.Step();
    return Chain()[static_cast<size_t>(bombIndex)].ball->Position();
  }

  // Something the bomb must spare, with a volume, standing at `p`.
  GameObject* Bystander(const std::string& name, const std::string& tag, glm::vec3 p) {
    GameObject* obj = world.CreateObject(name);
    obj->tag = tag;
    obj->SetPosition(p);
    AddSphereVolume(*obj, 0.1f, /*trigger=*/true);
    return obj;
  }

  static bool Loose(const GameObject& obj) {
    const auto* body = obj.GetComponent<Rigidbody>();
    return obj.Parent() == nullptr && body && body->Enabled() && !body->isKinematic && !ColliderEnabled(obj);
  }
};

TEST_F(BombTest, KnocksLooseTheNearbyChainRingsAndThrowButSparesTheRest) {
  LoadBonusLevel();
  const glm::vec3 at = ChainWithBomb(60, 30);
  control->StartLevel();
  StepSeconds(0.7f);  // the queued balls have reached their spots
  ObjectRef bomb = Chain()[30].ball;
  const glm::vec3 nearby = at + glm::vec3(0.f, 0.3f, 0.f);
  GameObject* levelParent = spawn->parentTransform.get();

  // A ring near the bomb and one far above it.
  GameObject* ring = world.Instantiate(*spawn->ringPrefab, levelParent);
  ring->SetPosition(glm::vec3(0.f, nearby.y, 0.f));
  GameObject* farRing = world.Instantiate(*spawn->ringPrefab, levelParent);
  farRing->SetPosition(glm::vec3(0.f, at.y + 5.f, 0.f));
  spawn->rings = {ring, farRing};
  // Another throw in flight, within reach.
  ObjectRef thrown = Thrown(1);
  thrown->SetPosition(at);
  // What must stay: a queued ball, the camera's contact volume, the column,
  // the destroyer, the chest and the key, all within reach.
  GameObject* queued = control->thrownBallsList[0].get();
  GameObject* cameraNode = queued->Parent();
  queued->SetPosition(nearby);
  GameObject* cameraContact = Bystander("CameraContact", "MainCamera", nearby);
  cameraContact->SetParent(cameraNode, true);
  std::vector<GameObject*> spared = {queued, cameraContact};
  spared.push_back(Bystander("ColumnVolume", "Untagged", nearby));
  spared.back()->SetParent(spawn->column.get(), true);
  for (const ObjectRef* prefab : {&spawn->destroyerPrefab, &spawn->chestPrefab, &spawn->flyingKeyPrefab}) {
    GameObject* obj = world.Instantiate(**prefab, levelParent);
    obj->SetPosition(nearby);
    spared.push_back(obj);
  }
  std::vector<GameObject*> parents;
  for (GameObject* s : spared) parents.push_back(s->Parent());
  // No frame passes between placing and the blast: the queued ball, moved
  // among the jewels, would join the chain at its first contact.

  std::vector<std::pair<ObjectRef, float>> before;  // object, distance from the blast
  for (const auto& e : Chain()) before.emplace_back(e.ball, glm::length(e.ball->Position() - at));
  control->BlowBomb(at);
  EXPECT_FLOAT_EQ(control->lastBallY, Chain().back().ball->Position().y) << "the reference height is refreshed";

  std::set<GameObject*> left;
  for (const auto& e : Chain()) left.insert(e.ball.get());
  int knocked = 0;
  for (const auto& [obj, distance] : before) {
    if (left.count(obj.get())) {
      EXPECT_GT(distance, 2.f) << obj->name << " was within reach and stayed";
    } else {
      ++knocked;
      EXPECT_LT(distance, 2.3f) << "out of reach and knocked loose";
      EXPECT_TRUE(Loose(*obj));
    }
  }
  EXPECT_GT(knocked, 10);
  EXPECT_EQ(left.count(bomb.get()), 0u) << "the bomb knocks itself loose";
  EXPECT_TRUE(Loose(*ring));
  EXPECT_FALSE(Loose(*farRing));
  EXPECT_EQ(spawn->rings.size(), 1u) << "a loose ring no longer drops with the runs";
  EXPECT_TRUE(Loose(*thrown));
  for (size_t i = 0; i < spared.size(); ++i) {
    EXPECT_TRUE(ColliderEnabled(*spared[i])) << spared[i]->name;
    EXPECT_EQ(spared[i]->Parent(), parents[i]) << spared[i]->name;
  }
  EXPECT_EQ(control->thrownBallsList.size(), 2u);
  queued->SetLocalPosition(control->firstBallPos);

  // The chain closes up: names, slots and colour counts hold once the glide is over.
  EXPECT_EQ(Chain().size(), 60u - static_cast<size_t>(knocked));
  StepSeconds(0.3f);
  ExpectInvariants();
  StepSeconds(1.8f);
  EXPECT_FALSE(bomb) << "knocked-off objects are gone 2 s later";
  EXPECT_FALSE(thrown);
}

// The ball that sets the bomb off keeps flying up through the blast and
// handles no further contact.
TEST_F(BombTest, TheBallThatSetsItOffFliesOn) {
  LoadBonusLevel();
  const glm::vec3 at = ChainWithBomb(60, 30);
  control->StartLevel();
  world.Step();
  ObjectRef ball = Thrown(1);
  ball->SetPosition(at - glm::vec3(0.f, 0.3f, 0.f));
  auto* rule = ball->GetComponent<ThrownJewelScript>();
  rule->StartCoroutine(LerpFunctions::Throw(ball, ball->Position() + glm::vec3(0.f, 50.f, 0.f), 4.f));
  const size_t before = Chain().size();
  StepSeconds(0.1f);
  ASSERT_LT(Chain().size(), before) << "the bomb went off";
  ASSERT_TRUE(rule->isTriggered);
  const size_t after = Chain().size();
  const float y = ball->Position().y;
  StepSeconds(0.5f);
  ASSERT_TRUE(ball);
  EXPECT_FALSE(Loose(*ball));
  EXPECT_NEAR(ball->Position().y - y, 50.f / 4.f * 0.5f, 0.05f) << "still rising at its speed";
  EXPECT_EQ(Chain().size(), after) << "no further contact: it joined nothing on its way up";
}

TEST_F(BombTest, AChainItEmptiesStartsTheChestPhase) {
  LoadBonusLevel();
  const glm::vec3 at = ChainWithBomb(6, 2);
  control->BlowBomb(at);
  EXPECT_TRUE(Chain().empty());
  EXPECT_TRUE(spawn->chest);
}

// A level's fourth kind of bonus is the bomb on even levels and the
// transparent pickup on odd ones: the helix the builder lays out holds it and
// never the other of the two, and the combo bonus draws the level's four
// kinds (laser, pause, pointer and the fourth) about a quarter of the time
// each.
struct KindsCase {
  int level;
  const char* fourth;
  const char* never;
};

class BombKinds : public BombTest, public ::testing::WithParamInterface<KindsCase> {};

TEST_P(BombKinds, TheComboBonusDrawsTheLevelsFourKindsAlike) {
  const KindsCase& c = GetParam();
  Load(c.level);
  for (const auto& e : Chain()) EXPECT_NE(e.ball->tag, c.never);
  // The helix built again with every other entry a bonus of four kinds.
  MakeChain({});
  spawn->CreateLevel(120, 3, 4, 0.5f, 0);
  std::set<std::string> inHelix;
  for (const auto& e : Chain()) inHelix.insert(e.ball->tag);
  EXPECT_TRUE(inHelix.count(c.fourth)) << "in the helix";
  EXPECT_FALSE(inHelix.count(c.never)) << "in the helix";
  constexpr int kDraws = 4000;
  std::map<std::string, int> drawn;
  for (int i = 0; i < kDraws; ++i) {
    const int last = static_cast<int>(Chain().size());
    spawn->AddComboBonus(last);
    ++drawn[Chain().back().ball->tag];
    spawn->RemoveFromList(last, /*dissapear=*/true);
  }
  std::set<std::string> kinds;
  for (const auto& [tag, count] : drawn) {
    kinds.insert(tag);
    // A quarter each; 0.03 is over four standard deviations of 4000 draws.
    EXPECT_NEAR(static_cast<double>(count) / kDraws, 0.25, 0.03) << tag;
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"Laser", "PauseBall", c.fourth, "Pointer"}));
}

INSTANTIATE_TEST_SUITE_P(Levels, BombKinds,
                         ::testing::Values(KindsCase{9, "Transparent", "Bomb"}, KindsCase{10, "Bomb", "Transparent"},
                                           KindsCase{30, "Bomb", "Transparent"}, KindsCase{31, "Transparent", "Bomb"}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace gs
