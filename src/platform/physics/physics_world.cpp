#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"
#include "platform/physics/broad_phase_grid.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision_shape.h"
#include "platform/physics/frame_grid.h"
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

bool MovesWithBody(const Collider& c) { return c.AttachedRigidbody() != nullptr; }

// A volume's centre in its parent's frame, and from there in the world (no
// parent matrix: the scene's root). Every centre of a volume without a body
// comes from these two, step after step, so a centre worked out again from
// what was kept is the same to the bit.
glm::vec3 LocalCentre(const GameObject& obj, const Collider& c) {
  glm::vec3 local = obj.LocalPosition();
  if (c.center != glm::vec3(0.f)) local += obj.LocalRotation() * (obj.LocalScale() * c.center);
  return local;
}

glm::vec3 InParent(const glm::mat4* parentMatrix, const glm::vec3& local) {
  return parentMatrix ? glm::vec3(*parentMatrix * glm::vec4(local, 1.f)) : local;
}

// The Frobenius norm of a matrix's 3x3 part bounds how far it can stretch anything.
float Stretch(const glm::mat4& m) {
  return std::sqrt(glm::dot(glm::vec3(m[0]), glm::vec3(m[0])) + glm::dot(glm::vec3(m[1]), glm::vec3(m[1])) +
                   glm::dot(glm::vec3(m[2]), glm::vec3(m[2])));
}

// An upper bound of the largest singular value of a matrix's 3x3 part: the
// square root of the largest absolute row sum of its Gram matrix, which is
// exact for a turn with an even scale.
float LargestScale(const glm::mat4& m) {
  const glm::mat3 a(m);
  const glm::mat3 gram = glm::transpose(a) * a;
  float most = 0.f;
  for (int r = 0; r < 3; ++r) most = std::max(most, std::abs(gram[0][r]) + std::abs(gram[1][r]) + std::abs(gram[2][r]));
  return std::sqrt(most);
}

// Slack for float rounding in the search of the grids of parents' frames: a
// volume found needlessly costs one exact test, one missed would be a fault.
constexpr float kFrameSlack = 0.01f;
constexpr float kFrameSlackPerUnit = 1e-4f;

}  // namespace

// Per-collider state, kept in arrays parallel to colliders_ (same index).
struct PhysicsWorld::Impl {
  static constexpr uint32_t kNone = ~0u;
  struct State {
    glm::vec3 previous{0.f};   // centre at step `step`
    uint32_t serial = 0;       // creation order, never reused
    glm::vec3 path{0.f};       // this step's travel of the centre (bodies)
    bool hasPrevious = false;  // took part at step `step`
    bool changed = false;      // on this step's list of changed volumes
    int64_t step = -1;         // the step `previous` and `hasPrevious` were worked out at
    // A volume without a body standing in its parent's frame is filed in that
    // frame's group: it took part at every step since `step`, its centre
    // there is `local`, and its world centre at any of those steps is
    // `local` in the parent's matrix of that step.
    uint32_t group = kNone;
    uint32_t member = 0;  // its id in the group
    glm::vec3 local{0.f};
    int32_t nextOnObject = -1;  // the next collider on the same object
    uint32_t stamp = 0;         // marks a volume already taken in this step's search
  };
  // The volumes without a body filed in one parent's frame.
  struct Group {
    GameObject* parent = nullptr;   // null: the scene's root
    glm::mat4 now{1.f};             // the parent's matrix at this step
    glm::mat4 before{1.f};          // and at the step before
    glm::mat4 inverse{1.f};         // of `now`
    glm::vec3 reach{0.f};           // how far a member's world centre can have moved since the step before
    float spread = 0.f;             // how much a member's bounds may grow beyond its size on the way into the frame
    glm::vec3 farthest{0.f};        // the largest |local| of any member so far, on each axis
    float largest = 0.f;            // the largest member bound so far
    std::vector<uint32_t> members;  // by member id: the collider's index, kNone when free
    std::vector<uint32_t> freeIds;
    uint32_t count = 0;
    FrameGrid grid;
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
  int64_t step = 0;  // physics steps taken, this one included

  std::vector<std::unique_ptr<Group>> groups;  // null where free
  std::vector<uint32_t> freeGroups;
  std::vector<int32_t> firstOnObject;  // by object slot: the index of a collider on it, -1 for none
  std::vector<GameObject*> changedObjects;
  std::vector<uint32_t> changed;     // colliders whose objects changed since the last step
  std::vector<uint32_t> candidates;  // volumes without a body to test this step
  uint32_t stamp = 0;

  void Link(uint32_t i, uint32_t slot);
  void Unlink(uint32_t i, uint32_t slot);
  void Relink(uint32_t from, uint32_t to, uint32_t slot);
  // Works out, from what is kept, whether collider i took part at the step
  // before this one and where its centre stood then.
  void SettlePrevious(uint32_t i);
  void Join(uint32_t i, const Collider& c);
  void Leave(uint32_t i);
};

void PhysicsWorld::Impl::Link(uint32_t i, uint32_t slot) {
  if (firstOnObject.size() <= slot) firstOnObject.resize(slot + 1, -1);
  states[i].nextOnObject = firstOnObject[slot];
  firstOnObject[slot] = static_cast<int32_t>(i);
}

void PhysicsWorld::Impl::Unlink(uint32_t i, uint32_t slot) {
  int32_t* at = &firstOnObject[slot];
  while (*at != static_cast<int32_t>(i)) at = &states[static_cast<size_t>(*at)].nextOnObject;
  *at = states[i].nextOnObject;
}

void PhysicsWorld::Impl::Relink(uint32_t from, uint32_t to, uint32_t slot) {
  int32_t* at = &firstOnObject[slot];
  while (*at != static_cast<int32_t>(from)) at = &states[static_cast<size_t>(*at)].nextOnObject;
  *at = static_cast<int32_t>(to);
}

void PhysicsWorld::Impl::SettlePrevious(uint32_t i) {
  State& st = states[i];
  if (st.step >= step - 1) return;
  if (st.group != kNone) {
    const Group& g = *groups[st.group];
    st.previous = InParent(g.parent ? &g.now : nullptr, st.local);  // groups still hold the step before's matrices
    st.hasPrevious = true;
  } else {
    st.hasPrevious = false;
  }
  st.step = step - 1;
}

void PhysicsWorld::Impl::Join(uint32_t i, const Collider& c) {
  const GameObject& obj = c.gameObject();
  GameObject* parent = obj.Parent();
  uint32_t gi = kNone;
  for (uint32_t k = 0; k < groups.size(); ++k)
    if (groups[k] && groups[k]->parent == parent) gi = k;
  if (gi == kNone) {
    if (freeGroups.empty()) {
      gi = static_cast<uint32_t>(groups.size());
      groups.emplace_back();
    } else {
      gi = freeGroups.back();
      freeGroups.pop_back();
    }
    groups[gi] = std::make_unique<Group>();
    Group& g = *groups[gi];
    g.parent = parent;
    g.now = g.before = parent ? parent->LocalToWorld() : glm::mat4(1.f);
    g.inverse = glm::inverse(g.now);
  }
  Group& g = *groups[gi];
  uint32_t id;
  if (g.freeIds.empty()) {
    id = static_cast<uint32_t>(g.members.size());
    g.members.push_back(i);
  } else {
    id = g.freeIds.back();
    g.freeIds.pop_back();
    g.members[id] = i;
  }
  ++g.count;
  State& st = states[i];
  st.group = gi;
  st.member = id;
  st.local = LocalCentre(obj, c);
  const glm::vec3 scale = glm::abs(obj.LocalScale());
  const float r = CollisionShape::LocalBoundOf(c) * std::max({scale.x, scale.y, scale.z});
  g.grid.Insert(id, Aabb{st.local - r, st.local + r});
  g.farthest = glm::max(g.farthest, glm::abs(st.local));
  g.largest = std::max(g.largest, r);
}

void PhysicsWorld::Impl::Leave(uint32_t i) {
  State& st = states[i];
  if (st.group == kNone) return;
  Group& g = *groups[st.group];
  g.grid.Remove(st.member);
  g.members[st.member] = kNone;
  g.freeIds.push_back(st.member);
  if (--g.count == 0) {
    groups[st.group].reset();
    freeGroups.push_back(st.group);
  }
  st.group = kNone;
}

PhysicsWorld::PhysicsWorld(World&) : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Register(Collider& collider) {
  if (collider.index_ >= 0 || collider.gameObject().IsTemplate()) return;
  const uint32_t i = static_cast<uint32_t>(colliders_.size());
  collider.index_ = static_cast<int>(i);
  colliders_.push_back(&collider);
  Impl::State st;
  st.serial = impl_->nextSerial++;
  impl_->states.push_back(st);
  impl_->shapes.emplace_back();
  impl_->Link(i, collider.gameObject().Slot());
  if (!collider.body_) collider.body_ = collider.gameObject().GetComponent<Rigidbody>();
  collider.gameObject().Watch(/*poses=*/true);
  collider.gameObject().NoteChange();  // and so it is looked at in the next step
}

void PhysicsWorld::Register(Rigidbody& body) {
  if (body.index_ >= 0 || body.gameObject().IsTemplate()) return;
  body.index_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&body);
  for (int32_t k = FirstOn(body.gameObject()); k >= 0; k = impl_->states[static_cast<size_t>(k)].nextOnObject)
    if (Collider* collider = colliders_[static_cast<size_t>(k)]; !collider->body_) collider->body_ = &body;
  body.gameObject().NoteChange();  // its volumes move with it from the next step
}

void PhysicsWorld::Unregister(Collider& collider) {
  if (collider.index_ < 0) return;
  Impl& m = *impl_;
  const uint32_t i = static_cast<uint32_t>(collider.index_);
  const uint32_t last = static_cast<uint32_t>(colliders_.size() - 1);
  m.Leave(i);
  m.Unlink(i, collider.gameObject().Slot());
  if (i != last) {
    Collider& moved = *colliders_[last];
    m.Relink(last, i, moved.gameObject().Slot());
    const Impl::State& st = m.states[last];
    if (st.group != Impl::kNone) m.groups[st.group]->members[st.member] = i;
    colliders_[i] = &moved;
    moved.index_ = static_cast<int>(i);
    m.states[i] = m.states[last];
    m.shapes[i] = m.shapes[last];
  }
  m.shapes.pop_back();
  colliders_.pop_back();
  m.states.pop_back();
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
  for (int32_t k = FirstOn(body.gameObject()); k >= 0; k = impl_->states[static_cast<size_t>(k)].nextOnObject)
    if (Collider* collider = colliders_[static_cast<size_t>(k)]; collider->body_ == &body) collider->body_ = nullptr;
}

int32_t PhysicsWorld::FirstOn(const GameObject& obj) const {
  return obj.Slot() < impl_->firstOnObject.size() ? impl_->firstOnObject[obj.Slot()] : -1;
}

Rigidbody& PhysicsWorld::AddBody(GameObject& obj) {
  Rigidbody* body = obj.GetComponent<Rigidbody>();
  if (!body) body = obj.AddComponent<Rigidbody>();
  body->SetEnabled(true);
  body->isKinematic = false;
  body->useGravity = true;
  body->cosmetic = false;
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
  // Most objects destroyed carry neither (a jewel's models): found without a cast.
  for (int32_t k = FirstOn(obj); k >= 0; k = FirstOn(obj)) Unregister(*colliders_[static_cast<size_t>(k)]);
  for (const auto& c : obj.Components())
    if (auto* body = ComponentCast<Rigidbody>(c.get())) Unregister(*body);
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
  impl_->groups.clear();
  impl_->freeGroups.clear();
  impl_->firstOnObject.clear();
  impl_->changed.clear();
  impl_->movers.clear();
  impl_->touches.clear();
  impl_->contacts.clear();
  impl_->entries.clear();
  ++sceneEpoch_;
}

void PhysicsWorld::OnPhysics(World& world) {
  ++impl_->step;
  MoveBodies(world.NothingDrawn());
  TakeChanges(world);
  UpdateShapes();
  FindContacts();
  Deliver();
}

void PhysicsWorld::TakeChanges(World& world) {
  // Every volume on an object that changed since the last step: what it was
  // at that step is worked out now, while the groups still hold that step's
  // matrices, and it leaves its group until it is filed again.
  Impl& m = *impl_;
  world.TakeChangedObjects(m.changedObjects);
  m.changed.clear();
  for (const GameObject* obj : m.changedObjects) {
    for (int32_t k = FirstOn(*obj); k >= 0; k = m.states[static_cast<size_t>(k)].nextOnObject) {
      const uint32_t i = static_cast<uint32_t>(k);
      Impl::State& st = m.states[i];
      if (st.changed) continue;
      m.SettlePrevious(i);
      m.Leave(i);
      st.changed = true;
      m.changed.push_back(i);
    }
  }
}

bool PhysicsWorld::CarriesVolume(const Rigidbody& body) const {
  for (int32_t k = FirstOn(body.gameObject()); k >= 0; k = impl_->states[static_cast<size_t>(k)].nextOnObject)
    if (const Collider& c = *colliders_[static_cast<size_t>(k)]; c.body_ == &body && TakesPart(c)) return true;
  return false;
}

void PhysicsWorld::MoveBodies(bool nothingDrawn) {
  const float dt = World::kDeltaTime;
  const GameObject* inverseOf = nullptr;
  glm::mat4 inverseFrom(1.f), inverse(1.f);
  for (Rigidbody* b : bodies_) {
    const glm::vec3 force = b->pendingForce_, torque = b->pendingTorque_;
    b->pendingForce_ = b->pendingTorque_ = glm::vec3(0.f);
    if (b->isKinematic || !b->IsActiveAndEnabled()) continue;
    if (b->cosmetic && nothingDrawn && !CarriesVolume(*b)) continue;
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
    // A root object's local pose is its world pose. A knocked-off jewel falls
    // in the turning level object, as do its neighbours: the inverse of their
    // parent's matrix is worked out once for all of them (what SetPosition
    // and SetRotation do, to the bit).
    GameObject& obj = b->gameObject();
    GameObject* parent = obj.Parent();
    if (v != glm::vec3(0.f)) {
      const glm::vec3 step = v * dt;
      if (!parent) {
        obj.SetLocalPosition(obj.LocalPosition() + step);
      } else {
        const glm::mat4& toWorld = parent->LocalToWorld();
        if (parent != inverseOf || std::memcmp(&toWorld, &inverseFrom, sizeof toWorld) != 0) {
          inverseOf = parent;
          inverseFrom = toWorld;
          inverse = glm::inverse(toWorld);
        }
        obj.SetLocalPosition(glm::vec3(inverse * glm::vec4(obj.Position() + step, 1.f)));
      }
    }
    const float turn = glm::length(w) * dt;
    if (turn > 0.f) {
      const glm::quat spin = glm::angleAxis(turn, w / (turn / dt));
      if (!parent) {
        obj.SetLocalRotation(spin * obj.LocalRotation());
      } else {
        const glm::quat turned = parent->Rotation();
        obj.SetLocalRotation(glm::inverse(turned) * (spin * (turned * obj.LocalRotation())));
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
  for (Rigidbody* body : bodies_) {
    if (!body->Enabled()) continue;
    for (int32_t k = FirstOn(body->gameObject()); k >= 0; k = m.states[static_cast<size_t>(k)].nextOnObject)
      if (colliders_[static_cast<size_t>(k)]->body_ == body) EnterMover(static_cast<uint32_t>(k));
  }
  m.grid.Build(std::span<const uint32_t>(m.moverIds.data(), m.movers.size()), m.moverBoxes);
}

void PhysicsWorld::EnterMover(uint32_t i) {
  Impl& m = *impl_;
  Collider& c = *colliders_[i];
  Impl::State& st = m.states[i];
  st.step = m.step;
  if (!TakesPart(c)) {
    st.hasPrevious = false;  // switched off or inactive: it starts afresh when back
    return;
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
  m.movers.push_back(i);
  m.moverBoxes.push_back(box);
  m.moverObjects.push_back(&c.gameObject());
  m.moverTriggers.push_back(c.isTrigger ? 1 : 0);
}

void PhysicsWorld::TestPair(uint32_t k, uint32_t j, const glm::vec3& otherPath) {
  // Mover k (a body volume) against volume j, whose path is given.
  Impl& m = *impl_;
  const uint32_t i = m.movers[k];
  const Impl::State& ms = m.states[i];
  const Impl::State& os = m.states[j];
  const std::optional<float> along = SweepContact(m.shapes[i], ms.path - otherPath, m.shapes[j]);
  if (!along) return;
  m.touches.push_back({PairKey(ms.serial, os.serial), ms.serial, os.serial, *along, colliders_[i], colliders_[j]});
}

void PhysicsWorld::FindStaticCandidates() {
  // The volumes without a body to look at this step: those whose objects
  // changed, and those filed in a group whose box in the group's frame meets
  // what a body's path could touch. The search is generous (what the exact
  // test in TestStatic would pass is always found; a few more cost little):
  // a body's path touches a volume only where the volume's centre comes
  // within the two bounds of that path, moved by the volume's own travel this
  // step (the group's reach), and that region is taken into the frame by the
  // inverse of the parent's matrix, whose turn and scale change the bounds by
  // at most the group's spread.
  Impl& m = *impl_;
  m.candidates.clear();
  if (++m.stamp == 0) {  // wrapped: old marks could read as fresh
    for (Impl::State& st : m.states) st.stamp = 0;
    m.stamp = 1;
  }
  auto take = [&](uint32_t j) {
    if (m.states[j].stamp == m.stamp) return;
    m.states[j].stamp = m.stamp;
    m.candidates.push_back(j);
  };
  for (uint32_t j : m.changed)
    if (!MovesWithBody(*colliders_[j])) take(j);
  if (checkEveryVolume_)
    for (uint32_t j = 0; j < colliders_.size(); ++j)
      if (!MovesWithBody(*colliders_[j])) take(j);
  for (const std::unique_ptr<Impl::Group>& held : m.groups) {
    if (!held) continue;
    Impl::Group& g = *held;
    g.before = g.now;
    g.now = g.parent ? g.parent->LocalToWorld() : glm::mat4(1.f);
    if (m.movers.empty()) continue;
    g.inverse = glm::inverse(g.now);
    for (int r = 0; r < 3; ++r) {
      float reach = std::abs(g.now[3][r] - g.before[3][r]);
      for (int c = 0; c < 3; ++c) reach += std::abs(g.now[c][r] - g.before[c][r]) * g.farthest[c];
      g.reach[r] = reach;
    }
    g.spread = std::max(0.f, LargestScale(g.now) * LargestScale(g.inverse) - 1.f) * g.largest;
    const glm::mat3 toFrame(g.inverse);
    const glm::mat3 spanInFrame(glm::abs(toFrame[0]), glm::abs(toFrame[1]), glm::abs(toFrame[2]));
    for (uint32_t k = 0; k < m.movers.size(); ++k) {
      const uint32_t i = m.movers[k];
      const CollisionShape& shape = m.shapes[i];
      const glm::vec3 start = shape.centre - m.states[i].path;
      const glm::vec3 margin = glm::vec3(shape.bound) + g.reach;
      const glm::vec3 lo = glm::min(start, shape.centre) - margin, hi = glm::max(start, shape.centre) + margin;
      const glm::vec3 mid = 0.5f * (lo + hi), half = 0.5f * (hi - lo);
      const glm::vec3 centre = glm::vec3(g.inverse * glm::vec4(mid, 1.f));
      const glm::vec3 extent = spanInFrame * half;
      const float size = std::max({std::abs(mid.x), std::abs(mid.y), std::abs(mid.z), half.x, half.y, half.z,
                                   std::abs(centre.x), std::abs(centre.y), std::abs(centre.z)});
      const glm::vec3 slack(g.spread + kFrameSlack + kFrameSlackPerUnit * size);
      g.grid.Query(Aabb{centre - extent - slack, centre + extent + slack}, [&](uint32_t id) { take(g.members[id]); });
    }
  }
}

void PhysicsWorld::TestStatic(uint32_t j) {
  // Volume j has no body. Its path runs from its centre at the step before
  // (kept, or worked out from its group) to its centre now, and it asks the
  // broad phase which bodies come near. Only its centre and a bounding radius
  // are worked out for that; the full world shape only when a body does come
  // near.
  Impl& m = *impl_;
  Collider& c = *colliders_[j];
  Impl::State& st = m.states[j];
  const GameObject& obj = c.gameObject();
  const GameObject* parent = obj.Parent();
  const bool parentActive = !parent || parent->ActiveInHierarchy();
  if (!c.Enabled() || !obj.ActiveSelf() || !parentActive) {
    st.hasPrevious = false;
    st.step = m.step;
    return;
  }
  const glm::mat4* parentMatrix = parent ? &parent->LocalToWorld() : nullptr;
  const float parentScale = parent ? Stretch(*parentMatrix) : 1.f;
  const glm::vec3& scale = obj.LocalScale();
  const glm::vec3 centre = InParent(parentMatrix, LocalCentre(obj, c));
  bool had = st.hasPrevious;
  glm::vec3 before = st.previous;
  if (st.step < m.step - 1) {  // filed and untouched since `step`: it stood at `local` in its parent's frame
    assert(st.group != Impl::kNone && "a volume taking part unseen since before the last step is filed");
    const Impl::Group& g = *m.groups[st.group];
    had = true;
    before = InParent(g.parent ? &g.before : nullptr, st.local);
  }
  const glm::vec3 path = had ? centre - before : glm::vec3(0.f);
  st.previous = centre;
  st.hasPrevious = true;
  st.step = m.step;
  if (m.movers.empty()) return;
  const glm::vec3 absScale = glm::abs(scale);
  const float bound = CollisionShape::LocalBoundOf(c) * std::max({absScale.x, absScale.y, absScale.z}) * parentScale;
  const Aabb box{glm::min(centre, centre - path) - bound, glm::max(centre, centre - path) + bound};
  if (!box.Overlaps(m.moverBounds)) return;
  bool shaped = false;
  m.grid.Query(box, [&](uint32_t k) {
    if (!m.moverBoxes[k].Overlaps(box)) return;
    if (!m.moverTriggers[k] && !c.isTrigger) return;
    if (m.moverObjects[k] == &obj) return;
    if (!shaped) {
      m.shapes[j] = CollisionShape::FromCollider(c, obj.LocalToWorld());
      shaped = true;
    }
    TestPair(k, j, path);
  });
}

void PhysicsWorld::FileChanged() {
  // The volumes whose objects changed are filed again as they stand now.
  Impl& m = *impl_;
  for (uint32_t j : m.changed) {
    Impl::State& st = m.states[j];
    st.changed = false;
    const Collider& c = *colliders_[j];
    const bool standing = !MovesWithBody(c);
    if (standing && TakesPart(c)) m.Join(j, c);
    // A body's volumes are looked at every step: their object's moves need not be noted.
    c.gameObject().Watch(standing);
  }
  m.changed.clear();
}

void PhysicsWorld::FindContacts() {
  Impl& m = *impl_;
  m.touches.clear();
  FindStaticCandidates();
  for (uint32_t j : m.candidates) TestStatic(j);
  // Pairs of two bodies, each taken once, by the older collider.
  for (uint32_t k = 0; k < m.movers.size(); ++k) {
    m.grid.Query(m.moverBoxes[k], [&](uint32_t k2) {
      const uint32_t i = m.movers[k], j = m.movers[k2];
      if (k2 == k || m.states[j].serial < m.states[i].serial) return;
      if (!m.moverBoxes[k].Overlaps(m.moverBoxes[k2])) return;
      if (!m.moverTriggers[k] && !m.moverTriggers[k2]) return;
      if (m.moverObjects[k] == m.moverObjects[k2]) return;
      TestPair(k, j, m.states[j].path);
    });
  }
  FileChanged();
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
