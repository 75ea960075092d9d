#include "platform/physics/rigidbody.h"

#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace gs {

// A copy keeps the settings and motion but none of the forces still pending.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component<Rigidbody>(other),
      isKinematic(other.isKinematic),
      useGravity(other.useGravity),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      velocity(other.velocity),
      angularVelocity(other.angularVelocity),
      cosmetic(other.cosmetic) {}

void Rigidbody::Awake() { world().System<PhysicsWorld>().Register(*this); }

}  // namespace gs
