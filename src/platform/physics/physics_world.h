#pragma once
// The physics of a world: rigid-body motion, trigger-entry events, a ray cast
// and a sphere overlap query over the colliders of the live scene. Reached as
// world.System<PhysicsWorld>(); colliders and bodies register themselves when
// they wake, so scene code never adds them here by hand.
//
// Once per frame, in the world's physics hook (after the late steps):
//  1. free bodies move: gravity, the forces and torques added since the last
//     step, drag (values in rigidbody.h);
//  2. every enabled collider on an active object takes its new world pose; a
//     collider's path over the frame runs from its centre at the previous step
//     to its centre now, so a fast mover is tested along the whole path
//     (relative to the other volume's own motion), not only where it stopped;
//  3. trigger entries are found and then delivered one at a time.
//
// The cost of a step follows the bodies and what stands near them, not the
// number of volumes: a volume without a body that stands still in its
// parent's frame (the helix's jewels and rings in the turning level object)
// is kept in a grid of that frame (frame_grid.h), and only the volumes of
// the cells a body's path crosses are looked at. The objects of volumes are
// watched (GameObject::Watch): a volume whose object moves in its parent's
// frame, changes parent, is switched or gains or loses a body is looked at
// in the next step and filed again. A volume's own settings (centre, size)
// are scene data: set them before the volume first takes part.
//
// Trigger entry: when a trigger volume and another volume (trigger or not)
// start to overlap, and at least one of the two objects has an enabled
// Rigidbody, every enabled behaviour on both objects gets OnTriggerEnter with
// the other object: first those on the volume that was entered, then those on
// the mover. One call per overlap start; none while the overlap lasts; a new
// one once the two have been apart for a step. Two volumes that have no body
// between them never report (the static helix does not talk to itself). When
// one frame's path enters several volumes, they are delivered nearest-first
// along that path; movers are taken in the order their colliders were created.
//
// Delivery is safe against what handlers do: all entries are found first and
// then delivered; before each call both objects are looked up again, and an
// entry whose object is gone, inactive, or whose collider was switched off by
// an earlier handler is dropped. Destroying, spawning, moving and switching
// objects inside a handler is fine; what it changes counts from the next step.
// Destruction waits for the end of the frame, so an object a handler destroys
// still takes part in the rest of this step's entries (the game's contact rules
// mark a throw as handled for that). A scene loaded from inside a handler ends
// the delivery.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/object_ref.h"
#include "platform/core/world.h"

namespace gs {

class Collider;
class Rigidbody;
class GameObject;

struct RaycastHit {
  GameObject* object = nullptr;
  Collider* collider = nullptr;
  glm::vec3 point{0.f};
  float distance = 0.f;
};

class PhysicsWorld : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  // The nearest volume that a ray of unbounded length from origin along
  // direction meets: every enabled volume, triggers included. A volume that
  // contains the origin is not reported. No hit for a zero direction.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction) const;
  // Every enabled volume, triggers included, that overlaps the sphere, in the
  // order the colliders were created. The first form reuses the caller's list.
  void OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out) const;
  std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius) const;

  // A free body on the object, switched on, at rest, gravity on: the object's
  // existing body is reused when it has one.
  Rigidbody& AddBody(GameObject& obj);
  // Switches the object's body off (it no longer moves by physics or counts as
  // a body for trigger events). Nothing happens when it has none.
  void RemoveBody(GameObject& obj);

  // Tests every volume without a body at every step, as the grids of the
  // parents' frames are there to avoid: for tests, which check that what the
  // grids find is everything there is to find.
  void SetCheckEveryVolume(bool every) { checkEveryVolume_ = every; }

  // Current trigger overlaps involving this collider (for tests and debugging).
  int ContactCount(const Collider& collider) const;
  size_t ColliderCount() const { return colliders_.size(); }

  // WorldSystem hooks.
  void OnPhysics(World& world) override;
  void OnSceneUnload(World& world) override;
  void OnObjectDestroyed(GameObject& obj) override;

  // Registration, called by the components when they wake.
  void Register(Collider& collider);
  void Register(Rigidbody& body);

 private:
  struct Impl;
  void Unregister(Collider& collider);
  void Unregister(Rigidbody& body);
  int32_t FirstOn(const GameObject& obj) const;  // a collider on obj (index), -1 for none
  void MoveBodies(bool nothingDrawn);
  bool CarriesVolume(const Rigidbody& body) const;  // a volume of this body takes part
  void TakeChanges(World& world);
  void UpdateShapes();
  void EnterMover(uint32_t i);
  void FindContacts();
  void FindStaticCandidates();
  void TestStatic(uint32_t j);
  void TestPair(uint32_t k, uint32_t j, const glm::vec3& otherPath);
  void FileChanged();
  void Deliver();

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::unique_ptr<Impl> impl_;
  uint64_t sceneEpoch_ = 0;  // bumped when a scene unloads, to stop a delivery
  bool checkEveryVolume_ = false;
};

}  // namespace gs
