#pragma once
// On every ring: it swallows any throwable that touches it, until it drops
// (which switches its volume off). Each ring turns at its own speed.
#include "platform/core/behaviour.h"

namespace gs {

class Animator;

class RingScript : public Component<RingScript> {
 public:
  Animator* me = nullptr;

  void Start() override;
  void OnTriggerEnter(GameObject& other) override;
};

}  // namespace gs
