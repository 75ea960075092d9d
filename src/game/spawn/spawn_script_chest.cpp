// The chest: placed at the top of the column when the chain empties, it opens
// with three knocks (each swings its door a little further) for a coin, then
// shows its key; it hides, ending the level, when the camera reaches it or a
// throw that passed it reaches the destroyer volume above the column.
//
// The tweens run as frame tasks on the builder, which lives as long as the
// scene, so the chest can be destroyed under them safely.
#include <cmath>

#include "game/level/controller_script.h"
#include "game/progress/pref_keys.h"
#include "game/rules/angles.h"
#include "game/spawn/spawn_script.h"
#include "game/tween/lerp_functions.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/services/haptics.h"
#include "platform/store/prefs.h"

namespace gs {

namespace {

// The door's angle after each knock, degrees about its hinge.
constexpr float kDoorAngles[SpawnScript::kChestKnocks] = {12.f, 30.f, 60.f};
// Seconds from the chest's placing until a throw that flies past it hides it,
// and from the last knock until the key shows.
constexpr float kChestDestroyerDelay = 1.f;
constexpr float kKeyShowDelay = 1.f;

}  // namespace

void SpawnScript::SpawnChest() {
  if (!chestPrefab) return;
  GameObject* c = world().Instantiate(*chestPrefab, parentTransform.get());
  chest = c;
  GameObject* coinsObj = c->GetChild(3);
  coins = coinsObj ? coinsObj->GetComponent<ParticleSystem>() : nullptr;
  chestDoor = c->GetChild(1);
  chestAnimator = c->GetComponent<Animator>();
  if (chestAnimator) chestAnimator->Play("ChestAnimation");
  // Beside slot 1, a little farther out than the jewel line, 3 below the
  // column's top.
  const float theta = SlotAngle(1);
  c->SetLocalEulerAngles(glm::vec3(0.f, (180.f - theta) + 180.f, 270.f));
  const float rad = theta * kDegToRad;
  c->SetLocalPosition(glm::vec3(columnRadius * 0.5f * std::cos(rad) * 1.4f, realColumnHeight - 3.f,
                                columnRadius * 0.5f * std::sin(rad) * 1.4f));
  chestDestroyer = false;
  Invoke("SetChestDestroyer", kChestDestroyerDelay);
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
  if (openChestCounter < 1 || openChestCounter > kChestKnocks) return;
  if (chestDoor)
    StartCoroutine(LerpFunctions::rotateLocalEulerByTime(
        chestDoor, glm::vec3(0.f, 0.f, kDoorAngles[openChestCounter - 1]), 0.4f, 0.05f));
  if (chestAnimator) {
    if (openChestCounter == 1) {
      chestAnimator->Play("ChestScaleAnimation");
    } else {
      chestAnimator->Play("ChestScaleAnimation", 0.f);
    }
  }
  if (openChestCounter < kChestKnocks) {
    if (VibrateOn(w.System<Prefs>())) w.System<Haptics>().LightImpact();
    return;
  }
  if (controller && chest) controller->ReadyToOpenChest(chest->Position());
  Invoke("ShowKey", kKeyShowDelay);
  if (VibrateOn(w.System<Prefs>())) w.System<Haptics>().MediumImpact();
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

}  // namespace gs
