/*
 * Ties a handle to a slot and the generation read on creation, which get passes to the world to
 * resolve; copies are redirected to the mapped object when a clone remap applies.
 */
#include "platform/core/object_ref.h"

#include "platform/core/clone_remap.h"
#include "platform/core/world.h"

namespace gs {

ObjectRef::ObjectRef(GameObject* obj) {
  if (obj) {
    world_ = &obj->GetWorld();
    slot_ = obj->Slot();
    gen_ = world_->slots_[slot_].generation;
  }
}

ObjectRef::ObjectRef(const ObjectRef& other) : world_(other.world_), slot_(other.slot_), gen_(other.gen_) {
  if (GameObject* mapped = detail::RemapDuringClone(*this)) *this = ObjectRef(mapped);
}

ObjectRef& ObjectRef::operator=(const ObjectRef& other) {
  world_ = other.world_;
  slot_ = other.slot_;
  gen_ = other.gen_;
  if (GameObject* mapped = detail::RemapDuringClone(*this)) {
    // Set field by field, since assigning an ObjectRef would re-enter this operator.
    world_ = &mapped->GetWorld();
    slot_ = mapped->Slot();
    gen_ = world_->slots_[slot_].generation;
  }
  return *this;
}

GameObject* ObjectRef::get() const { return world_ ? world_->Resolve(slot_, gen_) : nullptr; }

}  // namespace gs
