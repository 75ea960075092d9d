// Rings and the flying key. Rings drop when a run or a stretch above them is
// removed; the flying key may appear beside the chain after a throw joins it,
// and a throw that passes through it collects it.
//
// The tweens run as frame tasks on the builder, which lives as long as the
// scene, so a ring or the key can be destroyed under them safely.
#include "game/level/controller_script.h"
#include "game/level/physics_calls.h"
#include "game/rules/chain_rules.h"
#include "game/spawn/spawn_script.h"
#include "game/tween/lerp_functions.h"
#include "game/ui/menu_ui_script.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gs {

void SpawnScript::CheckRings(float ballY) {
  for (const ObjectRef& ref : rings) {
    GameObject* ring = ref.get();
    if (!ring || !ring->ActiveInHierarchy() || !chain_rules::RingDrops(ring->LocalPosition().y, ballY)) continue;
    SetColliderEnabled(*ring, false);
    const glm::vec3 p = ring->LocalPosition();
    StartCoroutine(LerpFunctions::Move_Routine(ring, glm::vec3(p.x, p.y - 10.f, p.z), 1.f));
    StartCoroutine(LerpFunctions::scaleByTime(ring, glm::vec3(4.f), 1.f, 0.01f));
    StartCoroutine(LerpFunctions::Deactivate(ring, 1.1f));
  }
}

void SpawnScript::FlyingKeyTest() {
  countOfThrowing += 1;
  ControllerScript* controller = control ? control : ControllerScript::Instance;
  if (countOfThrowing < 5 || isKeySpawned || !controller || !flyingKeyPrefab) return;
  const auto& chain = controller->ballsList;
  if (chain.size() < 21) return;
  if (world().GameRandom().Range(0, 100) > 9) return;
  isKeySpawned = true;
  GameObject* k = world().Instantiate(*flyingKeyPrefab, parentTransform.get());
  key = k;
  const GameObject* beside = chain[chain.size() - 14].ball.get();
  const glm::vec3 p = beside ? beside->LocalPosition() : SlotPosition(static_cast<int>(chain.size()) - 14);
  k->SetLocalPosition(glm::vec3(p.x * 1.3f, p.y - 1.2f, p.z * 1.3f));
  k->SetLocalScale(glm::vec3(0.7f));
  k->SetLocalEulerAngles(glm::vec3(0.f, 105.f, 58.f));
}

void SpawnScript::GetKey() {
  if (ControllerScript::Instance) ControllerScript::Instance->PlayKeySound();
  GameObject* k = key.get();
  if (!k) return;
  SetColliderEnabled(*k, false);
  StartCoroutine(LerpFunctions::scaleByTime(k, glm::vec3(0.f), 1.f, 0.01f));
  StartCoroutine(LerpFunctions::rotateLocalEulerByTime(k, glm::vec3(720.f, 105.f, 58.f), 1.f, 0.05f));
  const glm::vec3 p = k->LocalPosition();
  StartCoroutine(LerpFunctions::Move_Routine(k, glm::vec3(p.x * 2.f, p.y, p.z * 2.f), 1.f));
  Invoke("UpdateKeyScore", 1.1f);
}

void SpawnScript::UpdateKeyScore() {
  if (MenuUIScript::Instance) MenuUIScript::Instance->UpdateKeysScore();
  if (GameObject* k = key.get()) world().Destroy(k);
}

}  // namespace gs
