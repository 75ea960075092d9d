#pragma once
// On every throwable (thrown jewel, fireball, transparent ball): what a ball
// does when it enters another object's trigger volume, decided by the two
// objects' tags. One contact is handled per flight; passing through the flying
// key is the one contact that leaves the ball live. The copies of thrown
// jewels that join the chain carry it too, and handle no contact at all.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace gs {

class ThrownJewelScript : public Component<ThrownJewelScript> {
 public:
  bool isTriggered = false;
  glm::vec4 myColor{0.f};  // the ball's colour, shown by the aim pointer

  void OnTriggerEnter(GameObject& other) override;
};

}  // namespace gs
