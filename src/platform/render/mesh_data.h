#pragma once
// A mesh as plain data: what the game builds in code and the renderer uploads.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace gs {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  float shade = 1.f;  // baked cavity/brightness factor, 0..1
};

struct MeshData {
  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
  // Made of flat facets whose triangles share their corners: each
  // triangle's normal and shade are those of its last vertex (drawn as flat,
  // not interpolated, values), the other vertices give only positions.
  bool faceted = false;
};

}  // namespace gs
