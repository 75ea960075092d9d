#pragma once
// Builds a mesh from primitives in code. Flat pieces (Tri, Quad, Box, Band,
// Fan) give each triangle its own face normal, so every facet catches the
// key light on its own; smooth pieces (Lathe, Cap, Torus, Sphere) share
// vertices with smooth normals. Pieces that take a `place` matrix are built
// around the origin and then moved by it.
//
// A mesh of flat pieces alone comes out faceted (MeshData::faceted): its
// triangles share corners and carry their normal on their last vertex, so a
// cut stone of 80 facets needs about 80 vertices instead of 240, and the GPU
// transforms a third as many for the same picture.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/mesh_data.h"

namespace gs {

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name) { mesh_.name = std::move(name); }

  // One flat triangle, counter-clockwise seen from outside.
  void Tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, float shade = 1.f);
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, float shade = 1.f);
  // An axis-aligned flat box.
  void Box(glm::vec3 lo, glm::vec3 hi, float shade = 1.f);
  uint32_t Vertex(glm::vec3 p, glm::vec3 n, float shade = 1.f);
  void Index(uint32_t a, uint32_t b, uint32_t c);

  // A smooth surface of revolution about y through the (radius, height)
  // profile points, bottom to top, with `segments` around.
  void Lathe(const std::vector<glm::vec2>& profile, int segments, glm::mat4 place = glm::mat4(1.f));
  // A flat disc cap at height y, facing up or down.
  void Cap(float radius, float y, bool up, int segments, glm::mat4 place = glm::mat4(1.f));
  // A torus around the y axis: `major` the centre-line radius, `minor` the tube's.
  void Torus(float major, float minor, int around, int tube, glm::mat4 place = glm::mat4(1.f));
  // A smooth UV sphere.
  void Sphere(float radius, int segments, int rings, glm::mat4 place = glm::mat4(1.f));
  // A flat-shaded band from ring a (radius, height, angle offset in steps) to
  // ring b, `n` points around: straight quads when the offsets match, an
  // antiprism of alternating triangles when they differ.
  void Band(float ra, float ya, float oa, float rb, float yb, float ob, int n, float shade = 1.f);
  // A flat-shaded cone from a ring of `n` points to a tip on the axis.
  void Fan(float r, float y, float offset, float tipY, int n, float shade = 1.f);

  MeshData Take();

 private:
  void ShareCorners();

  MeshData mesh_;
  bool smooth_ = false;  // a smooth piece was added: the mesh stays as built
};

}  // namespace gs
