// A mesh kept as a row of copies, and a frame's batches cut into draws of
// those copies: every instance drawn once, by a copy of its own mesh, its data
// at an offset a uniform block can be bound at, inside the buffer.
#include "platform/render/mesh_copies.h"

#include <gtest/gtest.h>

#include <vector>

namespace gs {
namespace {

TEST(MeshCopiesTest, CopiesGrowWithTheBatchByPowersOfTwoUpToWhatTheMeshsSizeAllows) {
  struct Case {
    size_t vertices, instances;
    int copies;
  };
  const std::vector<Case> cases = {
      {4, 1, 1},
      {4, 3, 4},
      {4, 64, 64},
      {4, 65, 128},
      {4, 1000, kMaxCopies},  // a quad
      {85, 40, 64},
      {85, 65, 96},  // a jewel: 8192 / 85
      {kCopiedVertices, 5, 1},
      {kCopiedVertices * 3, 5, 1},  // too big to copy: a draw an instance
      {0, 0, 1},
      {0, 500, kMaxCopies},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CopiesFor(c.vertices, c.instances), c.copies)
        << c.vertices << " vertices, " << c.instances << " instances";
}

TEST(MeshCopiesTest, EachCopyIsTheMeshWithItsNumberAndItsOwnVertices) {
  MeshData tri;
  tri.vertices = {{{0, 0, 0}, {0, 0, 1}, 1.f}, {{1, 0, 0}, {0, 0, 1}, 0.5f}, {{0, 1, 0}, {0, 0, 1}, 0.25f}};
  tri.indices = {0, 2, 1};
  std::vector<CopyVertex> vertices;
  std::vector<uint32_t> indices;
  RepeatMesh(tri, 3, vertices, indices);
  ASSERT_EQ(vertices.size(), 9u);
  EXPECT_EQ(indices, (std::vector<uint32_t>{0, 2, 1, 3, 5, 4, 6, 8, 7}));
  for (size_t i = 0; i < vertices.size(); ++i) {
    EXPECT_EQ(vertices[i].copy, static_cast<float>(i / 3));
    EXPECT_EQ(vertices[i].vertex.position, tri.vertices[i % 3].position);
    EXPECT_EQ(vertices[i].vertex.shade, tri.vertices[i % 3].shade);
  }
}

TEST(MeshCopiesTest, BatchesAreCutIntoDrawsOfAtMostTheirCopiesAtAlignedOffsets) {
  struct Case {
    const char* what;
    std::vector<size_t> sizes;
    std::vector<int> copies;
    size_t alignment;
    std::vector<CopyDraw> draws;
    size_t bytes;
  };
  // Instances of 96 bytes, a block of 4 of them (384 bytes).
  const std::vector<Case> cases = {
      {"nothing to draw", {}, {}, 256, {}, 0},
      {"one batch within its copies", {3}, {4}, 256, {{0, 0, 3, 0}}, 384},
      {"a batch larger than its copies, then another",
       {9, 2},
       {4, 4},
       256,
       {{0, 0, 4, 0}, {0, 4, 4, 512}, {0, 8, 1, 1024}, {1, 0, 2, 1280}},
       1280 + 384},
      {"an empty batch takes no draw", {2, 0, 1}, {4, 4, 4}, 64, {{0, 0, 2, 0}, {2, 0, 1, 192}}, 192 + 384},
      {"a mesh too big to copy draws once an instance", {2}, {1}, 16, {{0, 0, 1, 0}, {0, 1, 1, 96}}, 96 + 384},
  };
  for (const Case& c : cases) {
    std::vector<CopyDraw> draws;
    const size_t bytes = PlanCopyDraws(c.sizes, c.copies, 96, c.alignment, 384, draws);
    EXPECT_EQ(bytes, c.bytes) << c.what;
    ASSERT_EQ(draws.size(), c.draws.size()) << c.what;
    for (size_t i = 0; i < draws.size(); ++i) {
      EXPECT_EQ(draws[i].batch, c.draws[i].batch) << c.what << ", draw " << i;
      EXPECT_EQ(draws[i].first, c.draws[i].first) << c.what << ", draw " << i;
      EXPECT_EQ(draws[i].count, c.draws[i].count) << c.what << ", draw " << i;
      EXPECT_EQ(draws[i].offset, c.draws[i].offset) << c.what << ", draw " << i;
      EXPECT_EQ(draws[i].offset % c.alignment, 0u) << c.what;
      EXPECT_LE(draws[i].offset + 384, bytes) << c.what << ": a bound block reaches past the buffer";
    }
  }
}

}  // namespace
}  // namespace gs
