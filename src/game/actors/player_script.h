#pragma once
// On the player's figure: moves it over the ground by a 2-vector and turns its
// model to face the direction of motion.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"

namespace gs {

class PlayerScript : public Component<PlayerScript> {
 public:
  ObjectRef playerModel;

  void MovePlayer(glm::vec2 sp);
};

}  // namespace gs
