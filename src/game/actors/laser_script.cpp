/*
 * Detaches the firing part from the gun once, then switches it on and off; an empty reference is
 * skipped.
 */
#include "game/actors/laser_script.h"

#include "platform/core/game_object.h"

namespace gs {

namespace {
const glm::vec3 kFiringPoint{0.f, -0.76f, 1.92f};
}

void LaserScript::SetupFire() {
  GameObject* part = fire.get();
  if (!part) return;
  part->SetParent(gameObject().Parent(), true);
  // Set after reparenting, because the offset is measured in the new parent's frame.
  part->SetLocalPosition(kFiringPoint);
  part->SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

void LaserScript::EnableFire() {
  if (GameObject* part = fire.get()) part->SetActive(true);
}

void LaserScript::DisableFire() {
  if (GameObject* part = fire.get()) part->SetActive(false);
}

}  // namespace gs
