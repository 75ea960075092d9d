// The world's mesh library: named builders that run only when a mesh is
// first drawn, a first registration that stands, and a sphere for any name
// nobody registered.
#include "platform/render/mesh_library.h"

#include <gtest/gtest.h>

#include "platform/render/mesh_builder.h"

namespace gs {
namespace {

MeshData Triangle(const char* name) {
  MeshBuilder b(name);
  b.Tri({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  return b.Take();
}

TEST(MeshLibrary, UnknownNamesFallBackToTheSphere) {
  MeshLibrary lib;
  EXPECT_FALSE(lib.Has("teapot"));
  EXPECT_EQ(lib.Get(lib.Find("teapot")).name, "sphere");
}

TEST(MeshLibrary, ABuilderRunsOnceAndOnlyWhenItsMeshIsFirstAskedFor) {
  MeshLibrary lib;
  int builds = 0;
  ASSERT_TRUE(lib.Register("wedge", [&builds] {
    ++builds;
    return Triangle("anything");
  }));
  EXPECT_TRUE(lib.Has("wedge"));
  EXPECT_EQ(builds, 0) << "a world that never draws builds nothing";
  const MeshData& wedge = lib.Get(lib.Find("wedge"));
  lib.Get(lib.Find("wedge"));
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(wedge.name, "wedge");  // the library's name, whatever the builder called it
  EXPECT_EQ(wedge.indices.size(), 3u);
}

TEST(MeshLibrary, TheFirstRegistrationOfANameStands) {
  // A scene registers its meshes each time it is built; the second time changes nothing.
  MeshLibrary lib;
  const int count = lib.Count();
  ASSERT_TRUE(lib.Register("wedge", [] { return Triangle("wedge"); }));
  EXPECT_FALSE(lib.Register("wedge", [] { return MeshData{}; }));
  EXPECT_FALSE(lib.Register("sphere", [] { return MeshData{}; }));
  EXPECT_EQ(lib.Count(), count + 1);
  EXPECT_EQ(lib.Get(lib.Find("wedge")).indices.size(), 3u);
  EXPECT_FALSE(lib.Get(lib.Find("sphere")).indices.empty());
}

}  // namespace
}  // namespace gs
