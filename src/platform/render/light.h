#pragma once
// A directional light shining along its object's forward axis, plus the flat
// ambient light of the scene.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace gs {

class Light : public Component<Light> {
 public:
  glm::vec4 color{1.f};
  float intensity = 1.f;
  glm::vec4 ambientColor{0.35f, 0.35f, 0.4f, 1.f};

  // The direction the light travels, in world space (unit length).
  glm::vec3 Direction() const;
};

}  // namespace gs
