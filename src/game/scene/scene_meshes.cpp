// The scene's meshes, built in code (the game ships no model files). Every
// mesh fits the unit box around its origin (-0.5..0.5 on each axis) unless
// noted, so an object's scale is its size:
//
//   "jewel"        a faceted, brilliant-cut gem: table on top (+y), pointed below;
//                  far away it draws as "jewel_far", the same stone in fewer facets,
//                  and a few pixels across as "jewel_speck"
//   "column"       a smooth cylinder along y, radius 0.5, height 1
//   "ring"         a torus lying in the xz plane (around a vertical axis):
//                  centre-line radius 0.4, tube radius 0.1 ("ring_far" and
//                  "ring_small" in fewer steps)
//   "chest"        the chest's body, open at the top; "chest_lid" its door,
//                  hinged along its back edge at the origin, reaching 0.7 toward +z
//   "key"          a key along x: bow at -x, bit at +x
//   "coin"         a flat disc in the xy plane
//   "laser", "pause", "bomb", "pointer"   the four bonus pickups
//   "fireball", "transparent"             the special balls (spheres with
//                                         their own faceting)
//
// Faceted things (jewels, pickups, the fireball) are flat triangles with
// their own face normals, so every facet sparkles as the camera turns; round
// things (column, ring, glass ball) are smooth.
#include "game/scene/scene_meshes.h"

#include <cmath>
#include <glm/glm.hpp>
#include <numbers>
#include <vector>

#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_library.h"

namespace gs {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

glm::mat4 Translate(glm::vec3 t) {
  glm::mat4 m(1.f);
  m[3] = glm::vec4(t, 1.f);
  return m;
}
glm::mat4 RotateX90() {  // y axis to z axis
  glm::mat4 m(1.f);
  m[1] = glm::vec4(0, 0, 1, 0);
  m[2] = glm::vec4(0, -1, 0, 0);
  return m;
}

// A round brilliant: table, crown of star and kite facets, a thin girdle,
// a two-tier pavilion down to the point.
MeshData Jewel() {
  MeshBuilder b("jewel");
  const int n = 8;
  const float tableR = kJewelTableRadius, tableY = kJewelTableY;
  const float girdleR = 0.5f, girdleTop = 0.1f, girdleBottom = 0.04f;
  b.Fan(tableR, tableY, 0.f, tableY + 1e-4f, n, 1.f);                          // table
  b.Band(girdleR * 0.86f, 0.22f, 0.5f, tableR, tableY, 0.f, n, 1.f);           // star facets
  b.Band(girdleR, girdleTop, 0.f, girdleR * 0.86f, 0.22f, 0.5f, n, 0.95f);     // kite facets
  b.Band(girdleR, girdleBottom, 0.f, girdleR, girdleTop, 0.f, n, 0.8f);        // girdle
  b.Band(girdleR * 0.62f, -0.2f, 0.5f, girdleR, girdleBottom, 0.f, n, 0.85f);  // upper pavilion
  b.Fan(girdleR * 0.62f, -0.2f, 0.5f, -0.5f, n, 0.7f);                         // lower pavilion to the culet
  return b.Take();
}

// The jewel as it is seen far up the helix, a few pixels across: the same
// outline and table in a third of the triangles (one crown band, one
// pavilion cone).
MeshData FarJewel() {
  MeshBuilder b("jewel_far");
  const int n = 8;
  const float tableR = kJewelTableRadius, tableY = kJewelTableY, girdleR = 0.5f, girdleY = 0.07f;
  b.Fan(tableR, tableY, 0.f, tableY + 1e-4f, n, 1.f);
  b.Band(girdleR, girdleY, 0.f, tableR, tableY, 0.f, n, 0.95f);
  b.Fan(girdleR, girdleY, 0.f, -0.5f, n, 0.75f);
  return b.Take();
}

// The jewel a few pixels across, high up the helix or on a small canvas: a
// crown and a pavilion meeting at the girdle, 16 triangles. Tiny triangles
// cost a rasteriser per triangle, not per pixel; at this size the facets of
// the others are a pixel or two.
MeshData SpeckJewel() {
  MeshBuilder b("jewel_speck");
  const int n = 8;
  b.Fan(0.5f, 0.07f, 0.f, kJewelTableY, n, 0.95f);
  b.Fan(0.5f, 0.07f, 0.f, -0.5f, n, 0.75f);
  return b.Take();
}

// Sizes on screen (the radius of the bounds, in pixels) under which a mesh
// draws as its simpler one.
constexpr float kFarJewelPixels = 9.f;
constexpr float kSpeckJewelPixels = 5.f;
constexpr float kFarRingPixels = 100.f;
constexpr float kSmallRingPixels = 50.f;

MeshData Ring() {
  MeshBuilder b("ring");
  b.Torus(0.4f, 0.1f, 48, 12);
  return b.Take();
}

// A ring higher up: under 100 pixels across the radius its outline and
// highlights need no more than 32 steps around and 8 about the tube; under 50
// (a tube 12 pixels thick), 20 and 6.
MeshData FarRing() {
  MeshBuilder b("ring_far");
  b.Torus(0.4f, 0.1f, 32, 8);
  return b.Take();
}
MeshData SmallRing() {
  MeshBuilder b("ring_small");
  b.Torus(0.4f, 0.1f, 20, 6);
  return b.Take();
}

// The chest's body: a box with darker iron bands and a lock plate on the front.
MeshData Chest() {
  MeshBuilder b("chest");
  const float w = 0.48f, d = 0.33f, band = 0.02f;
  b.Box({-w, -0.5f, -d}, {w, 0.05f, d}, 1.f);
  b.Box({-w - band, -0.5f, -d - band}, {-w + 0.1f, 0.06f, d + band}, 0.45f);  // corner bands
  b.Box({w - 0.1f, -0.5f, -d - band}, {w + band, 0.06f, d + band}, 0.45f);
  b.Box({-w - band, -0.08f, -d - band}, {w + band, 0.0f, d + band}, 0.45f);  // top rim band
  b.Box({-0.08f, -0.22f, d}, {0.08f, -0.02f, d + 0.05f}, 0.3f);              // lock plate
  return b.Take();
}

// The lid: a half-cylinder along x, hinged at the origin along its back edge,
// reaching 0.7 toward +z.
MeshData ChestLid() {
  MeshBuilder b("chest_lid");
  const int n = 12;
  const float w = 0.5f, r = 0.33f;
  auto arc = [&](int i) {
    const float a = kPi * static_cast<float>(i) / static_cast<float>(n);
    return glm::vec2(std::cos(a) * r, std::sin(a) * r * 0.8f);  // (z offset from centre, y)
  };
  for (int i = 0; i < n; ++i) {
    const glm::vec2 p0 = arc(i), p1 = arc(i + 1);
    const float z0 = r - p0.x, z1 = r - p1.x;
    b.Quad({-w, p0.y, z0}, {-w, p1.y, z1}, {w, p1.y, z1}, {w, p0.y, z0}, 1.f);
    b.Tri({-w, 0, r}, {-w, p1.y, z1}, {-w, p0.y, z0}, 0.9f);
    b.Tri({w, 0, r}, {w, p0.y, z0}, {w, p1.y, z1}, 0.9f);
  }
  b.Quad({-w, 0, 0}, {w, 0, 0}, {w, 0, 2 * r}, {-w, 0, 2 * r}, 0.5f);           // underside
  b.Box({-0.08f, -0.05f, 2 * r - 0.02f}, {0.08f, 0.08f, 2 * r + 0.03f}, 0.3f);  // hasp
  return b.Take();
}

MeshData Key() {
  MeshBuilder b("key");
  b.Torus(0.13f, 0.045f, 32, 10, Translate({-0.32f, 0, 0}) * RotateX90());  // bow, in the xy plane
  b.Box({-0.2f, -0.035f, -0.035f}, {0.5f, 0.035f, 0.035f});                 // shaft
  b.Box({0.3f, -0.2f, -0.03f}, {0.36f, -0.035f, 0.03f});                    // bit teeth
  b.Box({0.42f, -0.16f, -0.03f}, {0.48f, -0.035f, 0.03f});
  return b.Take();
}

MeshData Coin() {
  MeshBuilder b("coin");
  const glm::mat4 face = RotateX90();  // lathe axis y -> z: the coin faces +z
  b.Lathe({{0.5f, -0.05f}, {0.5f, 0.05f}}, 40, face);
  b.Cap(0.5f, 0.05f, true, 40, face);
  b.Cap(0.5f, -0.05f, false, 40, face);
  b.Torus(0.4f, 0.03f, 40, 8, Translate({0, 0, 0.05f}) * face);  // raised rim on the front
  return b.Take();
}

// Laser: a long hexagonal crystal, pointed at both ends.
MeshData LaserPickup() {
  MeshBuilder b("laser");
  const int n = 6;
  b.Fan(0.22f, 0.25f, 0.f, 0.5f, n, 1.f);
  b.Band(0.22f, -0.25f, 0.f, 0.22f, 0.25f, 0.f, n, 0.85f);
  b.Fan(0.22f, -0.25f, 0.f, -0.5f, n, 0.7f);
  // A collar around the waist.
  b.Band(0.3f, -0.06f, 0.5f, 0.3f, 0.06f, 0.5f, n, 0.6f);
  b.Fan(0.3f, 0.06f, 0.5f, 0.061f, n, 0.6f);
  b.Fan(0.3f, -0.06f, 0.5f, -0.061f, n, 0.6f);
  return b.Take();
}

// Pause: an hourglass of two faceted cones between two discs.
MeshData PausePickup() {
  MeshBuilder b("pause");
  const int n = 10;
  b.Band(0.36f, 0.38f, 0.f, 0.04f, 0.f, 0.f, n, 0.9f);
  b.Band(0.04f, 0.f, 0.f, 0.36f, -0.38f, 0.f, n, 0.9f);
  for (float y : {0.38f, -0.5f}) {
    b.Band(0.45f, y, 0.f, 0.45f, y + 0.12f, 0.f, n, 0.6f);
    b.Fan(0.45f, y + 0.12f, 0.f, y + 0.1201f, n, 0.7f);
    b.Fan(0.45f, y, 0.f, y - 0.0001f, n, 0.5f);
  }
  return b.Take();
}

// Bomb: a round body with a cap and a short fuse.
MeshData BombPickup() {
  MeshBuilder b("bomb");
  b.Sphere(0.4f, 24, 14, Translate({0, -0.08f, 0}));
  b.Lathe({{0.14f, 0.25f}, {0.14f, 0.38f}}, 12);
  b.Cap(0.14f, 0.38f, true, 12);
  b.Lathe({{0.035f, 0.38f}, {0.035f, 0.5f}}, 8);
  b.Cap(0.035f, 0.5f, true, 8);
  return b.Take();
}

// Pointer: an upward arrow, a faceted head on a square shaft.
MeshData PointerPickup() {
  MeshBuilder b("pointer");
  b.Fan(0.45f, 0.05f, 0.5f, 0.5f, 4, 1.f);
  b.Fan(0.45f, 0.05f, 0.5f, 0.0499f, 4, 0.6f);
  b.Box({-0.15f, -0.5f, -0.15f}, {0.15f, 0.05f, 0.15f}, 0.85f);
  return b.Take();
}

// A geodesic ball with flat facets (icosahedron subdivided once).
MeshData FacetBall(std::string name, int subdivisions) {
  MeshBuilder b(std::move(name));
  const float t = (1.f + std::sqrt(5.f)) / 2.f;
  std::vector<glm::vec3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  std::vector<glm::ivec3> f = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                               {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                               {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (auto& p : v) p = glm::normalize(p);
  for (int s = 0; s < subdivisions; ++s) {
    std::vector<glm::ivec3> next;
    for (const auto& tri : f) {
      int mid[3];
      for (int e = 0; e < 3; ++e) {
        v.push_back(glm::normalize(v[static_cast<size_t>(tri[e])] + v[static_cast<size_t>(tri[(e + 1) % 3])]));
        mid[e] = static_cast<int>(v.size() - 1);
      }
      next.push_back({tri[0], mid[0], mid[2]});
      next.push_back({tri[1], mid[1], mid[0]});
      next.push_back({tri[2], mid[2], mid[1]});
      next.push_back({mid[0], mid[1], mid[2]});
    }
    f = std::move(next);
  }
  for (const auto& tri : f)
    b.Tri(v[static_cast<size_t>(tri.x)] * 0.5f, v[static_cast<size_t>(tri.y)] * 0.5f,
          v[static_cast<size_t>(tri.z)] * 0.5f);
  return b.Take();
}

// 32 sides: its normals are smooth, so only the outline shows the sides, and
// at the widest a column is on screen (about 110 pixels across the radius at
// 1080 x 1920) a side bows out from its chord by half a pixel. More sides add
// thin triangles along the outline, each shaded in blocks of 4 x 4 pixels.
MeshData Column() {
  MeshBuilder b("column");
  b.Lathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, 32);
  b.Cap(0.5f, 0.5f, true, 32);
  b.Cap(0.5f, -0.5f, false, 32);
  return b.Take();
}

MeshData GlassBall() {
  MeshBuilder b("transparent");
  b.Sphere(0.5f, 32, 16);
  return b.Take();
}

}  // namespace

void RegisterSceneMeshes(MeshLibrary& meshes) {
  meshes.Register("jewel", Jewel);
  meshes.Register("jewel_far", FarJewel);
  meshes.Register("jewel_speck", SpeckJewel);
  meshes.SetFarMesh("jewel", "jewel_far", kFarJewelPixels);
  meshes.SetFarMesh("jewel_far", "jewel_speck", kSpeckJewelPixels);
  meshes.Register("column", Column);
  meshes.Register("ring", Ring);
  meshes.Register("ring_far", FarRing);
  meshes.Register("ring_small", SmallRing);
  meshes.SetFarMesh("ring", "ring_far", kFarRingPixels);
  meshes.SetFarMesh("ring_far", "ring_small", kSmallRingPixels);
  meshes.Register("chest", Chest);
  meshes.Register("chest_lid", ChestLid);
  meshes.Register("key", Key);
  meshes.Register("coin", Coin);
  meshes.Register("laser", LaserPickup);
  meshes.Register("pause", PausePickup);
  meshes.Register("bomb", BombPickup);
  meshes.Register("pointer", PointerPickup);
  meshes.Register("fireball", [] { return FacetBall("fireball", 1); });
  meshes.Register("transparent", GlassBall);
}

}  // namespace gs
