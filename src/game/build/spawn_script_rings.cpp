// Rings, chest and flying key. Rings drop when a run above them is removed;
// the chest is placed at the top when the chain empties and opens with three
// knocks; the flying key may appear beside the chain after a throw joins it,
// and a throw that passes through it collects it.
//
// The tweens run as frame tasks on the builder, which lives as long as the
// scene, so a ring, the chest or the key can be destroyed under them safely.
#include <cmath>

#include "game/build/spawn_script.h"
#include "game/level/controller_script.h"
#include "game/level/physics_calls.h"
#include "game/tween/lerp_functions.h"
#include "game/ui/menu_ui_script.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/services/haptics.h"
#include "platform/store/prefs.h"

namespace gs {

namespace {

constexpr float kDegToRad = 0.0174533f;

bool VibrateOn(World& w) { return w.System<Prefs>().GetInt("Vibrate") == 1; }

}  // namespace

void SpawnScript::CheckRings(float ballY) {
  for (const ObjectRef& ref : rings) {
    GameObject* ring = ref.get();
    if (!ring || !ring->ActiveInHierarchy() || !(ring->LocalPosition().y < ballY)) continue;
    SetColliderEnabled(*ring, false);
    const glm::vec3 p = ring->LocalPosition();
    StartCoroutine(LerpFunctions::Move_Routine(ring, glm::vec3(p.x, p.y - 10.f, p.z), 1.f));
    StartCoroutine(LerpFunctions::scaleByTime(ring, glm::vec3(4.f), 1.f, 0.01f));
    StartCoroutine(LerpFunctions::Deactivate(ring, 1.1f));
  }
}

void SpawnScript::SpawnChest() {
  if (!chestPrefab) return;
  GameObject* c = world().Instantiate(*chestPrefab, parentTransform.get());
  chest = c;
  GameObject* coinsObj = c->GetChild(3);
  coins = coinsObj ? coinsObj->GetComponent<ParticleSystem>() : nullptr;
  chestDoor = c->GetChild(1);
  chestAnimator = c->GetComponent<Animator>();
  if (chestAnimator) chestAnimator->Play("ChestAnimation");
  const float theta = SlotAngle(1);
  c->SetLocalEulerAngles(glm::vec3(0.f, (180.f - theta) + 180.f, 270.f));
  const float rad = theta * kDegToRad;
  c->SetLocalPosition(glm::vec3(columnRadius * 0.5f * std::cos(rad) * 1.4f, realColumnHeight - 3.f,
                                columnRadius * 0.5f * std::sin(rad) * 1.4f));
  chestDestroyer = false;
  Invoke("SetChestDestroyer", 1.f);
}

void SpawnScript::SetChestDestroyer() { chestDestroyer = true; }

float SpawnScript::GetChestY() const { return chest ? chest->Position().y : -1.f; }

void SpawnScript::OpenChest() {
  // A hidden chest stays hidden: a knock that still reaches it while it
  // shrinks away (a beam, a ball in flight) would count up from -1 and could
  // swing its door and open it for a coin after the level has finished.
  if (openChestCounter < 0) return;
  // After game over a knock does nothing at all: a lost level is not won.
  ControllerScript* controller = control ? control : ControllerScript::Instance;
  if (controller && controller->IsLevelLost()) return;
  World& w = world();
  openChestCounter += 1;
  if (ControllerScript::Instance) ControllerScript::Instance->PlayChestSound();
  if (coins) coins->Play();
  const float door[] = {12.f, 30.f, 60.f};
  if (openChestCounter < 1 || openChestCounter > 3) return;
  if (chestDoor)
    StartCoroutine(
        LerpFunctions::rotateLocalEulerByTime(chestDoor, glm::vec3(0.f, 0.f, door[openChestCounter - 1]), 0.4f, 0.05f));
  if (chestAnimator) {
    if (openChestCounter == 1) {
      chestAnimator->Play("ChestScaleAnimation");
    } else {
      chestAnimator->Play("ChestScaleAnimation", 0.f);
    }
  }
  if (openChestCounter < 3) {
    if (VibrateOn(w)) w.System<Haptics>().LightImpact();
    return;
  }
  if (controller && chest) controller->ReadyToOpenChest(chest->Position());
  Invoke("ShowKey", 1.f);
  if (VibrateOn(w)) w.System<Haptics>().MediumImpact();
}

void SpawnScript::ShowKey() {
  if (ControllerScript::Instance) ControllerScript::Instance->PlayKeySound();
  if (!chest) return;
  if (GameObject* inner = chest->GetChild(2))
    if (auto* anim = inner->GetComponent<Animator>()) anim->Play("KeyAnimation");
}

void SpawnScript::HideChest() {
  if (openChestCounter < 0 || !chest) return;
  ControllerScript* controller = control ? control : ControllerScript::Instance;
  if (controller && controller->IsLevelLost()) return;
  if (chestAnimator) chestAnimator->SetEnabled(false);
  StartCoroutine(LerpFunctions::scaleByTime(chest, glm::vec3(0.f), 0.5f, 0.01f));
  openChestCounter = -1;
  if (controller) controller->ShowFinishUI();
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
