/*
 * Normalizes the object's forward axis on every call, keeping no direction of its own.
 */
#include "platform/render/light.h"

#include "platform/core/game_object.h"

namespace gs {

glm::vec3 Light::Direction() const { return glm::normalize(gameObject().Forward()); }

}  // namespace gs
