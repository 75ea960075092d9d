// What the renderer makes of the game's own scene: each part of a level is
// drawn with the mesh and the look meant for it. A template that hands its
// shader name to the wrong argument, names a look or a mesh nobody
// registered, falls back to plain lighting or a sphere without any error;
// these checks catch that.
#include "game/scene/scene_looks.h"

#include <gtest/gtest.h>

#include <set>

#include "game/spawn/spawn_script.h"
#include "platform/render/look_registry.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_collector.h"
#include "support/game_scene_fixture.h"

namespace gs {
namespace {

class SceneLooksTest : public test::GameSceneFixture {
 protected:
  LookRegistry& looks() { return world.System<LookRegistry>(); }
  MeshLibrary& meshes() { return world.System<MeshLibrary>(); }

  static std::vector<MeshRenderer*> RenderersOf(GameObject& root, bool inactiveToo) {
    std::vector<MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers, inactiveToo);
    return renderers;
  }

  // The looks a template's renderers get, as the renderer reads them.
  std::set<std::string> LooksOf(GameObject& root) {
    std::set<std::string> names;
    for (const MeshRenderer* r : RenderersOf(root, true))
      names.insert(looks().Get(r->sharedMaterial ? looks().Find(r->sharedMaterial->shader) : 0).name);
    return names;
  }

  // Meshes and looks the renderers under `root` name that nobody registered.
  std::vector<std::string> Unregistered(GameObject& root) {
    std::vector<std::string> missing;
    for (const MeshRenderer* r : RenderersOf(root, true)) {
      if (!meshes().Has(r->mesh)) missing.push_back("mesh " + r->mesh + " of " + r->gameObject().name);
      if (r->sharedMaterial && !looks().Has(r->sharedMaterial->shader))
        missing.push_back("look " + r->sharedMaterial->shader + " of " + r->gameObject().name);
    }
    return missing;
  }
};

TEST_F(SceneLooksTest, TheColumnJewelsAndRingsOfARunningLevelDrawInTheirOwnLooks) {
  Load({{"Level", 30}});  // rings stand in the helix from the first levels with rings on
  Play();
  SceneCollector collector(meshes(), looks());
  collector.Collect(world, 9.f / 16.f);
  std::set<std::string> drawn;
  for (const Batch* b : collector.Ordered())
    if (b->kind != LookRegistry::kFlat) drawn.insert(looks().Get(b->kind).name);
  for (const char* look : {"column", "gem", "metal"}) EXPECT_EQ(drawn.count(look), 1u) << "nothing drawn as " << look;
  for (GameObject* root : world.Roots())
    for (const std::string& missing : Unregistered(*root)) ADD_FAILURE() << missing;
}

TEST_F(SceneLooksTest, EveryBonusPickupShadesUnlikeAJewel) {
  Load();
  const auto& pickups = SpawnScript::Instance->bonusesPrefabs;
  ASSERT_EQ(pickups.size(), 5u);
  for (const ObjectRef& pickup : pickups) {
    ASSERT_TRUE(pickup);
    for (const std::string& missing : Unregistered(*pickup)) ADD_FAILURE() << missing;
    const std::set<std::string> names = LooksOf(*pickup);
    ASSERT_FALSE(names.empty()) << pickup->name;
    EXPECT_EQ(names.count("lit"), 0u) << pickup->name << " is lit like a plain mesh";
    EXPECT_EQ(names.count("gem"), 0u) << pickup->name << " shines like a jewel";
  }
}

TEST_F(SceneLooksTest, BuildingTheSceneAgainRegistersNothingNew) {
  Load();
  const int meshCount = meshes().Count(), lookCount = looks().Count();
  world.LoadScene(0);
  EXPECT_EQ(meshes().Count(), meshCount);
  EXPECT_EQ(looks().Count(), lookCount) << "a renderer would rebuild its program on every level";
}

}  // namespace
}  // namespace gs
