/*
 * Steps the figure across the ground and turns only its model.
 */
#include "game/actors/player_script.h"

#include <cmath>

#include "platform/core/game_object.h"

namespace gs {

void PlayerScript::MovePlayer(glm::vec2 sp) {
  GameObject& figure = gameObject();
  figure.SetPosition(figure.Position() + glm::vec3(sp.x * 0.02f, 0.f, sp.y * 0.02f));
  // Radians become negated degrees: sp (0, 1) gives yaw -90.
  if (playerModel) playerModel->SetEulerAngles(glm::vec3(0.f, std::atan2(sp.y, sp.x) / 3.1415927f * -180.f, 0.f));
}

}  // namespace gs
