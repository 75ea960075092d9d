#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"
#include "platform/physics/broad_phase_grid.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision_shape.h"
#include "platform/physics/rigidbody.h"

namespace gs {

namespace {

uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t{a} << 32) | b;
}

bool Takes(const Collider& c) { return c.Enabled() && c.gameObject().ActiveInHierarchy() && !c.IsDestroyed(); }

// The same, in the step's loops: destroyed objects have left the tables by then.
bool TakesPart(const Collider& c) { return c.Enabled() && c.gameObject().ActiveInHierarchy(); }

}  // namespace

// Per-collider state, kept in arrays parallel to colliders_ (same index).
struct PhysicsWorld::Impl {
  struct State {              // read every step for every volume: kept small
    glm::vec3 previous{0.f};  // centre at the last step
    uint32_t serial = 0;      // creation order, never reused
    glm::vec3 path{0.f};      // this step's travel of the centre
    bool hasPrevious = false;
  };
  struct Touch {
    uint64_t key;
    uint32_t moverSerial;
    uint32_t otherSerial;
    float along;
    Collider* mover;
    Collider* other;
  };
  struct Entry {
    uint32_t moverSerial;
    float along;
    uint32_t otherSerial;
    Collider* mover;
    Collider* other;
    ObjectRef moverObject;
    ObjectRef otherObject;
  };

  std::vector<State> states;
  std::vector<CollisionShape> shapes;  // worked out for body volumes and those near them
  // The body volumes taking part this step, by their place in this list.
  std::vector<uint32_t> movers;  // index in colliders_
  std::vector<Aabb> moverBoxes;  // the box over the path of this step
  std::vector<const GameObject*> moverObjects;
  std::vector<uint8_t> moverTriggers;
  std::vector<uint32_t> moverIds;  // 0, 1, 2...: what the grid is built from
  Aabb moverBounds;                // a box around all their paths
  BroadPhaseGrid grid;
  std::vector<Touch> touches;
  std::vector<uint64_t> contacts;  // sorted keys of the pairs overlapping at the last step
  std::vector<uint64_t> nextContacts;
  std::vector<Entry> entries;
  std::vector<Entry> delivering;
  uint32_t nextSerial = 1;
};

PhysicsWorld::PhysicsWorld(World&) : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Register(Collider& collider) {
  if (collider.index_ >= 0 || collider.gameObject().IsTemplate()) return;
  collider.index_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&collider);
  Impl::State st;
  st.serial = impl_->nextSerial++;
  impl_->states.push_back(st);
  impl_->shapes.emplace_back();
  if (!collider.body_) collider.body_ = collider.gameObject().GetComponent<Rigidbody>();
}

void PhysicsWorld::Register(Rigidbody& body) {
  if (body.index_ >= 0 || body.gameObject().IsTemplate()) return;
  body.index_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&body);
  for (const auto& c : body.gameObject().Components())
    if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && !collider->body_) collider->body_ = &body;
}

void PhysicsWorld::Unregister(Collider& collider) {
  const int i = collider.index_;
  if (i < 0) return;
  const size_t last = colliders_.size() - 1;
  colliders_[i] = colliders_[last];
  colliders_[i]->index_ = i;
  impl_->states[i] = impl_->states[last];
  impl_->shapes[i] = impl_->shapes[last];
  impl_->shapes.pop_back();
  colliders_.pop_back();
  impl_->states.pop_back();
  collider.index_ = -1;
  collider.body_ = nullptr;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
  const int i = body.index_;
  if (i < 0) return;
  bodies_[i] = bodies_.back();
  bodies_[i]->index_ = i;
  bodies_.pop_back();
  body.index_ = -1;
  for (const auto& c : body.gameObject().Components())
    if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->body_ == &body)
      collider->body_ = nullptr;
}

Rigidbody& PhysicsWorld::AddBody(GameObject& obj) {
  Rigidbody* body = obj.GetComponent<Rigidbody>();
  if (!body) body = obj.AddComponent<Rigidbody>();
  body->SetEnabled(true);
  body->isKinematic = false;
  body->useGravity = true;
  body->velocity = body->angularVelocity = glm::vec3(0.f);
  body->pendingForce_ = body->pendingTorque_ = glm::vec3(0.f);
  return *body;
}

void PhysicsWorld::RemoveBody(GameObject& obj) {
  if (Rigidbody* body = obj.GetComponent<Rigidbody>()) {
    body->SetEnabled(false);
    body->velocity = body->angularVelocity = glm::vec3(0.f);
    body->pendingForce_ = body->pendingTorque_ = glm::vec3(0.f);
  }
}

int PhysicsWorld::ContactCount(const Collider& collider) const {
  if (collider.index_ < 0) return 0;
  const uint32_t serial = impl_->states[collider.index_].serial;
  return static_cast<int>(std::count_if(impl_->contacts.begin(), impl_->contacts.end(), [&](uint64_t k) {
    return static_cast<uint32_t>(k >> 32) == serial || static_cast<uint32_t>(k) == serial;
  }));
}

void PhysicsWorld::OnObjectDestroyed(GameObject& obj) {
  for (const auto& c : obj.Components()) {
    if (auto* collider = dynamic_cast<Collider*>(c.get())) {
      Unregister(*collider);
    } else if (auto* body = dynamic_cast<Rigidbody*>(c.get())) {
      Unregister(*body);
    }
  }
}

void PhysicsWorld::OnSceneUnload(World&) {
  for (Collider* c : colliders_) {
    c->index_ = -1;
    c->body_ = nullptr;
  }
  for (Rigidbody* b : bodies_) b->index_ = -1;
  colliders_.clear();
  bodies_.clear();
  impl_->states.clear();
  impl_->shapes.clear();
  impl_->movers.clear();
  impl_->touches.clear();
  impl_->contacts.clear();
  impl_->entries.clear();
  ++sceneEpoch_;
}

void PhysicsWorld::OnPhysics(World&) {
  MoveBodies();
  UpdateShapes();
  FindContacts();
  Deliver();
}

void PhysicsWorld::MoveBodies() {
  const float dt = World::kDeltaTime;
  for (Rigidbody* b : bodies_) {
    const glm::vec3 force = b->pendingForce_, torque = b->pendingTorque_;
    b->pendingForce_ = b->pendingTorque_ = glm::vec3(0.f);
    if (b->isKinematic || !b->IsActiveAndEnabled()) continue;
    const float invMass = b->mass > 0.f ? 1.f / b->mass : 1.f;
    glm::vec3 v = b->velocity + force * (invMass * dt);
    if (b->useGravity) v += Rigidbody::kGravity * dt;
    v *= std::max(0.f, 1.f - b->drag * dt);
    glm::vec3 w = b->angularVelocity + torque * (invMass * dt);  // inertia = mass about every axis
    w *= std::max(0.f, 1.f - b->angularDrag * dt);
    const float speed = glm::length(w);
    if (speed > Rigidbody::kMaxAngularSpeed) w *= Rigidbody::kMaxAngularSpeed / speed;
    b->velocity = v;
    b->angularVelocity = w;
    // A knocked-off jewel is usually a root object: its local pose is its world pose.
    GameObject& obj = b->gameObject();
    const bool root = obj.Parent() == nullptr;
    if (v != glm::vec3(0.f)) {
      const glm::vec3 step = v * dt;
      if (root) {
        obj.SetLocalPosition(obj.LocalPosition() + step);
      } else {
        obj.SetPosition(obj.Position() + step);
      }
    }
    const float turn = glm::length(w) * dt;
    if (turn > 0.f) {
      const glm::quat spin = glm::angleAxis(turn, w / (turn / dt));
      if (root) {
        obj.SetLocalRotation(spin * obj.LocalRotation());
      } else {
        obj.SetRotation(spin * obj.Rotation());
      }
    }
  }
}

void PhysicsWorld::UpdateShapes() {
  // The volumes of bodies first: their full shapes and paths, entered in the
  // grid. What a query needs of them is copied into dense arrays (the grid
  // knows them by their place there).
  Impl& m = *impl_;
  m.movers.clear();
  m.moverBoxes.clear();
  m.moverObjects.clear();
  m.moverTriggers.clear();
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider& c = *colliders_[i];
    if (!c.body_ || !c.body_->Enabled()) continue;
    Impl::State& st = m.states[i];
    if (!TakesPart(c)) {
      st.hasPrevious = false;  // switched off or inactive: it starts afresh when back
      continue;
    }
    CollisionShape& shape = m.shapes[i];
    shape = CollisionShape::FromCollider(c, c.gameObject().LocalToWorld());
    st.path = st.hasPrevious ? shape.centre - st.previous : glm::vec3(0.f);
    st.previous = shape.centre;
    st.hasPrevious = true;
    Aabb box = shape.Bounds();
    box.min = glm::min(box.min, box.min - st.path);
    box.max = glm::max(box.max, box.max - st.path);
    if (m.movers.empty()) {
      m.moverBounds = box;
    } else {
      m.moverBounds.min = glm::min(m.moverBounds.min, box.min);
      m.moverBounds.max = glm::max(m.moverBounds.max, box.max);
    }
    m.moverIds.resize(m.movers.size() + 1);
    m.moverIds.back() = static_cast<uint32_t>(m.movers.size());
    m.movers.push_back(static_cast<uint32_t>(i));
    m.moverBoxes.push_back(box);
    m.moverObjects.push_back(&c.gameObject());
    m.moverTriggers.push_back(c.isTrigger ? 1 : 0);
  }
  m.grid.Build(std::span<const uint32_t>(m.moverIds.data(), m.movers.size()), m.moverBoxes);
}

void PhysicsWorld::FindContacts() {
  Impl& m = *impl_;
  m.touches.clear();
  // Mover k (a body volume) against volume j, whose path and box are given.
  auto test = [&](uint32_t k, uint32_t j, const glm::vec3& otherPath) {
    const uint32_t i = m.movers[k];
    const Impl::State& ms = m.states[i];
    const Impl::State& os = m.states[j];
    const std::optional<float> along = SweepContact(m.shapes[i], ms.path - otherPath, m.shapes[j]);
    if (!along) return;
    m.touches.push_back({PairKey(ms.serial, os.serial), ms.serial, os.serial, *along, colliders_[i], colliders_[j]});
  };
  // Every other volume keeps its path too (the helix turns) and asks the grid
  // which bodies come near. Only its centre and a bounding radius are worked
  // out for that, from its local pose and its parent's matrix (shared by the
  // whole helix); the full world shape only when a body does come near.
  const GameObject* lastParent = nullptr;
  const glm::mat4* parentMatrix = nullptr;
  bool parentActive = true;
  float parentScale = 1.f;
  for (size_t j = 0; j < colliders_.size(); ++j) {
    Collider& c = *colliders_[j];
    if (c.body_ && c.body_->Enabled()) continue;
    Impl::State& st = m.states[j];
    const GameObject& obj = c.gameObject();
    const GameObject* parent = obj.Parent();
    if (parent != lastParent) {
      lastParent = parent;
      parentActive = !parent || parent->ActiveInHierarchy();
      parentMatrix = parent ? &parent->LocalToWorld() : nullptr;
      // The Frobenius norm of the parent's 3x3 part bounds how far it can stretch anything.
      parentScale = parent ? std::sqrt(glm::dot(glm::vec3((*parentMatrix)[0]), glm::vec3((*parentMatrix)[0])) +
                                       glm::dot(glm::vec3((*parentMatrix)[1]), glm::vec3((*parentMatrix)[1])) +
                                       glm::dot(glm::vec3((*parentMatrix)[2]), glm::vec3((*parentMatrix)[2])))
                           : 1.f;
    }
    if (!c.Enabled() || !obj.ActiveSelf() || !parentActive) {
      st.hasPrevious = false;
      continue;
    }
    const glm::vec3& scale = obj.LocalScale();
    glm::vec3 local = obj.LocalPosition();
    if (c.center != glm::vec3(0.f)) local += obj.LocalRotation() * (scale * c.center);
    const glm::vec3 centre = parentMatrix ? glm::vec3(*parentMatrix * glm::vec4(local, 1.f)) : local;
    const glm::vec3 path = st.hasPrevious ? centre - st.previous : glm::vec3(0.f);
    st.previous = centre;
    st.hasPrevious = true;
    if (m.movers.empty()) continue;
    const glm::vec3 absScale = glm::abs(scale);
    const float bound = CollisionShape::LocalBoundOf(c) * std::max({absScale.x, absScale.y, absScale.z}) * parentScale;
    const Aabb box{glm::min(centre, centre - path) - bound, glm::max(centre, centre - path) + bound};
    if (!box.Overlaps(m.moverBounds)) continue;
    bool shaped = false;
    m.grid.Query(box, [&](uint32_t k) {
      if (!m.moverBoxes[k].Overlaps(box)) return;
      if (!m.moverTriggers[k] && !c.isTrigger) return;
      if (m.moverObjects[k] == &obj) return;
      if (!shaped) {
        m.shapes[j] = CollisionShape::FromCollider(c, obj.LocalToWorld());
        shaped = true;
      }
      test(k, static_cast<uint32_t>(j), path);
    });
  }
  // Pairs of two bodies, each taken once, by the older collider.
  for (uint32_t k = 0; k < m.movers.size(); ++k) {
    m.grid.Query(m.moverBoxes[k], [&](uint32_t k2) {
      const uint32_t i = m.movers[k], j = m.movers[k2];
      if (k2 == k || m.states[j].serial < m.states[i].serial) return;
      if (!m.moverBoxes[k].Overlaps(m.moverBoxes[k2])) return;
      if (!m.moverTriggers[k] && !m.moverTriggers[k2]) return;
      if (m.moverObjects[k] == m.moverObjects[k2]) return;
      test(k, j, m.states[j].path);
    });
  }
  // New pairs are entries; the overlap set becomes this step's.
  std::sort(m.touches.begin(), m.touches.end(),
            [](const Impl::Touch& a, const Impl::Touch& b) { return a.key < b.key; });
  m.nextContacts.clear();
  m.entries.clear();
  for (const Impl::Touch& t : m.touches) {
    m.nextContacts.push_back(t.key);
    if (!std::binary_search(m.contacts.begin(), m.contacts.end(), t.key))
      m.entries.push_back({t.moverSerial, t.along, t.otherSerial, t.mover, t.other, ObjectRef(&t.mover->gameObject()),
                           ObjectRef(&t.other->gameObject())});
  }
  m.contacts.swap(m.nextContacts);
  std::sort(m.entries.begin(), m.entries.end(), [](const Impl::Entry& a, const Impl::Entry& b) {
    if (a.moverSerial != b.moverSerial) return a.moverSerial < b.moverSerial;
    if (a.along != b.along) return a.along < b.along;
    return a.otherSerial < b.otherSerial;
  });
}

void PhysicsWorld::Deliver() {
  Impl& m = *impl_;
  if (m.entries.empty()) return;
  // Handlers may reach this system (queries, new colliders, even a scene
  // load); the entries being delivered are kept apart from all of that.
  m.delivering.swap(m.entries);
  m.entries.clear();
  const uint64_t epoch = sceneEpoch_;
  auto stillThere = [&](const Impl::Entry& e) {
    return sceneEpoch_ == epoch && e.moverObject && e.otherObject && Takes(*e.mover) && Takes(*e.other);
  };
  // Every enabled behaviour of one object hears of the other; false when
  // a handler took either object away.
  auto tell = [&](const ObjectRef& self, const ObjectRef& other) {
    for (size_t k = 0;; ++k) {
      GameObject* obj = self.get();
      GameObject* with = other.get();
      if (sceneEpoch_ != epoch || !obj || !with) return false;
      if (k >= obj->Components().size()) return true;
      Behaviour* b = obj->Components()[k].get();
      if (b->IsActiveAndEnabled()) b->OnTriggerEnter(*with);
    }
  };
  for (size_t i = 0; i < m.delivering.size(); ++i) {
    const Impl::Entry e = m.delivering[i];
    if (!stillThere(e)) continue;
    if (!tell(e.otherObject, e.moverObject)) continue;
    if (sceneEpoch_ != epoch) break;
    tell(e.moverObject, e.otherObject);
    if (sceneEpoch_ != epoch) break;
  }
  m.delivering.clear();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction) const {
  const float len = glm::length(direction);
  if (!(len > 0.f) || !std::isfinite(len)) return std::nullopt;
  const glm::vec3 dir = direction / len;
  std::optional<RaycastHit> best;
  uint32_t bestSerial = 0;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider& c = *colliders_[i];
    if (!Takes(c)) continue;
    const glm::mat4& toWorld = c.gameObject().LocalToWorld();
    {
      // The laser casts several rays a frame: volumes whose bounding sphere
      // the ray misses, or meets only beyond the best hit, are passed over
      // without working out their shape. The Frobenius norm of the matrix
      // bounds how far it stretches the volume.
      const float stretch = std::sqrt(glm::dot(glm::vec3(toWorld[0]), glm::vec3(toWorld[0])) +
                                      glm::dot(glm::vec3(toWorld[1]), glm::vec3(toWorld[1])) +
                                      glm::dot(glm::vec3(toWorld[2]), glm::vec3(toWorld[2])));
      const float reach = CollisionShape::LocalBoundOf(c) * stretch;
      const glm::vec3 toCentre = glm::vec3(toWorld * glm::vec4(c.center, 1.f)) - origin;
      const float along = glm::dot(toCentre, dir);
      const float aside2 = glm::dot(toCentre, toCentre) - along * along;
      if (aside2 > reach * reach || along + reach < 0.f) continue;
      if (best && along - reach > best->distance) continue;
    }
    const CollisionShape s = CollisionShape::FromCollider(c, toWorld);
    if (PointGap(s, origin) <= 0.f) continue;  // the ray starts inside this volume
    const std::optional<float> t = RayEntry(s, origin, dir);
    if (!t) continue;
    const uint32_t serial = impl_->states[i].serial;
    if (best && (*t > best->distance || (*t == best->distance && serial > bestSerial))) continue;
    best = RaycastHit{&c.gameObject(), &c, origin + dir * *t, *t};
    bestSerial = serial;
  }
  return best;
}

void PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out) const {
  out.clear();
  CollisionShape probe;
  probe.centre = centre;
  probe.radius = std::max(0.f, radius);
  probe.bound = probe.radius;
  std::vector<std::pair<uint32_t, Collider*>> found;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider& c = *colliders_[i];
    if (!Takes(c)) continue;
    const CollisionShape s = CollisionShape::FromCollider(c, c.gameObject().LocalToWorld());
    if (Gap(probe, s) <= 0.f) found.emplace_back(impl_->states[i].serial, &c);
  }
  std::sort(found.begin(), found.end());
  for (const auto& f : found) out.push_back(f.second);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius) const {
  std::vector<Collider*> out;
  OverlapSphere(centre, radius, out);
  return out;
}

}  // namespace gs
