#include "platform/render/mesh_renderer.h"

namespace gs {

glm::vec4 MeshRenderer::EffectiveColor() const {
  for (const auto& [key, color] : block_.Colors())
    if (key == kColor) return color;
  return sharedMaterial ? sharedMaterial->color : glm::vec4(1.f);
}

}  // namespace gs
