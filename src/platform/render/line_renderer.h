#pragma once
// A straight line between two points, drawn as a flat band of the given width
// facing the camera. Points are in world space, or in the object's local space
// when useWorldSpace is false. The enabled flag hides it.
#include <array>
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/render/material.h"

namespace gs {

class LineRenderer : public Component<LineRenderer> {
 public:
  static constexpr int kPositionCount = 2;

  std::array<glm::vec3, kPositionCount> positions{glm::vec3(0.f), glm::vec3(0.f)};
  float width = 0.05f;  // world units
  glm::vec4 color{1.f};
  bool useWorldSpace = true;
  MaterialRef material;  // optional; its shader kind decides blending

  // Index 0 or 1; any other index is ignored (a line has two points).
  void SetPosition(int index, const glm::vec3& p) {
    if (index >= 0 && index < kPositionCount) positions[static_cast<size_t>(index)] = p;
  }
  glm::vec3 GetPosition(int index) const {
    return index >= 0 && index < kPositionCount ? positions[static_cast<size_t>(index)] : glm::vec3(0.f);
  }
  // The point in world space, whatever useWorldSpace says.
  glm::vec3 WorldPosition(int index) const;
};

}  // namespace gs
