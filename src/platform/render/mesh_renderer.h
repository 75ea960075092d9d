#pragma once
// Draws a named mesh with a shared material and this renderer's own property
// block over it. Copies of a template share the material but each gets its
// own copy of the block, so SetPropertyBlock on one copy leaves the others as
// they were. The enabled flag (Behaviour::SetEnabled) hides the mesh.
//
// A skinned mesh (one model's colour variants) is the same component with
// `skinned` set: there are no bones here, the flag only tells the renderer
// which mesh set to look the name up in.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/render/material.h"
#include "platform/render/material_property_block.h"

namespace gs {

class MeshRenderer : public Component<MeshRenderer> {
 public:
  static constexpr std::string_view kColor = "_Color";
  static constexpr std::string_view kMark = "_Mark";  // the engraved mark it carries (marks.h), 0 for none

  std::string mesh;  // a name in the world's MeshLibrary: "sphere", "cube", ... or one the scene registered
  MaterialRef sharedMaterial;
  bool skinned = false;

  // Copies this renderer's block into `out` (an empty block when none is set).
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  // Replaces this renderer's block with a copy of `block`.
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  bool HasPropertyBlock() const { return !block_.IsEmpty(); }
  const MaterialPropertyBlock& PropertyBlock() const { return block_; }

  // The colour the renderer draws: the block's "_Color" if set, otherwise the
  // material's colour (white without a material).
  glm::vec4 EffectiveColor() const;
  // The mark the block carries under "_Mark" (marks::Mark), 0 when none.
  int Mark() const;

 private:
  MaterialPropertyBlock block_;
};

}  // namespace gs
