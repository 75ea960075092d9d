// What the renderer makes of the game's own scene: each part of a level is
// drawn with the shading meant for it. A template that hands its shader name to
// the wrong argument, or a new shading name the renderer does not know, falls
// back to plain lighting without any error; these checks catch that.
#include <gtest/gtest.h>

#include <set>

#include "../game/ui/game_scene_fixture.h"
#include "game/build/spawn_script.h"
#include "platform/backend/sdl/gl/mesh_library.h"
#include "platform/backend/sdl/gl/scene_collector.h"
#include "platform/backend/sdl/gl/shader_sources.h"
#include "platform/render/mesh_renderer.h"

namespace gs {
namespace {

class SceneLooksTest : public test::GameSceneFixture {
 protected:
  // The shading kinds a template's renderers get, as the renderer reads them.
  static std::set<int> KindsOf(GameObject& root) {
    std::vector<MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers, true);
    std::set<int> kinds;
    for (const MeshRenderer* r : renderers)
      kinds.insert(r->sharedMaterial ? MeshKindOf(r->sharedMaterial->shader) : shaders::kLit);
    return kinds;
  }
};

TEST_F(SceneLooksTest, TheColumnJewelsAndRingsOfARunningLevelDrawInTheirOwnShading) {
  Load({{"Level", 30}});  // rings stand in the helix from the first levels with rings on
  Play();
  const MeshLibrary meshes;
  SceneCollector collector(meshes);
  collector.Collect(world, 9.f / 16.f);
  std::set<int> drawn;
  for (const Batch* b : collector.Ordered()) drawn.insert(b->kind);
  for (int kind : {shaders::kColumn, shaders::kGem, shaders::kMetal})
    EXPECT_EQ(drawn.count(kind), 1u) << "no batch of shading kind " << kind;
}

TEST_F(SceneLooksTest, EveryBonusPickupShadesUnlikeAJewel) {
  Load();
  const auto& pickups = SpawnScript::Instance->bonusesPrefabs;
  ASSERT_EQ(pickups.size(), 5u);
  for (const ObjectRef& pickup : pickups) {
    ASSERT_TRUE(pickup);
    const std::set<int> kinds = KindsOf(*pickup);
    ASSERT_FALSE(kinds.empty()) << pickup->name;
    EXPECT_EQ(kinds.count(shaders::kLit), 0u) << pickup->name << " is lit like a plain mesh";
    EXPECT_EQ(kinds.count(shaders::kGem), 0u) << pickup->name << " shines like a jewel";
  }
}

}  // namespace
}  // namespace gs
