/*
 * Wraps the platform's collider and rigidbody components in plain functions, so callers such as
 * the chain removal code need not handle the components themselves. No state is kept here: each
 * call looks up or adds components on the object it is given. Order matters for pushes, since a
 * force or torque reaches only an object that already has a body.
 */
#include "game/level/physics_calls.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace gs {

void SetColliderEnabled(GameObject& obj, bool enabled) {
  if (auto* c = obj.GetComponent<Collider>()) c->SetEnabled(enabled);
}

void SetColliderEnabled(GameObject& obj, bool enabled, bool trigger) {
  if (auto* c = obj.GetComponent<Collider>()) {
    // The trigger role is set first, so the collider already has it when SetEnabled runs.
    c->isTrigger = trigger;
    c->SetEnabled(enabled);
  }
}

bool ColliderEnabled(const GameObject& obj) {
  const auto* c = obj.GetComponent<Collider>();
  return c && c->Enabled();
}

// Zero means either no collider or a box, so a caller can't tell the two apart by the result.
float VolumeRadius(const GameObject& obj) {
  const auto* c = obj.GetComponent<Collider>();
  if (!c) return 0.f;
  switch (c->Shape()) {
    case ColliderShape::kSphere:
      // The cast relies on Shape() naming the collider's real class.
      return static_cast<const SphereCollider*>(c)->radius;
    case ColliderShape::kCapsule:
      return static_cast<const CapsuleCollider*>(c)->radius;
    case ColliderShape::kBox:
      break;
  }
  return 0.f;
}

float VolumeHalfHeight(const GameObject& obj) {
  const auto* c = obj.GetComponent<Collider>();
  if (!c) return 0.f;
  switch (c->Shape()) {
    case ColliderShape::kSphere:
      return static_cast<const SphereCollider*>(c)->radius;
    case ColliderShape::kCapsule:
      // A capsule stores its full height, so a height of 3 gives 1.5, whereas a sphere's radius is
      // already its half height.
      return static_cast<const CapsuleCollider*>(c)->height * 0.5f;
    case ColliderShape::kBox:
      return static_cast<const BoxCollider*>(c)->size.y * 0.5f;
  }
  return 0.f;
}

void AddFreeBody(GameObject& obj) {
  Rigidbody& body = obj.GetWorld().System<PhysicsWorld>().AddBody(obj);
  body.isKinematic = false;
  body.useGravity = true;
  body.cosmetic = true;
}

void RemoveBody(GameObject& obj) { obj.GetWorld().System<PhysicsWorld>().RemoveBody(obj); }

// Without a body the push is silently dropped, which is why RemoveHead calls AddFreeBody first.
void AddForce(GameObject& obj, const glm::vec3& force) {
  if (auto* body = obj.GetComponent<Rigidbody>()) body->AddForce(force);
}

void AddTorque(GameObject& obj, const glm::vec3& torque) {
  if (auto* body = obj.GetComponent<Rigidbody>()) body->AddTorque(torque);
}

void AddSphereVolume(GameObject& obj, float radius, bool trigger) {
  auto* c = obj.AddComponent<SphereCollider>();
  c->radius = radius;
  c->isTrigger = trigger;
}

void AddCapsuleVolume(GameObject& obj, float radius, float height, bool trigger) {
  auto* c = obj.AddComponent<CapsuleCollider>();
  c->radius = radius;
  c->height = height;
  c->direction = CapsuleAxis::kY;
  c->isTrigger = trigger;
}

void AddBoxVolume(GameObject& obj, const glm::vec3& size, bool trigger) {
  auto* c = obj.AddComponent<BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
}

void AddKinematicBody(GameObject& obj) {
  auto* body = obj.AddComponent<Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
}

}  // namespace gs
