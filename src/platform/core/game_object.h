#pragma once
// Scene objects: name, tag, active flag, a transform in a parent/child tree,
// and the components attached to them. Objects are owned by their World and
// reached through ObjectRef handles; raw pointers are fine within one frame.
//
// Rotation is stored as a quaternion. Euler angles are in degrees, applied in
// one fixed order everywhere: first z (roll), then x (pitch), then y (yaw), so
// R = Ry * Rx * Rz. Read-back angles are normalised to 0..360.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object_ref.h"
#include "platform/core/small_block_pool.h"

namespace gs {

class Behaviour;
class World;

glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);  // each angle in [0, 360)
float NormalizeAngle(float degrees);        // into [0, 360)

class GameObject {
 public:
  using ChildList = std::vector<GameObject*, small_blocks::Allocator<GameObject*>>;
  using ComponentList = std::vector<std::unique_ptr<Behaviour>, small_blocks::Allocator<std::unique_ptr<Behaviour>>>;

  static void* operator new(size_t bytes) { return small_blocks::Allocate(bytes); }
  static void operator delete(void* p, size_t bytes) noexcept { small_blocks::Free(p, bytes); }

  GameObject(World& world, uint32_t slot, std::string name);
  // The original's own state (name, tag, active flag, local transform), with
  // no parent, children or components yet: where the world's spawning starts.
  GameObject(World& world, uint32_t slot, const GameObject& original);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";

  World& GetWorld() const { return *world_; }
  ObjectRef Ref() { return ObjectRef(this); }
  uint32_t Slot() const { return slot_; }
  bool IsTemplate() const { return isTemplate_; }
  bool IsDestroyed() const { return destroyed_; }

  // Active flag: own, and in the hierarchy (own and every ancestor's). The
  // hierarchy's flag is kept up to date as objects are switched and moved,
  // so reading it is free.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Transform, local.
  const glm::vec3& LocalPosition() const { return localPosition_; }
  const glm::quat& LocalRotation() const { return localRotation_; }
  const glm::vec3& LocalScale() const { return localScale_; }
  glm::vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }
  void SetLocalScale(const glm::vec3& s);

  // Transform, world.
  glm::vec3 Position() const { return glm::vec3(LocalToWorld()[3]); }
  glm::quat Rotation() const;
  glm::vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
  const glm::mat4& LocalToWorld() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const { return glm::vec3(LocalToWorld() * glm::vec4(local, 1.f)); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

  // Hierarchy.
  GameObject* Parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  const ChildList& Children() const { return children_; }
  GameObject* FindChild(std::string_view childName) const;
  // Re-parenting; by default the world position, rotation and scale stay.
  void SetParent(GameObject* parent, bool worldPositionStays = true);

  // Watched objects (the physics world watches those with a volume) note
  // every change of their parent, activity in the hierarchy or a
  // component's enabled flag, and with `poses` every change of their local
  // transform too, in the world's list of changed objects
  // (World::TakeChangedObjects), so a system can keep what it derives from
  // them without looking at every object every frame. NoteChange notes a
  // watched object at once (a system that starts to watch something on it).
  void Watch(bool poses) {
    watched_ = true;
    watchPoses_ = poses;
  }
  void NoteChange() {
    if (watched_ && !changeNoted_) NoteChangeInWorld();
  }

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const;
  const ComponentList& Components() const { return components_; }

 private:
  friend class World;
  friend class Behaviour;
  Behaviour* AttachComponent(std::unique_ptr<Behaviour> c);
  void MarkDirty();
  void NotePoseChange() {
    if (watchPoses_ && !changeNoted_) NoteChangeInWorld();
  }
  void NoteChangeInWorld();
  // Works the hierarchy's active flag out again for this object and, where it
  // changed, for its subtree.
  void RefreshActiveInHierarchy();

  World* world_;
  uint32_t slot_;
  bool isTemplate_ = false;
  bool destroyed_ = false;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool watched_ = false;
  bool watchPoses_ = false;
  bool changeNoted_ = false;  // in the world's list of changed objects
  glm::vec3 localPosition_{0.f};
  glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale_{1.f};
  GameObject* parent_ = nullptr;
  ChildList children_;
  ComponentList components_;
  mutable glm::mat4 world_matrix_{1.f};
  mutable bool dirty_ = true;
};

}  // namespace gs

#include "platform/core/behaviour.h"

namespace gs {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = ComponentCast<T>(c.get())) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (GameObject* child : children_)
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return;
  for (const auto& c : components_)
    if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  for (GameObject* child : children_) child->GetComponentsInChildren(out, includeInactive);
}

}  // namespace gs
