// Looks by name: the standard ones first with "lit" as the fallback, a first
// registration that stands (and is named in the log when a second one would
// have drawn differently), aliases, and the blending the scene collector
// gives each look's meshes.
#include "platform/render/look_registry.h"

#include <gtest/gtest.h>

#include "platform/render/line_renderer.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_collector.h"
#include "support/test_world.h"

namespace gs {
namespace {

// Looks are held as integer indices: Register and Find return them, Get turns one back into the
// look, and a collected batch carries the same number as its kind. The tests that touch no log or
// scene build a bare registry. The others take the world's own, so that its log can be read or a
// SceneCollector can resolve material names against it. The last two run meshes and lines through
// Collect and read the blend and kind off the ordered batches.
TEST(LookRegistry, StandardLooksAndTheirOtherNames) {
  const LookRegistry looks;
  EXPECT_EQ(looks.Get(0).name, "lit");
  for (auto [alias, name] :
       {std::pair{"gold", "metal"}, {"glass", "transparent"}, {"glow", "additive"}, {"fire", "emissive"}})
    EXPECT_EQ(looks.Get(looks.Find(alias)).name, name) << alias;
  EXPECT_FALSE(looks.Has("velvet"));
  EXPECT_EQ(looks.Find("velvet"), 0) << "an unknown look draws as lit";
}

TEST(LookRegistry, AnotherLookUnderAKnownNameIsLoggedAndTheFirstStands) {
  test::TestWorld world;
  LookRegistry& looks = world.System<LookRegistry>();
  const int velvet = looks.Register({"velvet", "c = base;"});
  // Same name and same shading: the first index comes back and the log stays empty, so rebuilding
  // a scene makes no noise.
  EXPECT_EQ(looks.Register({"velvet", "c = base;"}), velvet);  // a scene built again
  EXPECT_TRUE(world.GetLog().Recent().empty());
  // Only the shading differs here. The caller still gets the first index, the stored shading is
  // unchanged, and the latest log entry quotes the name.
  EXPECT_EQ(looks.Register({"velvet", "c = vec3(1.0);"}), velvet);
  EXPECT_EQ(looks.Get(velvet).shading, "c = base;");
  ASSERT_FALSE(world.GetLog().Recent().empty());
  EXPECT_NE(world.GetLog().Recent().back().find("\"velvet\""), std::string::npos);
}

TEST(LookRegistry, AnAliasNeedsAKnownLookAndAFreeName) {
  LookRegistry looks;
  // Refused because "velvet" is not registered yet; "gold" below is refused because it already
  // leads to "metal". A refused alias leaves its name free, so "plush" succeeds once velvet
  // exists.
  EXPECT_FALSE(looks.Alias("plush", "velvet"));
  EXPECT_FALSE(looks.Alias("gold", "lit"));
  const int velvet = looks.Register({"velvet", "c = base;"});
  EXPECT_TRUE(looks.Alias("plush", "velvet"));
  EXPECT_EQ(looks.Find("plush"), velvet);
}

struct BlendCase {
  const char* name;
  const char* shader;  // the material's; null for none
  float alpha;         // the instance colour's
  Blend blend;
};

class LookBlendTest : public ::testing::TestWithParam<BlendCase> {};

TEST_P(LookBlendTest, MeshesBlendAsTheirLookSays) {
  test::TestWorld world;
  // Must be registered before Collect: an unknown name resolves to index 0 and would draw as
  // opaque lit.
  world.System<LookRegistry>().Register({"veil", "c = base;", Blend::Alpha});
  GameObject* obj = world.CreateObject("mesh");
  auto* r = obj->AddComponent<MeshRenderer>();
  r->mesh = "cube";
  if (GetParam().shader) r->sharedMaterial = MakeMaterial("m", glm::vec4(1, 1, 1, GetParam().alpha), GetParam().shader);
  SceneCollector collector(world.System<MeshLibrary>(), world.System<LookRegistry>());
  collector.Collect(world, 9.f / 16.f);
  ASSERT_EQ(collector.Ordered().size(), 1u);
  EXPECT_EQ(collector.Ordered()[0]->blend, GetParam().blend);
  const LookRegistry& looks = world.System<LookRegistry>();
  // For "velvet" Find gives 0, the same kind as a mesh without a material.
  EXPECT_EQ(collector.Ordered()[0]->kind, GetParam().shader ? looks.Find(GetParam().shader) : 0);
}

INSTANTIATE_TEST_SUITE_P(Looks, LookBlendTest,
                         ::testing::Values(BlendCase{"noMaterial", nullptr, 1.f, Blend::Opaque},
                                           BlendCase{"lit", "lit", 1.f, Blend::Opaque},
                                           // An opaque look with a see-through colour blends.
                                           BlendCase{"fadingLit", "lit", 0.5f, Blend::Alpha},
                                           BlendCase{"glass", "glass", 1.f, Blend::Alpha},
                                           BlendCase{"glow", "glow", 1.f, Blend::Additive},
                                           BlendCase{"registered", "veil", 1.f, Blend::Alpha},
                                           BlendCase{"unknown", "velvet", 1.f, Blend::Opaque}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LookRegistry, LinesGlowUnlessTheirLookBlendsOtherwise) {
  test::TestWorld world;
  auto line = [&](MaterialRef material) {
    auto* l = world.CreateObject("line")->AddComponent<LineRenderer>();
    l->positions = {glm::vec3(0, 0, 0), glm::vec3(0, 1, 0)};
    l->material = std::move(material);
  };
  line(nullptr);
  line(MakeMaterial("beam", glm::vec4(1.f), "glow"));
  line(MakeMaterial("wire", glm::vec4(1.f), "lit"));
  SceneCollector collector(world.System<MeshLibrary>(), world.System<LookRegistry>());
  collector.Collect(world, 9.f / 16.f);
  size_t additive = 0, alpha = 0;
  for (const Batch* b : collector.Ordered()) {
    // Lines keep the flat kind whatever their material names; the look only decides the blend.
    // Instances are summed rather than batches, so the totals hold however the lines are grouped.
    EXPECT_EQ(b->kind, LookRegistry::kFlat);
    (b->blend == Blend::Additive ? additive : alpha) += b->instances.size();
  }
  // The line without a material and the "glow" one; the "lit" one makes up the other count.
  EXPECT_EQ(additive, 2u);
  EXPECT_EQ(alpha, 1u);
}

}  // namespace
}  // namespace gs
