#pragma once
// A rigid body on a scene object. Bodies are added at run time with
// AddComponent<Rigidbody>() (or PhysicsWorld::AddBody) and taken away by
// switching them off (SetEnabled(false), or PhysicsWorld::RemoveBody): a
// switched-off body counts as no body at all.
//
// Kinematic bodies (isKinematic) are moved only by setting their object's
// position; physics never moves them, but their colliders are swept along the
// path the object travelled during the frame. Free bodies fall under gravity
// and take forces and torques.
//
// Fixed values, the same for every body (the game's knocked-off jewels only
// need a plausible fall and a visible spin):
//   gravity             (0, -9.81, 0) units/s^2
//   mass                1     (a mass of zero or below acts as 1)
//   drag                0     (velocity scaled by 1 - drag x dt each step)
//   angular drag        0.05  (angular velocity scaled by 1 - angularDrag x dt)
//   inertia             equal to the mass about every axis
//   angular speed       at most 7 radians per second
//   step                1/60 s, once per frame
//
// AddForce is the ordinary continuous-force mode: the force acts over one
// physics step, so velocity changes by force x dt / mass (1/60 of the force
// for mass 1). AddTorque likewise changes angular velocity by torque x dt /
// inertia. Both are applied at the next physics step and then cleared; forces
// on kinematic or switched-off bodies are dropped.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace gs {

class PhysicsWorld;

class Rigidbody : public Component<Rigidbody> {
 public:
  static constexpr float kDefaultMass = 1.f;
  static constexpr float kDefaultDrag = 0.f;
  static constexpr float kDefaultAngularDrag = 0.05f;
  static constexpr float kMaxAngularSpeed = 7.f;
  static constexpr glm::vec3 kGravity{0.f, -9.81f, 0.f};

  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);

  bool isKinematic = false;
  bool useGravity = true;
  float mass = kDefaultMass;
  float drag = kDefaultDrag;
  float angularDrag = kDefaultAngularDrag;
  glm::vec3 velocity{0.f};         // units per second, world space
  glm::vec3 angularVelocity{0.f};  // radians per second, world space
  // A body that only moves a look (a jewel knocked loose, its volume off):
  // a world where nothing is drawn (World::NothingDrawn) does not move it
  // while none of its volumes takes part. Nothing the game reads may follow
  // it. PhysicsWorld::AddBody clears it.
  bool cosmetic = false;

  void AddForce(const glm::vec3& force) { pendingForce_ += force; }
  void AddTorque(const glm::vec3& torque) { pendingTorque_ += torque; }
  const glm::vec3& PendingForce() const { return pendingForce_; }
  const glm::vec3& PendingTorque() const { return pendingTorque_; }

  void Awake() override;

 private:
  friend class PhysicsWorld;
  glm::vec3 pendingForce_{0.f};
  glm::vec3 pendingTorque_{0.f};
  int index_ = -1;  // place in the physics world's table
};

}  // namespace gs
