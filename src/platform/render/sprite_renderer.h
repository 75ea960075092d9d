#pragma once
// A flat picture drawn in the 3D scene, facing its object's forward axis.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/behaviour.h"

namespace gs {

class SpriteRenderer : public Component<SpriteRenderer> {
 public:
  glm::vec4 color{1.f};
  std::string sprite;        // named picture ("aim", "glow", ...)
  glm::vec2 size{1.f, 1.f};  // world units, before the object's scale
  int mark = 0;              // an engraved mark shown in its middle (marks.h), 0 for none
};

}  // namespace gs
