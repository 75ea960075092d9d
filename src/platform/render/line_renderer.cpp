/*
 * Sends local endpoints through the object's transform; a bad index there gives its origin.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/game_object.h"

namespace gs {

glm::vec3 LineRenderer::WorldPosition(int index) const {
  const glm::vec3 p = GetPosition(index);
  return useWorldSpace ? p : gameObject().TransformPoint(p);
}

}  // namespace gs
