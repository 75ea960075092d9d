#pragma once
// A sphere volume: centre and radius in the object's local units.
#include "platform/physics/collider.h"

namespace gs {

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::kSphere) {}
  float radius = 0.5f;

  std::unique_ptr<Behaviour> Clone() const override { return std::make_unique<SphereCollider>(*this); }
  std::string_view TypeName() const override { return "SphereCollider"; }
};

}  // namespace gs
