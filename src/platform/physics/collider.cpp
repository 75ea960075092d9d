#include "platform/physics/collider.h"

#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace gs {

// A copy (a spawned template) registers anew when it wakes.
Collider::Collider(const Collider& other)
    : Behaviour(other), center(other.center), isTrigger(other.isTrigger), shape_(other.shape_) {}

Rigidbody* Collider::AttachedRigidbody() const { return body_ && body_->Enabled() ? body_ : nullptr; }

void Collider::Awake() { world().System<PhysicsWorld>().Register(*this); }

}  // namespace gs
