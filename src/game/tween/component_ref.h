#pragma once
// A handle to a component that reads as empty once the component's object is
// gone. Components are never removed from their object on their own, so the
// object's handle answers for the component too: while the object resolves,
// the pointer is valid. Built from a plain pointer at the call site, so a tween
// can be handed `sprite` and still never touch it after its object is destroyed.
#include "platform/core/game_object.h"
#include "platform/core/object_ref.h"

namespace gs {

template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(T* component)  // NOLINT: implicit, like a pointer
      : object_(component ? ObjectRef(&component->gameObject()) : ObjectRef()), component_(component) {}

  T* get() const { return object_ ? component_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  const ObjectRef& object() const { return object_; }

 private:
  ObjectRef object_;
  T* component_ = nullptr;
};

}  // namespace gs
