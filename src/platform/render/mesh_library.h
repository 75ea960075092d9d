#pragma once
// The meshes a world's renderers draw, by name (MeshRenderer::mesh). The
// platform brings a few plain shapes, each fitting the unit box around its
// origin (-0.5..0.5 on each axis), so an object's scale is its size:
//
//   "sphere"    a smooth UV sphere, and what an unknown name draws as
//   "cylinder"  a smooth cylinder along y, radius 0.5, height 1
//   "cube"
//   "quad"      the xy plane, facing +z (sprites, lines and particles use it)
//
// Whoever builds a scene registers the rest as named builders of plain
// geometry. A builder runs the first time its mesh is asked for, so a world
// that never draws (the headless runner) never builds one. The library is
// one of the world's systems and lives across scene loads: registering a name
// that is known already changes nothing, so a scene can register what it draws
// each time it is built.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"
#include "platform/render/mesh_data.h"

namespace gs {

class MeshLibrary : public WorldSystem {
 public:
  using Build = std::function<MeshData()>;

  MeshLibrary();
  explicit MeshLibrary(World&) : MeshLibrary() {}

  // Adds a named mesh; false (and nothing changes) when the name is known.
  bool Register(std::string name, Build build);
  // Level of detail: where `mesh` would stand smaller on screen than
  // `pixels` (the radius of its bounds, in pixels), the registered mesh `far`
  // is drawn instead, one with fewer triangles that looks the same at that
  // size; `far` may have a far mesh of its own, for a smaller size still.
  // False when either name is unknown.
  bool SetFarMesh(std::string_view mesh, std::string_view far, float pixels);
  // The far mesh of `index` and the size under which it draws; -1 for none.
  int FarMesh(int index) const { return meshes_[static_cast<size_t>(index)].far; }
  float FarPixels(int index) const { return meshes_[static_cast<size_t>(index)].farPixels; }
  // The mesh's index, or the sphere's when the name is unknown.
  int Find(std::string_view name) const;
  bool Has(std::string_view name) const;
  // The mesh at `index`, built on first use.
  const MeshData& Get(int index);
  // A sphere around the mesh at `index`, in its own units: centre (xyz) and radius (w).
  const glm::vec4& Bounds(int index);
  int Count() const { return static_cast<int>(meshes_.size()); }

 private:
  struct Entry {
    std::string name;
    Build build;
    bool built = false;
    MeshData data;
    glm::vec4 bounds{0.f};
    int far = -1;
    float farPixels = 0.f;
  };
  std::vector<Entry> meshes_;
  int sphere_ = 0;
};

}  // namespace gs
