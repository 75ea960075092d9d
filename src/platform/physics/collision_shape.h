#pragma once
// The world-space form of a collision volume and the geometry on it: the gap
// between two volumes, a ray's entry, and the first moment of contact along a
// straight path. Used by the physics world only.
//
// Spheres and capsules are one kind here: a core segment (of length zero for a
// sphere) with a radius around it. Boxes are oriented boxes. The gap between
// two volumes is their distance apart, zero or below when they overlap (for
// two boxes it is the widest separating-axis gap, which is zero or below
// exactly when they overlap). As one volume slides along a straight line the
// gap is a convex function of the distance travelled, so its lowest point and
// its first zero are found by plain ternary search and bisection; that is what
// makes a swept test of any pair of shapes exact up to float precision.
#include <glm/glm.hpp>
#include <optional>

#include "platform/physics/collider.h"

namespace gs {

struct Aabb {
  glm::vec3 min{0.f};
  glm::vec3 max{0.f};
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
};

struct CollisionShape {
  bool isBox = false;
  glm::vec3 centre{0.f};
  // Sphere and capsule: the core runs centre +- axis x halfLength.
  glm::vec3 axis{0.f, 1.f, 0.f};
  float halfLength = 0.f;
  float radius = 0.f;
  // Box: unit axes as columns, and half extents along them.
  glm::mat3 rotation{1.f};
  glm::vec3 half{0.f};
  float bound = 0.f;  // radius of a sphere about centre that holds the volume

  static CollisionShape FromCollider(const Collider& collider, const glm::mat4& localToWorld);
  // A radius about the collider's centre that holds the whole volume, in its
  // object's own units: cheaper than the full shape, for telling far volumes apart.
  static float LocalBoundOf(const Collider& collider);
  Aabb Bounds() const;
  CollisionShape Moved(const glm::vec3& offset) const {
    CollisionShape s = *this;
    s.centre += offset;
    return s;
  }
};

// Distance apart; zero or below when the two overlap.
float Gap(const CollisionShape& a, const CollisionShape& b);
// Distance from a point to the volume; zero or below when it lies inside.
float PointGap(const CollisionShape& s, const glm::vec3& p);
// Distance along a ray (unit direction) to where it enters the volume, for a
// ray whose origin lies outside; nothing when it misses.
std::optional<float> RayEntry(const CollisionShape& s, const glm::vec3& origin, const glm::vec3& dir);
// Whether `mover`, sliding from (its pose - path) to its pose, touches `other`
// on the way; if so, the fraction 0..1 of the path at first contact.
std::optional<float> SweepContact(const CollisionShape& mover, const glm::vec3& path, const CollisionShape& other);

}  // namespace gs
