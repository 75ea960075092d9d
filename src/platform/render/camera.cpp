#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"

namespace gs {

// The engine's transforms are left-handed (+z forward, +x right, +y up), so
// the view and projection are the left-handed ones.
glm::mat4 Camera::ViewMatrix() const {
  const GameObject& obj = gameObject();
  const glm::vec3 eye = obj.Position();
  return glm::lookAtLH(eye, eye + obj.Forward(), obj.Up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const {
  const float aspect = screenSize.y > 0.f ? screenSize.x / screenSize.y : 1.f;
  const glm::vec4 clip = ProjectionMatrix(aspect) * ViewMatrix() * glm::vec4(world, 1.f);
  const float depth = glm::dot(world - gameObject().Position(), gameObject().Forward());
  if (clip.w == 0.f) return glm::vec3(screenSize * 0.5f, depth);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return glm::vec3((ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y, depth);
}

}  // namespace gs
