// The scene's procedural meshes: every name the scene data uses exists once
// the scene's looks are registered, each fits its unit box, and faces point
// outward (the renderer culls back faces, so an inside-out facet would vanish).
#include "game/scene/scene_meshes.h"

#include <gtest/gtest.h>

#include "platform/render/mesh_library.h"

namespace gs {
namespace {

MeshLibrary& Library() {
  static MeshLibrary library = [] {
    MeshLibrary l;
    RegisterSceneMeshes(l);
    return l;
  }();
  return library;
}

struct MeshCase {
  const char* name;
  bool convex;  // every face must point away from the centre
};

class MeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshTest, FitsItsBoxAndFacesOutward) {
  MeshLibrary& lib = Library();
  ASSERT_TRUE(lib.Has(GetParam().name));
  const MeshData& m = lib.Get(lib.Find(GetParam().name));
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  glm::vec3 extent(0.f);
  int badNormals = 0;
  for (const MeshVertex& v : m.vertices) {
    extent = glm::max(extent, glm::abs(v.position));
    badNormals += std::abs(glm::length(v.normal) - 1.f) > 1e-3f;
  }
  EXPECT_LE(extent.x, 0.501f);
  EXPECT_LE(extent.y, 0.501f);
  EXPECT_LE(extent.z, 0.701f);  // the chest's lid reaches 0.7 from its hinge
  EXPECT_EQ(badNormals, 0);
  // Signed volume of the closed surface: positive when faces wind outward.
  double volume = 0.0;
  int inward = 0;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const glm::vec3 a = m.vertices[m.indices[i]].position;
    const glm::vec3 b = m.vertices[m.indices[i + 1]].position;
    const glm::vec3 c = m.vertices[m.indices[i + 2]].position;
    volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    const glm::vec3 n = glm::cross(b - a, c - a);
    if (GetParam().convex && glm::length(n) > 1e-7f && glm::dot(n, (a + b + c) / 3.f) < -1e-6f) ++inward;
  }
  EXPECT_GT(volume, 0.0);
  EXPECT_EQ(inward, 0);
}

INSTANTIATE_TEST_SUITE_P(Meshes, MeshTest,
                         ::testing::Values(MeshCase{"jewel", true}, MeshCase{"jewel_far", true},
                                           MeshCase{"column", true}, MeshCase{"ring_far", false},
                                           MeshCase{"cylinder", true}, MeshCase{"sphere", true}, MeshCase{"cube", true},
                                           MeshCase{"ring", false}, MeshCase{"chest", false},
                                           MeshCase{"chest_lid", false}, MeshCase{"key", false},
                                           MeshCase{"coin", false}, MeshCase{"laser", false}, MeshCase{"pause", false},
                                           MeshCase{"bomb", false}, MeshCase{"pointer", false},
                                           MeshCase{"fireball", true}, MeshCase{"transparent", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each triangle of a faceted mesh carries its own face normal on its last
// vertex (the one a flat varying takes), so facets catch light one by one,
// while the corners are shared: far fewer vertices than three a triangle.
TEST(SceneMeshes, FacetedMeshesCarryEachFacesNormalOnItsLastVertexAndShareCorners) {
  MeshLibrary& lib = Library();
  for (const char* name : {"jewel", "jewel_far", "fireball", "laser", "pause", "pointer", "chest"}) {
    const MeshData& m = lib.Get(lib.Find(name));
    EXPECT_TRUE(m.faceted) << name;
    EXPECT_LT(m.vertices.size() * 2, m.indices.size()) << name << ": corners are not shared";
    int wrong = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                      c = m.vertices[m.indices[i + 2]].position;
      const glm::vec3 face = glm::cross(b - a, c - a);
      if (glm::length(face) < 1e-7f) continue;
      wrong += glm::length(m.vertices[m.indices[i + 2]].normal - glm::normalize(face)) > 1e-4f;
    }
    EXPECT_EQ(wrong, 0) << name;
  }
  EXPECT_FALSE(lib.Get(lib.Find("ring")).faceted);  // smooth: its normals are interpolated
}

}  // namespace
}  // namespace gs
