#pragma once
// The scene camera: it looks along its object's forward axis (+z), with +x to
// the right of the picture and +y up, as the rest of the engine's transforms.
// The view and projection helpers are here so the renderer and any
// world-to-screen test use one definition.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace gs {

class Camera : public Component<Camera> {
 public:
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  glm::vec4 backgroundColor{0.f, 0.f, 0.f, 1.f};  // the clear colour; the background picture is drawn over it

  glm::mat4 ViewMatrix() const;
  // Depth -1..1 (GL convention); aspect = width / height.
  glm::mat4 ProjectionMatrix(float aspect) const;
  // A world point to screen pixels (origin top left, y down) on a screen of
  // the given size; z is the distance in front of the camera (negative: behind).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;
};

}  // namespace gs
