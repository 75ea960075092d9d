/*
 * Finds the colour and mark a mesh is drawn with by scanning its property block, then falling back
 * to defaults.
 */
#include "platform/render/mesh_renderer.h"

namespace gs {

glm::vec4 MeshRenderer::EffectiveColor() const {
  for (const auto& [key, color] : block_.Colors())
    if (key == kColor) return color;
  return sharedMaterial ? sharedMaterial->color : glm::vec4(1.f);
}

int MeshRenderer::Mark() const {
  // Adding a half before the cast rounds, so 2.9999 reads as 3.
  for (const auto& [key, number] : block_.Floats())
    if (key == kMark) return static_cast<int>(number + 0.5f);
  return 0;
}

}  // namespace gs
