/*
 * Appends triangles to one mesh, flat or smooth. The flat pieces all end in Tri, which writes
 * three new vertices per triangle; the smooth ones go through Vertex, which also marks the mesh
 * smooth, and are joined by Index. Take comes last: it sends a mesh without smooth pieces through
 * ShareCorners and then moves the result out, so a builder serves for one mesh.
 */
#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gs {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

void MeshBuilder::Tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, float shade) {
  // The winding decides which way the normal points. A triangle with almost no area has no usable
  // cross product, so it is kept with an upward normal instead of a division by nearly zero.
  glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  n = len > 1e-8f ? n / len : glm::vec3(0, 1, 0);
  const auto base = static_cast<uint32_t>(mesh_.vertices.size());
  mesh_.vertices.push_back({a, n, shade});
  mesh_.vertices.push_back({b, n, shade});
  mesh_.vertices.push_back({c, n, shade});
  mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, float shade) {
  Tri(a, b, c, shade);
  Tri(a, c, d, shade);
}

void MeshBuilder::Box(glm::vec3 lo, glm::vec3 hi, float shade) {
  const glm::vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                          {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  Quad(p[4], p[5], p[6], p[7], shade);  // +z
  Quad(p[1], p[0], p[3], p[2], shade);  // -z
  Quad(p[5], p[1], p[2], p[6], shade);  // +x
  Quad(p[0], p[4], p[7], p[3], shade);  // -x
  Quad(p[7], p[6], p[2], p[3], shade);  // +y
  Quad(p[0], p[1], p[5], p[4], shade);  // -y
}

uint32_t MeshBuilder::Vertex(glm::vec3 p, glm::vec3 n, float shade) {
  // One such vertex keeps Take from running ShareCorners, which expects the unshared triangles
  // that Tri writes. The normal must not be zero, as it is normalised here.
  smooth_ = true;
  mesh_.vertices.push_back({p, glm::normalize(n), shade});
  return static_cast<uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::Index(uint32_t a, uint32_t b, uint32_t c) { mesh_.indices.insert(mesh_.indices.end(), {a, b, c}); }

void MeshBuilder::Lathe(const std::vector<glm::vec2>& profile, int segments, glm::mat4 place) {
  const auto base = static_cast<uint32_t>(mesh_.vertices.size());
  const int rows = static_cast<int>(profile.size());
  const glm::mat3 normalPlace(place);
  for (int r = 0; r < rows; ++r) {
    // Profile tangent by central difference; the outward normal is perpendicular.
    const glm::vec2 prev = profile[static_cast<size_t>(std::max(r - 1, 0))];
    const glm::vec2 next = profile[static_cast<size_t>(std::min(r + 1, rows - 1))];
    // An upward tangent (0, 1) gives the normal (1, 0), away from the axis; a profile running down
    // would turn it inwards. prev and next must differ, or there is no direction to normalise.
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
      // A row holds segments + 1 vertices, the last at the place of the first, so no index wraps
      // round. With 32 segments the first cell is a = 0, b = 1, c = 33, d = 34: triangles 0 1 34
      // and 0 34 33.
      const uint32_t a = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
      const uint32_t b = a + 1, c = a + stride, d = c + 1;
      Index(a, b, d);
      Index(a, d, c);
    }
}

void MeshBuilder::Cap(float radius, float y, bool up, int segments, glm::mat4 place) {
  const glm::mat3 np(place);
  const glm::vec3 n = np * glm::vec3(0, up ? 1.f : -1.f, 0);
  const uint32_t centre = Vertex(glm::vec3(place * glm::vec4(0, y, 0, 1)), n);
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    Vertex(glm::vec3(place * glm::vec4(std::sin(a) * radius, y, std::cos(a) * radius, 1)), n);
  }
  for (int s = 0; s < segments; ++s) {
    const uint32_t a = centre + 1 + static_cast<uint32_t>(s);
    // The angle grows from +z towards +x, counter-clockwise seen from above, so a cap facing down
    // swaps its two rim corners.
    if (up)
      Index(centre, a, a + 1);
    else
      Index(centre, a + 1, a);
  }
}

void MeshBuilder::Torus(float major, float minor, int around, int tube, glm::mat4 place) {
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
      // As in Lathe, b is the next step around the axis, but a row here runs along the tube, so
      // the stride and the 1 trade places and the winding stays outward.
      const uint32_t b = a + stride, c = a + 1, d = b + 1;
      Index(a, b, d);
      Index(a, d, c);
    }
}

void MeshBuilder::Sphere(float radius, int segments, int rings, glm::mat4 place) {
  std::vector<glm::vec2> profile;
  for (int r = 0; r <= rings; ++r) {
    const float a = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
    // The profile climbs from the south pole to the north. The cosine at the poles rounds to about
    // zero, of either sign, so 1e-4 keeps those rows tiny rings of positive radius.
    profile.push_back({std::cos(a) * radius + (r == 0 || r == rings ? 1e-4f : 0.f), std::sin(a) * radius});
  }
  Lathe(profile, segments, place);
}

// Offsets count in steps: with n = 8, oa = 0 and ob = 0.5, a0 and a1 stand at 0 and 45 degrees and
// b0 at 22.5, between them. Only exactly equal offsets give quads. Rings of equal height take the
// else branches, where a straight band faces up if ring b is the wider one.
void MeshBuilder::Band(float ra, float ya, float oa, float rb, float yb, float ob, int n, float shade) {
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

void MeshBuilder::Fan(float r, float y, float offset, float tipY, int n, float shade) {
  const float step = 2.f * kPi / static_cast<float>(n);
  const glm::vec3 tip(0, tipY, 0);
  for (int i = 0; i < n; ++i) {
    const float fi = static_cast<float>(i);
    const glm::vec3 a(std::sin((fi + offset) * step) * r, y, std::cos((fi + offset) * step) * r);
    const glm::vec3 b(std::sin((fi + 1 + offset) * step) * r, y, std::cos((fi + 1 + offset) * step) * r);
    // The order flips with the side the tip is on, so the cone faces away from its ring; a tip
    // level with the ring gives a disc facing down.
    if (tipY > y)
      Tri(a, b, tip, shade);
    else
      Tri(b, a, tip, shade);
  }
}

MeshData MeshBuilder::Take() {
  if (!smooth_ && !mesh_.indices.empty()) ShareCorners();
  return std::move(mesh_);
}

// Each triangle needs its own normal and shade only on its last (provoking)
// vertex: that one is a vertex with the triangle's normal at one of its
// corners (a coplanar neighbour's, when there is one), and the other two
// corners are any vertices at their positions. The corners are turned, not
// swapped, so the winding stays. Meshes are small and this runs once per
// mesh, so the searches are plain scans.
void MeshBuilder::ShareCorners() {
  // The old lists move out whole, so `face` below refers to `flat` and stays valid while `out`
  // grows.
  const std::vector<MeshVertex> flat = std::move(mesh_.vertices);
  const std::vector<uint32_t> triangles = std::move(mesh_.indices);
  std::vector<MeshVertex>& out = mesh_.vertices;
  out.clear();
  mesh_.indices.clear();
  // The first vertex at exactly this position, or -1; given `with`, its normal and shade must
  // match too.
  const auto find = [&](glm::vec3 p, const MeshVertex* with) -> int64_t {
    for (size_t i = 0; i < out.size(); ++i)
      if (out[i].position == p && (!with || (out[i].normal == with->normal && out[i].shade == with->shade)))
        return static_cast<int64_t>(i);
    return -1;
  };
  const auto add = [&](glm::vec3 p, const MeshVertex& like) {
    out.push_back({p, like.normal, like.shade});
    return static_cast<uint32_t>(out.size() - 1);
  };
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const MeshVertex& face = flat[triangles[t]];
    const glm::vec3 p[3] = {face.position, flat[triangles[t + 1]].position, flat[triangles[t + 2]].position};
    // The last corner: one holding a vertex with this face's normal already,
    // else one holding no vertex yet (the new one then serves it too).
    int last = -1;
    // For the quad a b c d, triangle a b c finds nothing, takes a as its last corner and is stored
    // as b c a. Triangle a c d then finds a with its own normal, reuses it and adds only d: four
    // vertices instead of six.
    int64_t provoking = -1;
    for (int c = 0; c < 3 && provoking < 0; ++c)
      if ((provoking = find(p[c], &face)) >= 0) last = c;
    for (int c = 0; c < 3 && last < 0; ++c)
      if (find(p[c], nullptr) < 0) last = c;
    // Each corner is held by vertices of other faces, so a second vertex goes in at the third
    // corner's position.
    if (last < 0) last = 2;
    const uint32_t lastIndex = provoking >= 0 ? static_cast<uint32_t>(provoking) : add(p[last], face);
    uint32_t corner[2];
    for (int k = 0; k < 2; ++k) {
      const glm::vec3 at = p[(last + 1 + k) % 3];
      const int64_t any = find(at, nullptr);
      // A vertex added here takes this face's normal, though this triangle doesn't need it, so
      // that a later coplanar one can end on it.
      corner[k] = any >= 0 ? static_cast<uint32_t>(any) : add(at, face);
    }
    Index(corner[0], corner[1], lastIndex);
  }
  mesh_.faceted = true;
}

}  // namespace gs
