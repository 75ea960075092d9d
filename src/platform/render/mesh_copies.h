#pragma once
// Many instances of a mesh in one draw without instancing: the mesh is kept on
// the GPU as a row of copies of itself, each vertex carrying the number of its
// copy, and a draw of the first n copies reads instance k's matrix, colour and
// parameters from a uniform block at place k. SwiftShader, which draws WebGL
// in a browser without a GPU, runs an instanced draw as one draw per instance
// and paid about 35 us of its threads' time for each of a level's 200 jewels
// and rings; a draw of copies is set up once. Phone GPUs drew small meshes
// this way before instancing, and engines still batch small meshes so
// (dynamic batching), so nothing is lost where instancing is cheap (Mesa's
// llvmpipe draws the same frames in the same time).
//
// A mesh keeps as many copies as its largest batch so far has needed, rounded
// up to a power of two, and no more than its size allows (kCopiedVertices in
// all), so a big mesh takes little memory and draws once per instance, as an
// instanced draw would; the copies are made when the mesh is first drawn, so
// a mesh nobody draws costs no upload before the first frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/mesh_data.h"

namespace gs {

// Instances in one draw at most: 128 of 96 bytes (a matrix, a colour and the
// parameters, six vec4) fill a 12 KB uniform block, under the 16 KB every
// GLES 3.0 and WebGL2 device has.
constexpr int kMaxCopies = 128;
// The vertices a mesh's copies hold together, at most (about 256 KB each).
constexpr size_t kCopiedVertices = 8192;

struct CopyVertex {
  MeshVertex vertex;
  float copy = 0.f;  // which copy the vertex belongs to: 0, 1, ...
};

// How many copies a mesh of `vertexCount` vertices keeps at most: at least one.
int MostCopiesOf(size_t vertexCount);
// How many copies such a mesh keeps to draw batches of `instances`: at least one.
int CopiesFor(size_t vertexCount, size_t instances);

// `copies` copies of `mesh` one after the other, each with its own numbers
// (copy k's indices are the mesh's plus k times its vertex count).
void RepeatMesh(const MeshData& mesh, int copies, std::vector<CopyVertex>& vertices, std::vector<uint32_t>& indices);

// One draw of a frame: `count` instances of batch `batch` from its instance
// `first`, whose data starts `offset` bytes into the frame's instance buffer.
struct CopyDraw {
  size_t batch = 0;
  size_t first = 0;
  int count = 0;
  size_t offset = 0;
};

// Cuts batches of `sizes[i]` instances, whose mesh keeps `copies[i]` copies,
// into draws of at most that many, and places each draw's instances of
// `instanceBytes` each at a multiple of `alignment` bytes (the uniform
// buffer offset alignment). Returns the bytes the buffer needs: past the last
// draw's offset it holds a whole block of `blockBytes`, as WebGL requires of
// every range bound to a block.
size_t PlanCopyDraws(const std::vector<size_t>& sizes, const std::vector<int>& copies, size_t instanceBytes,
                     size_t alignment, size_t blockBytes, std::vector<CopyDraw>& draws);

}  // namespace gs
