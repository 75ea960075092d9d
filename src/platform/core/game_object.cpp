/*
 * Implements the object tree: active state, poses and parent links. Changes are pushed down the
 * tree at once as flags, while world matrices are rebuilt only when LocalToWorld is asked for one.
 * The world hears of activation, deactivation and new components after the object's own state is
 * settled; templates are kept out of its root list and get none of these calls.
 */
#include "platform/core/game_object.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/world.h"

namespace gs {

static_assert(alignof(GameObject) <= SmallBlockPool::kGranule, "objects come from the small-block pool");

namespace {
constexpr float kDegToRad = 0.0174532925f;
constexpr float kRadToDeg = 57.2957795f;
}  // namespace

// Brings an angle into [0, 360). fmod keeps the sign, so -90 stays -90 and then becomes 270.
float NormalizeAngle(float degrees) {
  float a = std::fmod(degrees, 360.f);
  if (a < 0.f) a += 360.f;
  // A tiny negative such as -0.000001 rounds to exactly 360 when 360 is added, which has to become
  // 0.
  if (a >= 360.f) a = 0.f;
  return a;
}

glm::quat EulerToQuat(const glm::vec3& d) {
  const glm::quat qx = glm::angleAxis(d.x * kDegToRad, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(d.y * kDegToRad, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(d.z * kDegToRad, glm::vec3(0, 0, 1));
  // Applied to a vector this turns about z first, then x, then y. QuatToEuler takes the matrix
  // apart by the same order, so the two must change together.
  return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto R = [&](int row, int col) { return m[col][row]; };  // glm is column-major
  // In this order R(1, 2) is -sin(x). Rounding can push it just past 1, where asin would give NaN,
  // hence the clamp.
  const float sx = std::clamp(-R(1, 2), -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  // Beyond about 89.2 degrees of x, cos(x) is close to zero and so are the arguments of both atan2
  // calls, which makes y and z unreliable separately.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {  // looking straight up or down: put the whole turn into y
    y = std::atan2(-R(2, 0), R(0, 0));
    z = 0.f;
  }
  return {NormalizeAngle(x * kRadToDeg), NormalizeAngle(y * kRadToDeg), NormalizeAngle(z * kRadToDeg)};
}

GameObject::GameObject(World& world, uint32_t slot, std::string n) : name(std::move(n)), world_(&world), slot_(slot) {}

// Copies the object's own settings and local pose under a new slot. Components, children and the
// parent are not copied here.
GameObject::GameObject(World& world, uint32_t slot, const GameObject& original)
    : name(original.name),
      tag(original.tag),
      world_(&world),
      slot_(slot),
      activeSelf_(original.activeSelf_),
      localPosition_(original.localPosition_),
      localRotation_(original.localRotation_),
      localScale_(original.localScale_) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
  const bool active = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (active == activeInHierarchy_) return;  // the subtree's flags follow from this one's
  // Set before the loops, because the components and the children read this flag to work out their
  // own.
  activeInHierarchy_ = active;
  NoteChange();
  for (auto& c : components_) c->RefreshLive();
  for (GameObject* c : children_) c->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // The world is told about the state in the hierarchy, not the object's own flag: switching an
  // object on under an inactive parent calls nothing.
  const bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  if (isTemplate_) return;
  if (wasActive && !active) world_->OnObjectDeactivated(*this);
  if (!wasActive && ActiveInHierarchy()) world_->OnObjectActivated(*this);
}

void GameObject::MarkDirty() {
  if (dirty_) return;  // a dirty object's whole subtree is dirty already
  dirty_ = true;
  for (GameObject* c : children_) c->MarkDirty();
}

void GameObject::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
  NotePoseChange();
}

void GameObject::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
  NotePoseChange();
}

void GameObject::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
  NotePoseChange();
}

// Rebuilds the matrix if it is dirty, going up through the parents first. A clean object therefore
// has clean ancestors, which is what lets MarkDirty stop at an object already dirty.
const glm::mat4& GameObject::LocalToWorld() const {
  if (dirty_) {
    glm::mat4 local = glm::mat4_cast(localRotation_);
    // Scaling the columns of the rotation applies scale before rotation; the position goes in last
    // and is not scaled.
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = glm::vec4(localPosition_, 1.f);
    world_matrix_ = parent_ ? parent_->LocalToWorld() * local : local;
    dirty_ = false;
  }
  return world_matrix_;
}

glm::quat GameObject::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

// Multiplies axis by axis and ignores the rotations in between, so under rotated, unevenly scaled
// parents it is only an approximation.
glm::vec3 GameObject::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

void GameObject::SetPosition(const glm::vec3& p) {
  SetLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->LocalToWorld()) * glm::vec4(p, 1.f)) : p);
}

void GameObject::SetRotation(const glm::quat& q) {
  // Solves parent * local = q for the local rotation, the reverse of Rotation().
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

GameObject* GameObject::FindChild(std::string_view childName) const {
  for (GameObject* c : children_)
    if (c->name == childName) return c;
  return nullptr;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // The world pose and active state are read before the links change, as they depend on the old
  // parent.
  const glm::vec3 pos = Position();
  const glm::quat rot = Rotation();
  const glm::vec3 scale = LossyScale();
  const bool wasActive = ActiveInHierarchy();
  if (parent_) {
    std::erase(parent_->children_, this);
  } else if (!isTemplate_) {
    std::erase(world_->roots_, this);
  }
  parent_ = parent;
  NoteChange();
  if (parent_) {
    parent_->children_.push_back(this);
  } else if (!isTemplate_) {
    world_->roots_.push_back(this);
  }
  // Cleared first so that MarkDirty cannot return early and the whole subtree is marked for the
  // new parent.
  dirty_ = false;
  MarkDirty();
  RefreshActiveInHierarchy();
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    const glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.f);
    // Divides out the parent's scale: a world scale of 6 under a parent of 2 gives 3. An axis
    // where the parent's scale is 0 keeps the world value, avoiding a division by zero.
    SetLocalScale(glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                            ps.z != 0 ? scale.z / ps.z : scale.z));
  }
  if (!isTemplate_ && wasActive && !ActiveInHierarchy()) world_->OnObjectDeactivated(*this);
  if (!isTemplate_ && !wasActive && ActiveInHierarchy()) world_->OnObjectActivated(*this);
}

void GameObject::NoteChangeInWorld() {
  if (isTemplate_ || destroyed_) return;
  changeNoted_ = true;
  // Noted as slot and generation, not as a pointer, so the entry does not depend on the object
  // still existing when the list is read.
  world_->changedObjects_.emplace_back(slot_, world_->slots_[slot_].generation);
}

Behaviour* GameObject::AttachComponent(std::unique_ptr<Behaviour> c) {
  Behaviour* b = c.get();
  // ComponentCast compares type_ with the exact class, so a class derived further would not be
  // found under its own type.
  assert((!b->type_ || typeid(*b) == *b->type_) && "a class made from Component<T> is derived from again");
  // The owner must be set before RefreshLive, which otherwise finds the component not live. The
  // world is told last, when the component is already in the object's list.
  b->owner_ = this;
  b->RefreshLive();
  components_.push_back(std::move(c));
  if (!isTemplate_) world_->OnComponentAttached(*b);
  return b;
}

}  // namespace gs
