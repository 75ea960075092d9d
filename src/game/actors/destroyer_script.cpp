/*
 * Contacts that pass the tag filter start a timed shrink and a delayed destroy, then may hide the
 * chest.
 */
#include "game/actors/destroyer_script.h"

#include "game/rules/tags.h"
#include "game/spawn/spawn_script.h"
#include "game/tween/lerp_functions.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gs {

void DestroyerScript::OnTriggerEnter(GameObject& other) {
  if (other.tag != tags::kBall && !tags::IsThrowable(other.tag)) return;
  StartCoroutine(LerpFunctions::scaleByTime(&other, glm::vec3(0.f), 0.5f, 0.01f));
  // Destruction waits 0.6 s so the object outlives its 0.5 s shrink.
  world().Destroy(&other, 0.6f);
  if (SpawnScript::Instance && SpawnScript::Instance->ChestDestroyer()) SpawnScript::Instance->HideChest();
}

}  // namespace gs
