// What the scene collector hands a renderer: nothing that lies wholly outside
// the view, opaque batches and their instances nearest first (see-through
// ones in the scene's order), far meshes for what stands small on screen, and
// flat pictures batched by their shape.
#include "platform/render/scene_collector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture_shape.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_world.h"

namespace gs {
namespace {

class SceneCollectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // At the origin looking along +z, 60 degrees high, far plane at 100.
    auto* camera = world.CreateObject("Main Camera")->AddComponent<Camera>();
    camera->farClipPlane = 100.f;
  }
  GameObject* Mesh(const std::string& mesh, glm::vec3 at, const std::string& look = "lit", float size = 1.f) {
    GameObject* obj = world.CreateObject(mesh);
    obj->SetPosition(at);
    obj->SetLocalScale(glm::vec3(size));
    auto* r = obj->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->sharedMaterial = MakeMaterial(mesh, glm::vec4(1.f), look);
    return obj;
  }
  void Collect(float heightPixels = 0.f) { collector.Collect(world, 9.f / 16.f, heightPixels); }
  std::vector<float> Depths(const Batch& b) {
    std::vector<float> z;
    for (const Instance& i : b.instances) z.push_back(i.model[3].z);
    return z;
  }

  test::TestWorld world;
  MeshLibrary& meshes = world.System<MeshLibrary>();
  SceneCollector collector{meshes, world.System<LookRegistry>()};
};

struct ViewCase {
  const char* name;
  glm::vec3 at;
  float size;
  bool drawn;
};

class CullingTest : public SceneCollectorTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(CullingTest, WhatLiesWhollyOutsideTheViewIsLeftOut) {
  Mesh("cube", GetParam().at, "lit", GetParam().size);
  Collect();
  EXPECT_EQ(collector.InstanceCount(), GetParam().drawn ? 1 : 0);
  EXPECT_EQ(collector.Culled(), GetParam().drawn ? 0 : 1);
}

// The view at depth 10 reaches tan(30 degrees) * 10 = 5.77 up and down, and
// 9/16 of that to the sides: 3.25.
INSTANTIATE_TEST_SUITE_P(Places, CullingTest,
                         ::testing::Values(ViewCase{"inFront", {0, 0, 10}, 1.f, true},
                                           ViewCase{"behind", {0, 0, -10}, 1.f, false},
                                           ViewCase{"offToTheSide", {8, 0, 10}, 1.f, false},
                                           // Its centre is outside, but its corner reaches in.
                                           ViewCase{"straddlingTheEdge", {4, 0, 10}, 2.f, true},
                                           ViewCase{"aboveTheTop", {0, 8, 10}, 1.f, false},
                                           ViewCase{"pastTheFarPlane", {0, 0, 120}, 1.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneCollectorTest, OpaqueBatchesAndInstancesComeNearestFirstSeeThroughOnesInSceneOrder) {
  Mesh("cube", {0, 0, 9});
  Mesh("cube", {0, 0, 4});
  Mesh("cube", {0, 0, 6});
  Mesh("sphere", {1, 0, 3});
  Mesh("cube", {0, 1, 8}, "glass");
  Mesh("cube", {0, 1, 5}, "glass");
  Collect();
  const auto& ordered = collector.Ordered();
  ASSERT_EQ(ordered.size(), 3u);
  // The sphere's batch first: its instance is nearer than any cube.
  EXPECT_EQ(ordered[0]->mesh, meshes.Find("sphere"));
  EXPECT_EQ(Depths(*ordered[1]), (std::vector<float>{4, 6, 9}));
  EXPECT_EQ(ordered[2]->blend, Blend::Alpha);
  EXPECT_EQ(Depths(*ordered[2]), (std::vector<float>{8, 5}));
}

TEST_F(SceneCollectorTest, WhatStandsSmallOnScreenDrawsAsItsFarMesh) {
  const auto wedge = [](const char* name) {
    return [name] {
      MeshBuilder b(name);
      b.Box(glm::vec3(-0.5f), glm::vec3(0.5f));
      return b.Take();
    };
  };
  meshes.Register("wedge", wedge("wedge"));
  meshes.Register("wedge_far", wedge("wedge_far"));
  EXPECT_FALSE(meshes.SetFarMesh("wedge", "teapot", 10.f));
  ASSERT_TRUE(meshes.SetFarMesh("wedge", "wedge_far", 10.f));
  // On a 960-pixel-high screen a unit of depth 1 spans 480 / tan(30 degrees)
  // = 831 pixels; the wedge's bounds (radius 0.87) stand 10 pixels high at
  // a depth of 72.
  Mesh("wedge", {0, 0, 10});
  Mesh("wedge", {0, 0, 80});
  Collect(960.f);
  ASSERT_EQ(collector.Ordered().size(), 2u);
  EXPECT_EQ(collector.Ordered()[0]->mesh, meshes.Find("wedge"));
  EXPECT_EQ(collector.Ordered()[1]->mesh, meshes.Find("wedge_far"));
  Collect();  // no screen height given: everything in full
  ASSERT_EQ(collector.Ordered().size(), 1u);
  EXPECT_EQ(collector.Ordered()[0]->instances.size(), 2u);
}

TEST_F(SceneCollectorTest, FlatPicturesAreBatchedByTheirShape) {
  for (const char* picture : {"glow", "aim", "glow"}) {
    GameObject* obj = world.CreateObject(picture);
    obj->SetPosition({0, 0, 5});
    obj->AddComponent<SpriteRenderer>()->sprite = picture;
  }
  Collect();
  ASSERT_EQ(collector.Ordered().size(), 2u);
  for (const Batch* b : collector.Ordered()) {
    EXPECT_EQ(b->kind, LookRegistry::kFlat);
    EXPECT_EQ(b->instances.size(), b->shape == shapes::kGlow ? 2u : 1u);
  }
}

}  // namespace
}  // namespace gs
