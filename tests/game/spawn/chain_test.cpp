// Insertion of thrown jewels, the combo bonus and single removals, on
// hand-made chains; after each operation the chain's invariants hold.
#include <gtest/gtest.h>

#include "game/level/physics_calls.h"
#include "platform/physics/rigidbody.h"
#include "support/level_fixture.h"

namespace gs {
namespace {

using ChainOps = test::LevelFixture;

// Colours 0 1 0 1 ...: no insertion of one jewel can make a run of three.
std::vector<int> Alternating(int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(i % 2);
  return v;
}

TEST_F(ChainOps, ThrownJewelTakesTheStruckIndexAndPushesTheRestDown) {
  Load(1);
  MakeChain(Alternating(35));
  world.Step();
  GameObject* struck = Chain()[12].ball.get();
  GameObject* last = Chain()[34].ball.get();
  ObjectRef thrown = Thrown(0);
  spawn->AddJewelToList("12", thrown.get());
  ASSERT_EQ(Chain().size(), 36u);
  EXPECT_EQ(Chain()[12].activeNum, 0);
  EXPECT_EQ(Chain()[12].ball->name, "12");
  EXPECT_EQ(Chain()[12].ball->tag, "Ball");
  EXPECT_EQ(Chain()[13].ball.get(), struck);
  EXPECT_EQ(struck->name, "13");
  EXPECT_EQ(last->name, "35");
  EXPECT_EQ(spawn->colorStatistics, (std::vector<int>{19, 17}));
  EXPECT_TRUE(LogHas("Номер цвета вставляемого шара по палитре: 1"));
  EXPECT_TRUE(
      LogHas("Получаем цвет вставляемого шара: RGBA(0.773, 0.133, 0.204, 1.000). "
             "Должен совпадать с цветом из палитры под номером 1"));
  // The new jewel is a trigger on the column, no longer moved by a body, coloured like the throw.
  GameObject* added = Chain()[12].ball.get();
  EXPECT_TRUE(ColliderEnabled(*added));
  const auto* body = added->GetComponent<Rigidbody>();
  EXPECT_TRUE(body == nullptr || !body->Enabled());
  EXPECT_EQ(added->GetChild(0)->GetChild(0)->GetComponent<MeshRenderer>()->EffectiveColor(), spawn->GetColor(0));
  EXPECT_EQ(added->Parent(), scene.levelParent);
  world.Step();
  EXPECT_FALSE(thrown);
  ExpectInvariants();
}

TEST_F(ChainOps, StrikingTheLastJewelPutsTheNewOneInItsSlot) {
  Load(1);
  MakeChain(Alternating(6));
  GameObject* lastBefore = Chain()[5].ball.get();
  spawn->AddJewelToList("5", Thrown(0));
  ASSERT_EQ(Chain().size(), 7u);
  EXPECT_EQ(Chain()[6].ball.get(), lastBefore);
  EXPECT_EQ(Colours(), (std::vector<int>{0, 1, 0, 1, 0, 0, 1}));
  ExpectInvariants();
}

// A struck name that is not a chain index leaves everything as it was; an
// index past the chain's end joins at the end.
TEST_F(ChainOps, StruckNamesThatAreNotIndices) {
  Load(1);
  for (const char* name : {"Jewel", "", "-1", "3a", " 3", "99999999999"}) {
    MakeChain(Alternating(5));
    GameObject* thrown = Thrown(0);
    spawn->AddJewelToList(name, thrown);
    EXPECT_EQ(Chain().size(), 5u) << name;
    EXPECT_FALSE(thrown->IsDestroyed()) << name;
    ExpectInvariants();
  }
  MakeChain(Alternating(5));
  spawn->AddJewelToList("9", Thrown(0));
  EXPECT_EQ(Colours(), (std::vector<int>{0, 1, 0, 1, 0, 0}));
  ExpectInvariants();
}

// A chain that grows past 3 x its starting count gets new slots on the helix
// rather than reading past the table.
TEST_F(ChainOps, InsertionsPastTheSlotTable) {
  Load(1);
  MakeChain({});
  spawn->CreateLevel(4, 2, 0, 0.f, 0);
  ASSERT_EQ(spawn->deltaPos.size(), 12u);
  MakeChain({0, 1, 2, 0});
  // Each jewel goes between the last two in a third colour: never a run.
  for (int i = 0; i < 14; ++i) {
    const size_t last = Chain().size() - 1;
    const int a = Chain()[last - 1].activeNum, b = Chain()[last].activeNum;
    int c = 0;
    while (c == a || c == b) ++c;
    spawn->AddJewelToList(std::to_string(last), Thrown(c));
  }
  ASSERT_EQ(Chain().size(), 18u);
  EXPECT_GE(spawn->deltaPos.size(), 18u);
  const glm::vec3 p17 = spawn->deltaPos[17];
  EXPECT_NEAR(p17.y, spawn->columnHeight - 0.18f * 17.f, 1e-4f);
  ExpectInvariants();
}

TEST_F(ChainOps, KnockedOffJewelFallsAndTheGapClosesByGliding) {
  Load(1);
  MakeChain(Alternating(20));
  GameObject* hit = Chain()[5].ball.get();
  GameObject* next = Chain()[6].ball.get();
  spawn->RemoveFromList(5, false);
  ASSERT_EQ(Chain().size(), 19u);
  EXPECT_EQ(spawn->colorStatistics, (std::vector<int>{10, 9}));
  EXPECT_EQ(next->name, "5");
  EXPECT_FALSE(ColliderEnabled(*hit));
  ASSERT_NE(hit->GetComponent<Rigidbody>(), nullptr);
  EXPECT_FALSE(hit->GetComponent<Rigidbody>()->isKinematic);
  world.StepFrames(6);  // 0.1 s: halfway up to its new slot
  EXPECT_GT(glm::length(next->LocalPosition() - spawn->deltaPos[5]), 1e-3f);
  world.StepFrames(6);
  ExpectInvariants();
  ObjectRef hitRef(hit);
  world.StepFrames(100);
  EXPECT_TRUE(hitRef) << "a knocked-off object lives 2 s";
  world.StepFrames(21);
  EXPECT_FALSE(hitRef);
}

// A jewel that joins while the gap below a removal is still closing moves the
// gliding objects on at once; when the glides would have landed, every entry
// stands in the slot of its index. Likewise a second removal while the first
// gap closes.
struct GlideCase {
  const char* name;
  bool insert;  // a thrown jewel joins at index 10; otherwise entry 10 is knocked off
};

class DuringAGlide : public test::LevelFixture, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(DuringAGlide, EveryEntryEndsInItsSlot) {
  Load(1);
  MakeChain(Alternating(20));
  world.Step();
  spawn->RemoveFromList(5, true);
  world.StepFrames(6);  // halfway up
  if (GetParam().insert) {
    spawn->AddJewelToList("10", Thrown(0));
    ASSERT_EQ(Chain().size(), 20u);
  } else {
    spawn->RemoveFromList(10, false);
    ASSERT_EQ(Chain().size(), 18u);
  }
  world.StepFrames(30);
  ExpectInvariants();
}

INSTANTIATE_TEST_SUITE_P(Cases, DuringAGlide,
                         ::testing::Values(GlideCase{"JewelJoins", true}, GlideCase{"SecondRemoval", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChainOps, VanishingBonusLeavesTheCountsAlone) {
  Load(1);
  MakeChain({0, 1, 0, 1, 0, 1, 0, -1, 1, 0, 1});
  ObjectRef bonus = Chain()[7].ball;
  spawn->RemoveFromList(7, true);
  EXPECT_EQ(spawn->colorStatistics, (std::vector<int>{5, 5}));
  world.Step();
  EXPECT_FALSE(bonus);
  world.StepFrames(12);
  ExpectInvariants();
}

TEST_F(ChainOps, KnockedOffBonusReleasesItsEffect) {
  Load(1);
  MakeChain({0, 1, -1, 0}, /*pause bonus*/ 1);
  GameObject* bonus = Chain()[2].ball.get();
  GameObject* pop = bonus->GetChild(1);
  spawn->RemoveFromList(2, false);
  EXPECT_TRUE(pop->ActiveSelf());
  EXPECT_EQ(pop->Parent(), nullptr);
  world.StepFrames(12);
  ExpectInvariants();
}

TEST_F(ChainOps, RemovalOutsideTheChainDoesNothing) {
  Load(1);
  MakeChain(Alternating(4));
  spawn->RemoveFromList(4, false);
  spawn->RemoveFromList(-1, true);
  EXPECT_EQ(Chain().size(), 4u);
  ExpectInvariants();
}

// The combo bonus stands in its own slot, at the angle and height of slot i,
// whatever ballCount holds: still the starting count, or lowered to the
// chain's length by a head removal (where a height worked out from ballCount
// would put it far below the helix).
struct ComboBonusCase {
  const char* name;
  int chain;
  int ballCount;
};

class ComboBonusPlace : public ChainOps, public ::testing::WithParamInterface<ComboBonusCase> {};

TEST_P(ComboBonusPlace, IsAppendedAsTheLastEntryInItsOwnSlot) {
  const ComboBonusCase& c = GetParam();
  Load(100);
  const size_t built = Chain().size();
  ASSERT_GT(built, static_cast<size_t>(c.chain));
  MakeChain(Alternating(c.chain));
  spawn->ballCount = c.ballCount == 0 ? static_cast<int>(built) : c.ballCount;
  spawn->AddComboBonus(c.chain);
  ASSERT_EQ(Chain().size(), static_cast<size_t>(c.chain) + 1);
  const auto& e = Chain().back();
  EXPECT_EQ(e.activeNum, -1);
  EXPECT_EQ(e.ball->name, std::to_string(c.chain));
  EXPECT_LT(glm::length(e.ball->LocalPosition() - spawn->deltaPos[static_cast<size_t>(c.chain)]), 1e-5f);
  const std::string tag = e.ball->tag;
  // Level 100's four kinds: its fourth is the bomb.
  EXPECT_TRUE(tag == "Laser" || tag == "PauseBall" || tag == "Bomb" || tag == "Pointer") << tag;
  ExpectInvariants();
}

INSTANTIATE_TEST_SUITE_P(Counts, ComboBonusPlace,
                         ::testing::Values(ComboBonusCase{"StartingCount", 20, 0},
                                           ComboBonusCase{"AfterAHeadRemoval", 10, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gs
