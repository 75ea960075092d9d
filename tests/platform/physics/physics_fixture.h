#pragma once
// Shared helpers of the physics tests: objects with one volume each, and a
// behaviour that writes every trigger entry it hears into a shared log as
// "<own name><<other name>".
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "support/test_world.h"

namespace gs::test {

class EntryRecorder : public Component<EntryRecorder> {
 public:
  std::vector<std::string>* log = nullptr;
  std::function<void(EntryRecorder&, GameObject&)> onEnter;  // runs after the entry is logged
  void OnTriggerEnter(GameObject& other) override {
    if (log) log->push_back(gameObject().name + "<" + other.name);
    if (onEnter) onEnter(*this, other);
  }
};

class PhysicsTest : public ::testing::Test {
 public:  // the case tables build their scenes through these
  GameObject* Sphere(const std::string& name, glm::vec3 pos, float radius, bool trigger) {
    GameObject* obj = Object(name, pos);
    auto* c = obj->AddComponent<SphereCollider>();
    c->radius = radius;
    c->isTrigger = trigger;
    return obj;
  }
  GameObject* Capsule(const std::string& name, glm::vec3 pos, float radius, float height, CapsuleAxis axis,
                      bool trigger) {
    GameObject* obj = Object(name, pos);
    auto* c = obj->AddComponent<CapsuleCollider>();
    c->radius = radius;
    c->height = height;
    c->direction = axis;
    c->isTrigger = trigger;
    return obj;
  }
  GameObject* Box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger) {
    GameObject* obj = Object(name, pos);
    auto* c = obj->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return obj;
  }
  // A kinematic body, moved only by setting its position.
  static Rigidbody* Kinematic(GameObject* obj) {
    auto* b = obj->AddComponent<Rigidbody>();
    b->isKinematic = true;
    b->useGravity = false;
    return b;
  }
  GameObject* Object(const std::string& name, glm::vec3 pos) {
    GameObject* obj = world.CreateObject(name);
    obj->SetPosition(pos);
    obj->AddComponent<EntryRecorder>()->log = &entries;
    return obj;
  }
  PhysicsWorld& Physics() { return world.System<PhysicsWorld>(); }
  static Collider& VolumeOf(GameObject* obj) { return *obj->GetComponent<Collider>(); }
  // The entries logged since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(entries);
    return out;
  }

  TestWorld world;
  std::vector<std::string> entries;
};

using Log = std::vector<std::string>;

}  // namespace gs::test
