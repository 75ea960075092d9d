/*
 * Sizes and fills the row of copies a mesh keeps, and cuts a frame's batches into draws of those
 * copies. CopiesFor, capped by MostCopiesOf, gives the count that RepeatMesh lays out and
 * PlanCopyDraws takes as the limit of one draw.
 */
#include "platform/render/mesh_copies.h"

#include <algorithm>
#include <bit>

namespace gs {

int MostCopiesOf(size_t vertexCount) {
  if (vertexCount == 0) return kMaxCopies;
  return static_cast<int>(std::clamp<size_t>(kCopiedVertices / vertexCount, 1, kMaxCopies));
}

int CopiesFor(size_t vertexCount, size_t instances) {
  // 100 vertices allow 8192 / 100 = 81 copies: 5 instances round up to 8, while 70 round up to 128
  // and are cut to 81.
  return static_cast<int>(
      std::min(std::bit_ceil(std::max<size_t>(instances, 1)), static_cast<size_t>(MostCopiesOf(vertexCount))));
}

void RepeatMesh(const MeshData& mesh, int copies, std::vector<CopyVertex>& vertices, std::vector<uint32_t>& indices) {
  vertices.clear();
  indices.clear();
  vertices.reserve(mesh.vertices.size() * static_cast<size_t>(copies));
  indices.reserve(mesh.indices.size() * static_cast<size_t>(copies));
  const auto stride = static_cast<uint32_t>(mesh.vertices.size());
  for (int k = 0; k < copies; ++k) {
    for (const MeshVertex& v : mesh.vertices) vertices.push_back({v, static_cast<float>(k)});
    for (const uint32_t i : mesh.indices) indices.push_back(i + static_cast<uint32_t>(k) * stride);
  }
}

size_t PlanCopyDraws(const std::vector<size_t>& sizes, const std::vector<int>& copies, size_t instanceBytes,
                     size_t alignment, size_t blockBytes, std::vector<CopyDraw>& draws) {
  draws.clear();
  alignment = std::max<size_t>(alignment, 1);
  size_t end = 0;  // bytes used so far
  size_t last = 0;
  for (size_t b = 0; b < sizes.size(); ++b) {
    const auto most = static_cast<size_t>(std::max(copies[b], 1));
    for (size_t first = 0; first < sizes[b]; first += most) {
      // Rounds up to the alignment. Five instances of 96 bytes with 4 copies, alignment 256: four
      // at 0, ending at 384, then one at 512. With a block of 12288 bytes the buffer needs 512 +
      // 12288 = 12800.
      const size_t offset = (end + alignment - 1) / alignment * alignment;
      const size_t count = std::min(most, sizes[b] - first);
      draws.push_back({b, first, static_cast<int>(count), offset});
      end = offset + count * instanceBytes;
      last = offset;
    }
  }
  return draws.empty() ? 0 : std::max(end, last + blockBytes);
}

}  // namespace gs
