#pragma once
// A capsule volume: a cylinder with hemispherical ends along one local axis.
// height is the full length from cap tip to cap tip.
#include "platform/physics/collider.h"

namespace gs {

enum class CapsuleAxis { kX = 0, kY = 1, kZ = 2 };

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(ColliderShape::kCapsule) {}
  float radius = 0.5f;
  float height = 2.f;
  CapsuleAxis direction = CapsuleAxis::kY;

  std::unique_ptr<Behaviour> Clone() const override { return std::make_unique<CapsuleCollider>(*this); }
  std::string_view TypeName() const override { return "CapsuleCollider"; }
};

}  // namespace gs
