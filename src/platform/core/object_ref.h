#pragma once
#include <cstdint>

namespace gs {

class GameObject;
class World;

// A testable handle to a scene object. The world keeps a generation per slot;
// a handle whose generation no longer matches reads as empty, so a handle to a
// destroyed object never dangles. Copying a handle while the world is cloning a
// template remaps references into the template onto the fresh copy.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(GameObject* obj);  // NOLINT: implicit, like a pointer
  ObjectRef(const ObjectRef& other);
  ObjectRef& operator=(const ObjectRef& other);

  GameObject* get() const;
  GameObject* operator->() const { return get(); }
  GameObject& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return get() == o.get(); }
  bool operator==(const GameObject* o) const { return get() == o; }

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return gen_; }

 private:
  friend class World;
  World* world_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

}  // namespace gs
