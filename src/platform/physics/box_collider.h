#pragma once
// A box volume: centre and full size along the object's local axes.
#include "platform/physics/collider.h"

namespace gs {

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::kBox) {}
  glm::vec3 size{1.f};

  std::unique_ptr<Behaviour> Clone() const override { return std::make_unique<BoxCollider>(*this); }
  std::string_view TypeName() const override { return "BoxCollider"; }
};

}  // namespace gs
