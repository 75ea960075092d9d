#pragma once
// The meshes the renderer knows by name, built in code at start-up (the game
// ships no model files). Every mesh fits the unit box around its origin
// (-0.5..0.5 on each axis) unless noted, so an object's scale is its size.
//
//   "jewel"        a faceted, brilliant-cut gem: table on top (+y), pointed below
//   "column"       a smooth cylinder along y, radius 0.5, height 1
//   "cylinder"     the same, for anything else round
//   "ring"         a torus lying in the xz plane (around a vertical axis):
//                  centre-line radius 0.4, tube radius 0.1
//   "cube", "sphere", "quad" (xy plane, facing +z)
//   "chest"        the chest's body, open at the top; "chest_lid" its door,
//                  hinged along its back edge at the origin
//   "key"          a key along x: bow at -x, bit at +x
//   "coin"         a flat disc in the xy plane
//   "laser", "pause", "bomb", "pointer"   the four bonus pickups
//   "fireball", "transparent"             the special balls (spheres with
//                                         their own faceting)
// An unknown name draws as "sphere" and is logged once.
//
// Meshes are CPU data here; the renderer uploads them. Flat-shaded meshes
// carry one normal per face (vertices are not shared between faces), smooth
// ones share vertices.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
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
};

class MeshLibrary {
 public:
  MeshLibrary();
  // The mesh's index, or the sphere's when the name is unknown.
  int Find(std::string_view name) const;
  bool Has(std::string_view name) const;
  const MeshData& Get(int index) const { return meshes_[static_cast<size_t>(index)]; }
  int Count() const { return static_cast<int>(meshes_.size()); }

 private:
  std::vector<MeshData> meshes_;
  int sphere_ = 0;
};

}  // namespace gs
