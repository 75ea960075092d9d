// Procedural meshes. Faceted things (jewels, pickups, the fireball) are built
// from flat triangles, each with its own face normal, so every facet catches
// the key light on its own and sparkles as the camera turns. Round things
// (column, ring, glass ball) share vertices with smooth normals.
#include "platform/backend/sdl/gl/mesh_library.h"

#include <cmath>
#include <numbers>

namespace gs {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class Builder {
 public:
  explicit Builder(std::string name) { mesh_.name = std::move(name); }

  // One flat triangle, counter-clockwise seen from outside.
  void Tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, float shade = 1.f) {
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    n = len > 1e-8f ? n / len : glm::vec3(0, 1, 0);
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    mesh_.vertices.push_back({a, n, shade});
    mesh_.vertices.push_back({b, n, shade});
    mesh_.vertices.push_back({c, n, shade});
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
  }
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, float shade = 1.f) {
    Tri(a, b, c, shade);
    Tri(a, c, d, shade);
  }
  // An axis-aligned flat box.
  void Box(glm::vec3 lo, glm::vec3 hi, float shade = 1.f) {
    const glm::vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                            {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    Quad(p[4], p[5], p[6], p[7], shade);  // +z
    Quad(p[1], p[0], p[3], p[2], shade);  // -z
    Quad(p[5], p[1], p[2], p[6], shade);  // +x
    Quad(p[0], p[4], p[7], p[3], shade);  // -x
    Quad(p[7], p[6], p[2], p[3], shade);  // +y
    Quad(p[0], p[1], p[5], p[4], shade);  // -y
  }
  uint32_t Vertex(glm::vec3 p, glm::vec3 n, float shade = 1.f) {
    mesh_.vertices.push_back({p, glm::normalize(n), shade});
    return static_cast<uint32_t>(mesh_.vertices.size() - 1);
  }
  void Index(uint32_t a, uint32_t b, uint32_t c) { mesh_.indices.insert(mesh_.indices.end(), {a, b, c}); }

  // A smooth surface of revolution about y through the (radius, height)
  // profile points, bottom to top, with `segments` around.
  void Lathe(const std::vector<glm::vec2>& profile, int segments, glm::mat4 place = glm::mat4(1.f)) {
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    const int rows = static_cast<int>(profile.size());
    const glm::mat3 normalPlace(place);
    for (int r = 0; r < rows; ++r) {
      // Profile tangent by central difference; the outward normal is perpendicular.
      const glm::vec2 prev = profile[static_cast<size_t>(std::max(r - 1, 0))];
      const glm::vec2 next = profile[static_cast<size_t>(std::min(r + 1, rows - 1))];
      const glm::vec2 t = next - prev;
      const glm::vec2 n2 = glm::normalize(glm::vec2(t.y, -t.x));
      for (int s = 0; s <= segments; ++s) {
        const float a = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec3 dir(std::sin(a), 0.f, std::cos(a));
        const glm::vec2 p = profile[static_cast<size_t>(r)];
        const glm::vec3 pos = dir * p.x + glm::vec3(0, p.y, 0);
        const glm::vec3 nrm = dir * n2.x + glm::vec3(0, n2.y, 0);
        Vertex(glm::vec3(place * glm::vec4(pos, 1.f)), normalPlace * nrm);
      }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rows; ++r)
      for (int s = 0; s < segments; ++s) {
        const uint32_t a = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
        const uint32_t b = a + 1, c = a + stride, d = c + 1;
        Index(a, b, d);
        Index(a, d, c);
      }
  }
  // A flat disc cap at height y, facing up or down.
  void Cap(float radius, float y, bool up, int segments, glm::mat4 place = glm::mat4(1.f)) {
    const glm::mat3 np(place);
    const glm::vec3 n = np * glm::vec3(0, up ? 1.f : -1.f, 0);
    const uint32_t centre = Vertex(glm::vec3(place * glm::vec4(0, y, 0, 1)), n);
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vertex(glm::vec3(place * glm::vec4(std::sin(a) * radius, y, std::cos(a) * radius, 1)), n);
    }
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = centre + 1 + static_cast<uint32_t>(s);
      if (up)
        Index(centre, a, a + 1);
      else
        Index(centre, a + 1, a);
    }
  }
  void Torus(float major, float minor, int around, int tube, glm::mat4 place = glm::mat4(1.f)) {
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    const glm::mat3 np(place);
    for (int i = 0; i <= around; ++i) {
      const float u = 2.f * kPi * static_cast<float>(i) / static_cast<float>(around);
      const glm::vec3 dir(std::sin(u), 0.f, std::cos(u));
      for (int j = 0; j <= tube; ++j) {
        const float v = 2.f * kPi * static_cast<float>(j) / static_cast<float>(tube);
        const glm::vec3 n = dir * std::cos(v) + glm::vec3(0, std::sin(v), 0);
        const glm::vec3 p = dir * major + n * minor;
        Vertex(glm::vec3(place * glm::vec4(p, 1)), np * n);
      }
    }
    const uint32_t stride = static_cast<uint32_t>(tube + 1);
    for (int i = 0; i < around; ++i)
      for (int j = 0; j < tube; ++j) {
        const uint32_t a = base + static_cast<uint32_t>(i) * stride + static_cast<uint32_t>(j);
        const uint32_t b = a + stride, c = a + 1, d = b + 1;
        Index(a, b, d);
        Index(a, d, c);
      }
  }
  // A smooth UV sphere.
  void Sphere(float radius, int segments, int rings, glm::mat4 place = glm::mat4(1.f)) {
    std::vector<glm::vec2> profile;
    for (int r = 0; r <= rings; ++r) {
      const float a = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
      profile.push_back({std::cos(a) * radius + (r == 0 || r == rings ? 1e-4f : 0.f), std::sin(a) * radius});
    }
    Lathe(profile, segments, place);
  }
  // Flat-shaded ring-to-ring band: ring a (na points, angle offset oa) to ring b.
  void Band(float ra, float ya, float oa, float rb, float yb, float ob, int n, float shade = 1.f) {
    auto at = [](float r, float y, float angle) { return glm::vec3(std::sin(angle) * r, y, std::cos(angle) * r); };
    const float step = 2.f * kPi / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
      const float fi = static_cast<float>(i);
      const glm::vec3 a0 = at(ra, ya, (fi + oa) * step), a1 = at(ra, ya, (fi + 1 + oa) * step);
      const glm::vec3 b0 = at(rb, yb, (fi + ob) * step), b1 = at(rb, yb, (fi + 1 + ob) * step);
      if (oa == ob) {
        // Straight quad band; orientation depends on which ring is on top.
        if (ya < yb)
          Quad(a0, a1, b1, b0, shade);
        else
          Quad(a0, b0, b1, a1, shade);
      } else {
        // Antiprism: alternate triangles pointing up and down.
        if (ya < yb) {
          Tri(a0, a1, b0, shade);
          Tri(b0, a1, b1, shade);
        } else {
          Tri(a0, b0, a1, shade);
          Tri(b0, b1, a1, shade);
        }
      }
    }
  }
  void Fan(float r, float y, float offset, float tipY, int n, float shade = 1.f) {
    const float step = 2.f * kPi / static_cast<float>(n);
    const glm::vec3 tip(0, tipY, 0);
    for (int i = 0; i < n; ++i) {
      const float fi = static_cast<float>(i);
      const glm::vec3 a(std::sin((fi + offset) * step) * r, y, std::cos((fi + offset) * step) * r);
      const glm::vec3 b(std::sin((fi + 1 + offset) * step) * r, y, std::cos((fi + 1 + offset) * step) * r);
      if (tipY > y)
        Tri(a, b, tip, shade);
      else
        Tri(b, a, tip, shade);
    }
  }
  MeshData Take() { return std::move(mesh_); }

 private:
  MeshData mesh_;
};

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
  Builder b("jewel");
  const int n = 8;
  const float tableR = 0.27f, tableY = 0.32f;
  const float girdleR = 0.5f, girdleTop = 0.1f, girdleBottom = 0.04f;
  b.Fan(tableR, tableY, 0.f, tableY + 1e-4f, n, 1.f);                          // table
  b.Band(girdleR * 0.86f, 0.22f, 0.5f, tableR, tableY, 0.f, n, 1.f);           // star facets
  b.Band(girdleR, girdleTop, 0.f, girdleR * 0.86f, 0.22f, 0.5f, n, 0.95f);     // kite facets
  b.Band(girdleR, girdleBottom, 0.f, girdleR, girdleTop, 0.f, n, 0.8f);        // girdle
  b.Band(girdleR * 0.62f, -0.2f, 0.5f, girdleR, girdleBottom, 0.f, n, 0.85f);  // upper pavilion
  b.Fan(girdleR * 0.62f, -0.2f, 0.5f, -0.5f, n, 0.7f);                         // lower pavilion to the culet
  return b.Take();
}

MeshData Cylinder(std::string name, int segments) {
  Builder b(std::move(name));
  b.Lathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, segments);
  b.Cap(0.5f, 0.5f, true, segments);
  b.Cap(0.5f, -0.5f, false, segments);
  return b.Take();
}

MeshData Cube() {
  Builder b("cube");
  b.Box(glm::vec3(-0.5f), glm::vec3(0.5f));
  return b.Take();
}

MeshData SmoothSphere(std::string name, int segments, int rings) {
  Builder b(std::move(name));
  b.Sphere(0.5f, segments, rings);
  return b.Take();
}

MeshData QuadMesh() {
  Builder b("quad");
  b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0});
  return b.Take();
}

MeshData Ring() {
  Builder b("ring");
  b.Torus(0.4f, 0.1f, 48, 12);
  return b.Take();
}

// The chest's body: a box with darker iron bands and a lock plate on the front.
MeshData Chest() {
  Builder b("chest");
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
  Builder b("chest_lid");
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
  Builder b("key");
  b.Torus(0.13f, 0.045f, 32, 10, Translate({-0.32f, 0, 0}) * RotateX90());  // bow, in the xy plane
  b.Box({-0.2f, -0.035f, -0.035f}, {0.5f, 0.035f, 0.035f});                 // shaft
  b.Box({0.3f, -0.2f, -0.03f}, {0.36f, -0.035f, 0.03f});                    // bit teeth
  b.Box({0.42f, -0.16f, -0.03f}, {0.48f, -0.035f, 0.03f});
  return b.Take();
}

MeshData Coin() {
  Builder b("coin");
  const glm::mat4 face = RotateX90();  // lathe axis y -> z: the coin faces +z
  b.Lathe({{0.5f, -0.05f}, {0.5f, 0.05f}}, 40, face);
  b.Cap(0.5f, 0.05f, true, 40, face);
  b.Cap(0.5f, -0.05f, false, 40, face);
  b.Torus(0.4f, 0.03f, 40, 8, Translate({0, 0, 0.05f}) * face);  // raised rim on the front
  return b.Take();
}

// Laser: a long hexagonal crystal, pointed at both ends.
MeshData LaserPickup() {
  Builder b("laser");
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
  Builder b("pause");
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
  Builder b("bomb");
  b.Sphere(0.4f, 24, 14, Translate({0, -0.08f, 0}));
  b.Lathe({{0.14f, 0.25f}, {0.14f, 0.38f}}, 12);
  b.Cap(0.14f, 0.38f, true, 12);
  b.Lathe({{0.035f, 0.38f}, {0.035f, 0.5f}}, 8);
  b.Cap(0.035f, 0.5f, true, 8);
  return b.Take();
}

// Pointer: an upward arrow, a faceted head on a square shaft.
MeshData PointerPickup() {
  Builder b("pointer");
  b.Fan(0.45f, 0.05f, 0.5f, 0.5f, 4, 1.f);
  b.Fan(0.45f, 0.05f, 0.5f, 0.0499f, 4, 0.6f);
  b.Box({-0.15f, -0.5f, -0.15f}, {0.15f, 0.05f, 0.15f}, 0.85f);
  return b.Take();
}

// A geodesic ball with flat facets (icosahedron subdivided once).
MeshData FacetBall(std::string name, int subdivisions) {
  Builder b(std::move(name));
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

}  // namespace

MeshLibrary::MeshLibrary() {
  meshes_.push_back(SmoothSphere("sphere", 24, 12));
  sphere_ = 0;
  meshes_.push_back(Jewel());
  meshes_.push_back(Cylinder("column", 48));
  meshes_.push_back(Cylinder("cylinder", 32));
  meshes_.push_back(Ring());
  meshes_.push_back(Cube());
  meshes_.push_back(QuadMesh());
  meshes_.push_back(Chest());
  meshes_.push_back(ChestLid());
  meshes_.push_back(Key());
  meshes_.push_back(Coin());
  meshes_.push_back(LaserPickup());
  meshes_.push_back(PausePickup());
  meshes_.push_back(BombPickup());
  meshes_.push_back(PointerPickup());
  meshes_.push_back(FacetBall("fireball", 1));
  meshes_.push_back(SmoothSphere("transparent", 32, 16));
}

int MeshLibrary::Find(std::string_view name) const {
  for (size_t i = 0; i < meshes_.size(); ++i)
    if (meshes_[i].name == name) return static_cast<int>(i);
  return sphere_;
}

bool MeshLibrary::Has(std::string_view name) const {
  for (const auto& m : meshes_)
    if (m.name == name) return true;
  return false;
}

}  // namespace gs
