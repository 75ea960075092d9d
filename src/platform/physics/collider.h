#pragma once
// A collision volume on a scene object: sphere, capsule or box (the three
// classes below this base). The volume has a local centre and size and follows
// its object's world transform and scale:
//   sphere  radius x the largest of the three world scale factors;
//   capsule radius x the larger of the two scale factors across its axis,
//           height x the scale factor along its axis (the height includes the
//           two end caps; a height below two radii is a sphere);
//   box     size x the scale along each local axis, turned with the object.
//
// The collider's enabled flag is the component's own (Enabled/SetEnabled). A
// switched-off collider, or one on an inactive object, takes no part in trigger
// events, ray casts or overlap queries.
//
// A trigger volume (isTrigger) reports entries; see physics_world.h for the
// rules. A collider acts with the Rigidbody on its own object, if that object
// has one; bodies on parents do not carry their children's colliders.
#include <glm/glm.hpp>
#include <memory>
#include <string_view>

#include "platform/core/behaviour.h"

namespace gs {

class Rigidbody;
class PhysicsWorld;

enum class ColliderShape { kSphere, kCapsule, kBox };

class Collider : public Behaviour {
 public:
  glm::vec3 center{0.f};  // local, in the object's own units
  bool isTrigger = false;

  ColliderShape Shape() const { return shape_; }
  // The enabled Rigidbody on this collider's object, or null.
  Rigidbody* AttachedRigidbody() const;

  void Awake() override;

 protected:
  // A volume has no per-frame steps: the world need not walk it each frame.
  explicit Collider(ColliderShape shape) : shape_(shape) { steps_ = 0; }
  Collider(const Collider& other);

 private:
  friend class PhysicsWorld;
  ColliderShape shape_;
  int index_ = -1;             // place in the physics world's table, -1 when not registered
  Rigidbody* body_ = nullptr;  // the body on the same object, kept by the physics world
};

}  // namespace gs
