// Copies of one template share its material but colour themselves through
// their own "_Color" override.
#include <gtest/gtest.h>

#include "platform/render/material_property_block.h"
#include "platform/render/mesh_renderer.h"
#include "support/test_world.h"

namespace gs {
namespace {

// Paints the renderer it points at, as the level builder does: read the
// current values, set "_Color", apply.
class Painter : public Component<Painter> {
 public:
  ObjectRef model;  // a child of the template; copies point at their own child
  void Paint(const glm::vec4& c) {
    auto* renderer = model->GetComponent<MeshRenderer>();
    MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    block.SetColor("_Color", c);
    renderer->SetPropertyBlock(block);
  }
};

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

class ColourOverrideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    material = MakeMaterial("jewel", kRed);
    jewel = world.CreateTemplate("Jewel");
    GameObject* model = world.CreateTemplate("model", jewel);
    auto* renderer = model->AddComponent<MeshRenderer>();
    renderer->mesh = "jewel";
    renderer->sharedMaterial = material;
    renderer->skinned = true;
    jewel->AddComponent<Painter>()->model = model;
  }
  static MeshRenderer& RendererOf(GameObject* copy) { return *copy->GetChild(0)->GetComponent<MeshRenderer>(); }

  test::TestWorld world;
  MaterialRef material;
  GameObject* jewel = nullptr;
};

TEST_F(ColourOverrideTest, TwoCopiesOfOneTemplateKeepTheirOwnColour) {
  GameObject* a = world.Instantiate(*jewel);
  GameObject* b = world.Instantiate(*jewel);
  a->GetComponent<Painter>()->Paint(kGreen);
  b->GetComponent<Painter>()->Paint(kBlue);
  EXPECT_EQ(RendererOf(a).EffectiveColor(), kGreen);
  EXPECT_EQ(RendererOf(b).EffectiveColor(), kBlue);
  // The template and the shared material are untouched, and still shared.
  EXPECT_EQ(RendererOf(jewel).EffectiveColor(), kRed);
  EXPECT_FALSE(RendererOf(jewel).HasPropertyBlock());
  EXPECT_EQ(material->color, kRed);
  EXPECT_EQ(RendererOf(a).sharedMaterial, material);
  EXPECT_EQ(RendererOf(b).sharedMaterial, material);
  EXPECT_TRUE(RendererOf(a).skinned);
}

TEST_F(ColourOverrideTest, UnpaintedCopyShowsTheMaterialAndFollowsItsChanges) {
  GameObject* a = world.Instantiate(*jewel);
  GameObject* b = world.Instantiate(*jewel);
  a->GetComponent<Painter>()->Paint(kGreen);
  material->color = kBlue;
  EXPECT_EQ(RendererOf(a).EffectiveColor(), kGreen);
  EXPECT_EQ(RendererOf(b).EffectiveColor(), kBlue);
}

TEST_F(ColourOverrideTest, CopyOfAPaintedObjectStartsWithItsColourThenGoesItsOwnWay) {
  // A thrown jewel copied into the chain keeps the colour it was painted.
  GameObject* thrown = world.Instantiate(*jewel);
  thrown->GetComponent<Painter>()->Paint(kGreen);
  GameObject* copy = world.Instantiate(*thrown);
  MaterialPropertyBlock read;
  RendererOf(copy).GetPropertyBlock(read);
  EXPECT_EQ(read.GetColor("_Color"), kGreen);
  copy->GetComponent<Painter>()->Paint(kBlue);
  EXPECT_EQ(RendererOf(thrown).EffectiveColor(), kGreen);
  EXPECT_EQ(RendererOf(copy).EffectiveColor(), kBlue);
}

TEST_F(ColourOverrideTest, ReadingABlockReplacesWhatItHeld) {
  MeshRenderer& fresh = RendererOf(world.Instantiate(*jewel));
  MaterialPropertyBlock block;
  block.SetColor("_Color", kBlue);
  block.SetColor("_EmissionColor", kGreen);
  fresh.GetPropertyBlock(block);
  EXPECT_TRUE(block.IsEmpty());
  EXPECT_FALSE(block.HasColor("_Color"));
}

TEST(MaterialPropertyBlock, SetOverwritesGetOfAMissingNameIsTransparentBlack) {
  MaterialPropertyBlock block;
  EXPECT_EQ(block.GetColor("_Color"), glm::vec4(0.f));
  block.SetColor("_Color", kRed);
  block.SetColor("_Tint", kGreen);
  block.SetColor("_Color", kBlue);
  EXPECT_EQ(block.GetColor("_Color"), kBlue);
  EXPECT_EQ(block.GetColor("_Tint"), kGreen);
  EXPECT_EQ(block.Colors().size(), 2u);
}

TEST(MeshRendererColour, WithoutMaterialOrOverrideIsWhite) {
  test::TestWorld world;
  auto* r = world.CreateObject("m")->AddComponent<MeshRenderer>();
  EXPECT_EQ(r->EffectiveColor(), glm::vec4(1.f));
  MaterialPropertyBlock other;
  other.SetColor("_Tint", kRed);  // another property does not change the drawn colour
  r->SetPropertyBlock(other);
  EXPECT_EQ(r->EffectiveColor(), glm::vec4(1.f));
}

}  // namespace
}  // namespace gs
