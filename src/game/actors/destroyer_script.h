#pragma once
// On the volume above the column: shrinks away every jewel or throwable that
// flies up into it, and once the chest has stood for a second, a missed throw
// that arrives here hides the chest and ends the level.
#include "platform/core/behaviour.h"

namespace gs {

class DestroyerScript : public Component<DestroyerScript> {
 public:
  void OnTriggerEnter(GameObject& other) override;
};

}  // namespace gs
