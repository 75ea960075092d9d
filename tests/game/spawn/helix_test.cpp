// Helix slots and the level as CreateLevel lays it out.
#include <gtest/gtest.h>

#include <cmath>

#include "game/rules/angles.h"
#include "platform/anim/particle_system.h"
#include "support/level_fixture.h"

namespace gs {
namespace {

using Helix = test::LevelFixture;

float Rad(float deg) { return deg * kDegToRad; }

struct SlotCase {
  int jewels;
  int slot;
  glm::vec3 position;
  glm::vec3 rotation;  // as the builder stores it (not normalised)
};

class HelixSlots : public test::LevelFixture, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(HelixSlots, StandOnTheHelix) {
  const SlotCase c = GetParam();
  Load(1);
  spawn->CreateLevel(c.jewels, 2, 0, 0.f, 0);
  ASSERT_EQ(spawn->deltaPos.size(), static_cast<size_t>(3 * c.jewels));
  const glm::vec3 p = spawn->deltaPos[static_cast<size_t>(c.slot)];
  EXPECT_NEAR(p.x, c.position.x, 1e-5f);
  EXPECT_NEAR(p.y, c.position.y, 1e-4f);
  EXPECT_NEAR(p.z, c.position.z, 1e-5f);
  EXPECT_EQ(spawn->deltaRot[static_cast<size_t>(c.slot)], c.rotation);
}

INSTANTIATE_TEST_SUITE_P(
    Slots, HelixSlots,
    ::testing::Values(
        SlotCase{35, 0, {0.5f, 3.15f, 0.f}, {0.f, 270.f, 180.f}},
        SlotCase{35, 1, {0.5f * std::cos(Rad(20)), 2.97f, 0.5f * std::sin(Rad(20))}, {0.f, 250.f, 180.f}},
        SlotCase{
            35, 17, {0.5f * std::cos(Rad(340)), 3.15f - 17 * 0.18f, 0.5f * std::sin(Rad(340))}, {0.f, -70.f, 180.f}},
        SlotCase{35, 18, {0.5f, -0.09f, 0.f}, {0.f, 270.f, 180.f}},
        SlotCase{35, 35, {0.5f * std::cos(Rad(340)), -3.15f, 0.5f * std::sin(Rad(340))}, {0.f, -70.f, 180.f}},
        SlotCase{
            35, 104, {0.5f * std::cos(Rad(280)), 3.15f - 104 * 0.18f, 0.5f * std::sin(Rad(280))}, {0.f, -10.f, 180.f}},
        SlotCase{20, 0, {0.5f, 1.8f, 0.f}, {0.f, 270.f, 180.f}},
        SlotCase{20, 9, {-0.5f, 0.18f, 0.f}, {0.f, 90.f, 180.f}},
        SlotCase{20, 20, {0.5f * std::cos(Rad(40)), -1.8f, 0.5f * std::sin(Rad(40))}, {0.f, 230.f, 180.f}}),
    [](const auto& info) {
      return std::to_string(info.param.jewels) + "Jewels_Slot" + std::to_string(info.param.slot);
    });

TEST_F(Helix, FirstLevelColumnDestroyerAndParent) {
  Load(1);
  ASSERT_EQ(Chain().size(), 35u);
  EXPECT_FLOAT_EQ(spawn->columnHeight, 3.15f);
  EXPECT_FLOAT_EQ(spawn->realColumnHeight, 8.15f);
  EXPECT_EQ(spawn->columnRadius, 1.f);
  EXPECT_EQ(spawn->column->LocalScale(), glm::vec3(1.f, 8.15f, 1.f));
  EXPECT_EQ(spawn->column->Parent(), scene.levelParent);
  EXPECT_NEAR(scene.levelParent->Position().y, 8.15f, 1e-5f);
  GameObject* destroyer = nullptr;
  for (GameObject* child : scene.levelParent->Children())
    if (child->name == "Destroyer") destroyer = child;
  ASSERT_NE(destroyer, nullptr);
  EXPECT_NEAR(destroyer->LocalPosition().y, 10.15f, 1e-5f);
  // Level 1 has no bonus objects and no rings.
  for (const auto& e : Chain()) EXPECT_GE(e.activeNum, 0);
  EXPECT_TRUE(spawn->rings.empty());
  ExpectInvariants();
  // Each jewel shows exactly its own colour model, coloured from the palette.
  for (const auto& e : Chain()) {
    for (int c = 0; c < kJewelColourModels; ++c) EXPECT_EQ(e.ball->GetChild(c)->ActiveSelf(), c == e.activeNum);
    const auto* r = e.ball->GetChild(e.activeNum)->GetChild(0)->GetComponent<MeshRenderer>();
    EXPECT_EQ(r->EffectiveColor(), spawn->GetColor(e.activeNum));
    EXPECT_TRUE(e.ball->GetChild(e.activeNum)->GetComponent<Animator>()->IsPlaying("Goalkeeper Idle"));
  }
}

// The column, its emitters and the progress colour share one palette colour.
TEST_F(Helix, ColumnAndEmittersShareAPaletteColour) {
  Load(1);
  const glm::vec4 colour = spawn->column->GetComponentInChildren<MeshRenderer>(true)->EffectiveColor();
  EXPECT_NE(std::find(spawn->columnsColor.begin(), spawn->columnsColor.end(), colour), spawn->columnsColor.end());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(spawn->column->GetChild(i)->GetComponent<ParticleSystem>()->startColor, colour);
}

// With the chance at 1, bonus objects stand as often as the spacing allows:
// never in the first minDistance + 1 indices, then every minDistance + 2,
// never in the last tenth; with the chance at 0 or below, never.
TEST_F(Helix, BonusSpacingAndLastTenth) {
  Load(1);
  for (const float chance : {1.f, 0.f, -0.5f}) {
    MakeChain({});
    spawn->bonusBreaker = 0;
    spawn->minDistanceBwBonuses = 5;
    spawn->CreateLevel(40, 3, 4, chance, 0);
    std::vector<int> bonusAt;
    for (size_t i = 0; i < Chain().size(); ++i)
      if (Chain()[i].activeNum < 0) bonusAt.push_back(static_cast<int>(i));
    if (chance > 0.f) {
      EXPECT_EQ(bonusAt, (std::vector<int>{6, 13, 20, 27, 34}));  // index 35 is in the last tenth (>= 36 excluded)
    } else {
      EXPECT_TRUE(bonusAt.empty());
    }
    ExpectInvariants();
    int bonuses = static_cast<int>(bonusAt.size()), jewels = 0;
    for (int n : spawn->colorStatistics) jewels += n;
    EXPECT_EQ(jewels + bonuses, 40);
  }
}

TEST_F(Helix, RingsOnlyWhenTheChainIsLongEnough) {
  Load(1);
  for (const auto& [count, rings, expectAny] : {std::tuple{30, 5, false}, std::tuple{200, 0, false}}) {
    MakeChain({});
    spawn->CreateLevel(count, 2, 0, 0.f, rings);
    EXPECT_EQ(spawn->rings.empty(), !expectAny) << count;
  }
  MakeChain({});
  spawn->CreateLevel(300, 2, 0, 0.f, 3);
  ASSERT_FALSE(spawn->rings.empty());
  EXPECT_LE(spawn->rings.size(), 3u);
  // Rings stand on the axis at a jewel's height, from index 30 on.
  for (const ObjectRef& ring : spawn->rings) {
    EXPECT_EQ(ring->LocalPosition().x, 0.f);
    EXPECT_EQ(ring->LocalPosition().z, 0.f);
    EXPECT_LE(ring->LocalPosition().y, spawn->deltaPos[30].y + 1e-5f);
    EXPECT_EQ(ring->tag, "Ring");
  }
}

// Past the table's end the slots go on along the same helix, so an insertion
// that pushes the chain beyond 3 x its starting count has somewhere to go.
TEST_F(Helix, SlotTableExtendsAlongTheHelix) {
  Load(1);
  const size_t built = spawn->deltaPos.size();
  ASSERT_EQ(built, 105u);
  spawn->ballCount = 3;  // as after a head removal: the helix keeps its starting geometry
  spawn->EnsureSlots(130);
  ASSERT_EQ(spawn->deltaPos.size(), 131u);
  for (int k : {105, 117, 130}) {
    const float theta = static_cast<float>(k % 18) * 20.f;
    EXPECT_NEAR(spawn->deltaPos[static_cast<size_t>(k)].x, 0.5f * std::cos(Rad(theta)), 1e-5f) << k;
    EXPECT_NEAR(spawn->deltaPos[static_cast<size_t>(k)].y, 3.15f - 0.18f * static_cast<float>(k), 1e-3f) << k;
    EXPECT_EQ(spawn->deltaRot[static_cast<size_t>(k)], glm::vec3(0.f, 270.f - theta, 180.f)) << k;
  }
  // The built slots are left alone.
  EXPECT_NEAR(spawn->deltaPos[104].y, 3.15f - 0.18f * 104.f, 1e-3f);
}

}  // namespace
}  // namespace gs
