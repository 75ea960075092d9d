#include "platform/physics/collision_shape.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"

namespace gs {

namespace {

constexpr float kEps = 1e-7f;
constexpr int kSearchSteps = 30;

float SafeLength(const glm::vec3& v) { return std::sqrt(glm::dot(v, v)); }

glm::vec3 UnitOr(const glm::vec3& v, float len, const glm::vec3& fallback) { return len > kEps ? v / len : fallback; }

// Squared distance between segments p1-q1 and p2-q2 (closest points by the
// usual clamped solve of the two line parameters).
float SegmentSegmentDist2(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2) {
  const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.f, t = 0.f;
  if (a <= kEps && e <= kEps) return glm::dot(r, r);
  if (a <= kEps) {
    t = std::clamp(f / e, 0.f, 1.f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.f, 1.f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      s = denom > kEps * a * e ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
      t = (b * s + f) / e;
      if (t < 0.f) {
        t = 0.f;
        s = std::clamp(-c / a, 0.f, 1.f);
      } else if (t > 1.f) {
        t = 1.f;
        s = std::clamp((b - c) / a, 0.f, 1.f);
      }
    }
  }
  const glm::vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(diff, diff);
}

float PointBoxDist(const CollisionShape& box, const glm::vec3& p) {
  const glm::vec3 local = glm::transpose(box.rotation) * (p - box.centre);
  const glm::vec3 outside = glm::max(glm::abs(local) - box.half, glm::vec3(0.f));
  return SafeLength(outside);
}

// Lowest point of a convex function on [lo, hi].
template <class F>
float MinimiseConvex(F&& f, float lo, float hi, float* argmin) {
  for (int i = 0; i < kSearchSteps; ++i) {
    const float m1 = lo + (hi - lo) / 3.f, m2 = hi - (hi - lo) / 3.f;
    if (f(m1) < f(m2)) {
      hi = m2;
    } else {
      lo = m1;
    }
  }
  const float t = 0.5f * (lo + hi);
  if (argmin) *argmin = t;
  return f(t);
}

// Float error of a point's coordinates in a box's frame is far below this, for
// anything within a few thousand units of the origin.
constexpr float kFrameMargin = 1e-3f;

// In the box's own frame: the bounds of segment a-b and of its copy moved back by `path`.
struct LocalSegment {
  glm::vec3 lo, hi;
};

LocalSegment InBoxFrame(const CollisionShape& box, const glm::vec3& a, const glm::vec3& b, const glm::vec3& path) {
  const glm::mat3 toLocal = glm::transpose(box.rotation);
  const glm::vec3 la = toLocal * (a - box.centre), lb = toLocal * (b - box.centre), lp = toLocal * path;
  return {glm::min(glm::min(la, lb), glm::min(la - lp, lb - lp)),
          glm::max(glm::max(la, lb), glm::max(la - lp, lb - lp))};
}

float RoundBoxGap(const CollisionShape& round, const CollisionShape& box) {
  if (round.halfLength <= kEps) return PointBoxDist(box, round.centre) - round.radius;
  const glm::vec3 a = round.centre - round.axis * round.halfLength;
  const glm::vec3 d = round.axis * (2.f * round.halfLength);
  // A core deep inside the box: every point the search below would try lies
  // inside, each distance comes out exactly 0, and so would the answer.
  const LocalSegment core = InBoxFrame(box, a, a + d, glm::vec3(0.f));
  const glm::vec3 inner = box.half - kFrameMargin;
  if (glm::all(glm::lessThanEqual(core.hi, inner)) && glm::all(glm::greaterThanEqual(core.lo, -inner)))
    return 0.f - round.radius;
  return MinimiseConvex([&](float s) { return PointBoxDist(box, a + d * s); }, 0.f, 1.f, nullptr) - round.radius;
}

// Whether a sphere or capsule sliding along `path` (ending where it stands)
// stays clear of a box all the way, with room to spare on one of the box's
// axes: then every gap the sweep would work out is positive.
bool ClearOfBox(const CollisionShape& round, const glm::vec3& path, const CollisionShape& box) {
  const LocalSegment swept =
      InBoxFrame(box, round.centre - round.axis * round.halfLength, round.centre + round.axis * round.halfLength, path);
  const glm::vec3 reach = box.half + round.radius + kFrameMargin;
  return glm::any(glm::greaterThan(swept.lo, reach)) || glm::any(glm::lessThan(swept.hi, -reach));
}

float BoxBoxGap(const CollisionShape& a, const CollisionShape& b) {
  const glm::vec3 t = b.centre - a.centre;
  float gap = -INFINITY;
  auto test = [&](glm::vec3 axis) {
    const float len = SafeLength(axis);
    if (len <= 1e-5f) return;
    axis /= len;
    float ra = 0.f, rb = 0.f;
    for (int i = 0; i < 3; ++i) {
      ra += a.half[i] * std::abs(glm::dot(a.rotation[i], axis));
      rb += b.half[i] * std::abs(glm::dot(b.rotation[i], axis));
    }
    gap = std::max(gap, std::abs(glm::dot(t, axis)) - ra - rb);
  };
  for (int i = 0; i < 3; ++i) test(a.rotation[i]);
  for (int i = 0; i < 3; ++i) test(b.rotation[i]);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) test(glm::cross(a.rotation[i], b.rotation[j]));
  return gap;
}

std::optional<float> RaySphere(const glm::vec3& c, float r, const glm::vec3& o, const glm::vec3& d) {
  const glm::vec3 oc = o - c;
  const float b = glm::dot(oc, d);
  const float h = b * b - (glm::dot(oc, oc) - r * r);
  if (h < 0.f) return std::nullopt;
  const float t = -b - std::sqrt(h);
  if (t < 0.f) return std::nullopt;
  return t;
}

std::optional<float> RayCapsule(const CollisionShape& s, const glm::vec3& o, const glm::vec3& d) {
  const glm::vec3 pa = s.centre - s.axis * s.halfLength, pb = s.centre + s.axis * s.halfLength;
  const glm::vec3 ba = pb - pa, oa = o - pa;
  const float baba = glm::dot(ba, ba), bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
  const float rdoa = glm::dot(d, oa), oaoa = glm::dot(oa, oa);
  const float a = baba - bard * bard;
  if (a > 1e-6f * baba) {
    // The side of the cylinder first, then the end cap on the side it was met.
    const float b = baba * rdoa - baoa * bard;
    const float c = baba * oaoa - baoa * baoa - s.radius * s.radius * baba;
    const float h = b * b - a * c;
    if (h < 0.f) return std::nullopt;
    const float t = (-b - std::sqrt(h)) / a;
    const float y = baoa + t * bard;
    if (y > 0.f && y < baba) {
      if (t < 0.f) return std::nullopt;
      return t;
    }
    return RaySphere(y <= 0.f ? pa : pb, s.radius, o, d);
  }
  // Along the axis: only the caps can be met, the nearer one first.
  std::optional<float> ta = RaySphere(pa, s.radius, o, d), tb = RaySphere(pb, s.radius, o, d);
  if (ta && tb) return std::min(*ta, *tb);
  return ta ? ta : tb;
}

std::optional<float> RayBox(const CollisionShape& s, const glm::vec3& o, const glm::vec3& d) {
  const glm::mat3 inv = glm::transpose(s.rotation);
  const glm::vec3 lo = inv * (o - s.centre), ld = inv * d;
  float tmin = 0.f, tmax = INFINITY;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(ld[i]) < 1e-12f) {
      if (std::abs(lo[i]) > s.half[i]) return std::nullopt;
      continue;
    }
    float t1 = (-s.half[i] - lo[i]) / ld[i], t2 = (s.half[i] - lo[i]) / ld[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  return tmin;
}

}  // namespace

CollisionShape CollisionShape::FromCollider(const Collider& collider, const glm::mat4& m) {
  CollisionShape s;
  const glm::vec3 cols[3] = {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])};
  const glm::vec3 len(SafeLength(cols[0]), SafeLength(cols[1]), SafeLength(cols[2]));
  s.centre = glm::vec3(m * glm::vec4(collider.center, 1.f));
  switch (collider.Shape()) {
    case ColliderShape::kSphere: {
      const auto& c = static_cast<const SphereCollider&>(collider);
      s.radius = std::abs(c.radius) * std::max({len.x, len.y, len.z});
      s.bound = s.radius;
      break;
    }
    case ColliderShape::kCapsule: {
      const auto& c = static_cast<const CapsuleCollider&>(collider);
      const int k = static_cast<int>(c.direction);
      const int i = (k + 1) % 3, j = (k + 2) % 3;
      glm::vec3 fallback(0.f);
      fallback[k] = 1.f;
      s.axis = UnitOr(cols[k], len[k], fallback);
      s.radius = std::abs(c.radius) * std::max(len[i], len[j]);
      s.halfLength = std::max(0.f, 0.5f * std::abs(c.height) * len[k] - s.radius);
      s.bound = s.radius + s.halfLength;
      break;
    }
    case ColliderShape::kBox: {
      const auto& c = static_cast<const BoxCollider&>(collider);
      s.isBox = true;
      for (int i = 0; i < 3; ++i) {
        glm::vec3 fallback(0.f);
        fallback[i] = 1.f;
        s.rotation[i] = UnitOr(cols[i], len[i], fallback);
      }
      s.half = 0.5f * glm::abs(c.size) * len;
      s.bound = SafeLength(s.half);
      break;
    }
  }
  return s;
}

float CollisionShape::LocalBoundOf(const Collider& collider) {
  switch (collider.Shape()) {
    case ColliderShape::kSphere:
      return std::abs(static_cast<const SphereCollider&>(collider).radius);
    case ColliderShape::kCapsule: {
      const auto& c = static_cast<const CapsuleCollider&>(collider);
      return std::max(std::abs(c.radius), 0.5f * std::abs(c.height));
    }
    case ColliderShape::kBox:
      return 0.5f * SafeLength(static_cast<const BoxCollider&>(collider).size);
  }
  return 0.f;
}

Aabb CollisionShape::Bounds() const {
  glm::vec3 ext;
  if (isBox) {
    const glm::mat3 absRot(glm::abs(rotation[0]), glm::abs(rotation[1]), glm::abs(rotation[2]));
    ext = absRot * half;
  } else {
    ext = glm::abs(axis) * halfLength + glm::vec3(radius);
  }
  return {centre - ext, centre + ext};
}

float Gap(const CollisionShape& a, const CollisionShape& b) {
  if (a.isBox && b.isBox) return BoxBoxGap(a, b);
  if (a.isBox) return RoundBoxGap(b, a);
  if (b.isBox) return RoundBoxGap(a, b);
  const float d2 = SegmentSegmentDist2(a.centre - a.axis * a.halfLength, a.centre + a.axis * a.halfLength,
                                       b.centre - b.axis * b.halfLength, b.centre + b.axis * b.halfLength);
  return std::sqrt(d2) - a.radius - b.radius;
}

float PointGap(const CollisionShape& s, const glm::vec3& p) {
  if (s.isBox) {
    const glm::vec3 local = glm::transpose(s.rotation) * (p - s.centre);
    const glm::vec3 q = glm::abs(local) - s.half;
    // Inside, the (negative) distance to the nearest face.
    return SafeLength(glm::max(q, glm::vec3(0.f))) + std::min(std::max({q.x, q.y, q.z}), 0.f);
  }
  const glm::vec3 a = s.centre - s.axis * s.halfLength;
  const float t = std::clamp(glm::dot(p - a, s.axis), 0.f, 2.f * s.halfLength);
  return SafeLength(p - (a + s.axis * t)) - s.radius;
}

std::optional<float> RayEntry(const CollisionShape& s, const glm::vec3& origin, const glm::vec3& dir) {
  if (s.isBox) return RayBox(s, origin, dir);
  if (s.halfLength <= kEps) return RaySphere(s.centre, s.radius, origin, dir);
  return RayCapsule(s, origin, dir);
}

std::optional<float> SweepContact(const CollisionShape& mover, const glm::vec3& path, const CollisionShape& other) {
  // At fraction u of the path the mover stands at its pose - path x (1 - u).
  auto gapAt = [&](float u) { return Gap(mover.Moved(path * (u - 1.f)), other); };
  const float pathLen = SafeLength(path);
  if (pathLen <= kEps) {
    if (Gap(mover, other) <= 0.f) return 0.f;
    return std::nullopt;
  }
  // Quick miss: the bounding spheres never come close along the path.
  {
    const glm::vec3 start = mover.centre - path;
    const float u = std::clamp(glm::dot(other.centre - start, path) / (pathLen * pathLen), 0.f, 1.f);
    if (SafeLength(start + path * u - other.centre) > mover.bound + other.bound) return std::nullopt;
  }
  // A round volume and a box far apart on one of the box's axes never touch;
  // the searches below would say so at many times the cost.
  if (!mover.isBox && other.isBox && ClearOfBox(mover, path, other)) return std::nullopt;
  if (mover.isBox && !other.isBox && ClearOfBox(other, -path, mover)) return std::nullopt;
  if (gapAt(0.f) <= 0.f) return 0.f;
  float lowest = 1.f;
  bool knownTouch = false;
  if (!mover.isBox && !other.isBox && mover.halfLength <= kEps) {
    // A sphere's path is a ray against the other volume grown by its radius.
    CollisionShape grown = other;
    grown.radius += mover.radius;
    const std::optional<float> t = RayEntry(grown, mover.centre - path, path / pathLen);
    if (!t || *t > pathLen) return std::nullopt;
    return std::min(*t / pathLen, 1.f);
  }
  if (!mover.isBox && !other.isBox && SafeLength(glm::cross(mover.axis, path)) <= 1e-6f * pathLen) {
    // A capsule sliding along its own axis sweeps one longer capsule.
    const glm::vec3 dir = glm::dot(path, mover.axis) >= 0.f ? mover.axis : -mover.axis;
    const glm::vec3 tail = mover.centre - path - dir * mover.halfLength, head = mover.centre + dir * mover.halfLength;
    const float d2 = SegmentSegmentDist2(tail, head, other.centre - other.axis * other.halfLength,
                                         other.centre + other.axis * other.halfLength);
    if (std::sqrt(d2) > mover.radius + other.radius) return std::nullopt;
    knownTouch = true;
  }
  if (gapAt(1.f) > 0.f) {
    const float least = MinimiseConvex(gapAt, 0.f, 1.f, &lowest);
    if (least > 0.f) {
      if (!knownTouch) return std::nullopt;
      return lowest;  // a graze within float precision
    }
  }
  // First zero between the start (apart) and the lowest point (touching).
  float lo = 0.f, hi = lowest;
  for (int i = 0; i < kSearchSteps; ++i) {
    const float mid = 0.5f * (lo + hi);
    if (gapAt(mid) <= 0.f) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return hi;
}

}  // namespace gs
