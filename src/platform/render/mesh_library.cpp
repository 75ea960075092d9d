/*
 * Holds meshes by name and builds each on first use. Register stores only the builder; Get runs it
 * once, keeps the data and measures the bounds, and Bounds goes through Get so that they exist.
 * Indices stay valid because entries are only appended, but Register may move the entries, so a
 * reference from Get or Bounds must not be held across it.
 */
#include "platform/render/mesh_library.h"

#include <algorithm>

#include "platform/render/mesh_builder.h"

namespace gs {
namespace {

MeshData Sphere() {
  MeshBuilder b("sphere");
  b.Sphere(0.5f, 24, 12);
  return b.Take();
}

MeshData Cylinder() {
  MeshBuilder b("cylinder");
  b.Lathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, 32);
  b.Cap(0.5f, 0.5f, true, 32);
  b.Cap(0.5f, -0.5f, false, 32);
  return b.Take();
}

MeshData Cube() {
  MeshBuilder b("cube");
  b.Box(glm::vec3(-0.5f), glm::vec3(0.5f));
  return b.Take();
}

MeshData Quad() {
  MeshBuilder b("quad");
  b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0});
  return b.Take();
}

}  // namespace

MeshLibrary::MeshLibrary() {
  Register("sphere", Sphere);
  // The sphere has to be registered first, as Find returns this index for an unknown name.
  sphere_ = 0;
  Register("cylinder", Cylinder);
  Register("cube", Cube);
  Register("quad", Quad);
}

bool MeshLibrary::Register(std::string name, Build build) {
  if (Has(name)) return false;
  meshes_.push_back({std::move(name), std::move(build), false, {}, glm::vec4(0.f), -1, 0.f});
  return true;
}

bool MeshLibrary::SetFarMesh(std::string_view mesh, std::string_view far, float pixels) {
  // Has is asked first because Find would turn an unknown name into the sphere.
  if (!Has(mesh) || !Has(far)) return false;
  Entry& e = meshes_[static_cast<size_t>(Find(mesh))];
  e.far = Find(far);
  e.farPixels = pixels;
  return true;
}

int MeshLibrary::Find(std::string_view name) const {
  for (size_t i = 0; i < meshes_.size(); ++i)
    if (meshes_[i].name == name) return static_cast<int>(i);
  return sphere_;
}

bool MeshLibrary::Has(std::string_view name) const {
  for (const Entry& m : meshes_)
    if (m.name == name) return true;
  return false;
}

const MeshData& MeshLibrary::Get(int index) {
  Entry& e = meshes_[static_cast<size_t>(index)];
  if (!e.built) {
    // The builder must not register meshes itself: that could move the entries while `e` refers to
    // one.
    e.data = e.build();
    e.data.name = e.name;
    e.built = true;
    // The box's centre and the farthest vertex from it: not the tightest
    // sphere, but close for these shapes and cheap.
    glm::vec3 lo(0.f), hi(0.f);
    // Starting from a real vertex keeps the origin out of the box of a mesh that lies away from
    // it. The unit quad gets centre 0 and radius 0.707; an empty mesh gets all zeros.
    if (!e.data.vertices.empty()) lo = hi = e.data.vertices.front().position;
    for (const MeshVertex& v : e.data.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    const glm::vec3 centre = (lo + hi) * 0.5f;
    float radius = 0.f;
    for (const MeshVertex& v : e.data.vertices) radius = std::max(radius, glm::length(v.position - centre));
    e.bounds = glm::vec4(centre, radius);
  }
  return e.data;
}

const glm::vec4& MeshLibrary::Bounds(int index) {
  Get(index);
  return meshes_[static_cast<size_t>(index)].bounds;
}

}  // namespace gs
