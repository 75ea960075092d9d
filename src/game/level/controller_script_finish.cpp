// The end of a level: the chest phase when the chain empties, the opening of
// the chest, the skip and the finish, game over, and the chest's and key's
// sounds.
//
// The finish runs once per level. It is reached by the delayed call 3 s after
// the chest opens, by a tap that skips the wait, and by the chest hiding; a
// second call (the delayed one after a skip, or the chest hiding after the
// finish) changes nothing and sends no second completion event. The chest
// phase likewise starts once: a chain emptied again (or a removal reported on
// an empty chain) places no second chest.
//
// The chest phase starts whenever the chain empties before the level is won
// or lost, whether or not the game is paused: a ball already in flight when
// the player paused may take the last entry. A lost level stays lost: balls
// still in flight, and a laser pickup they strike, place no chest, knock on
// none and bring no finish, and the beam goes off at game over.
#include <string>

#include "game/camera/camera_script.h"
#include "game/level/controller_script.h"
#include "game/level/play_stats.h"
#include "game/progress/level_choice.h"
#include "game/progress/pref_keys.h"
#include "game/progress/stored_money.h"
#include "game/spawn/spawn_script.h"
#include "game/tween/lerp_functions.h"
#include "game/ui/menu_ui_script.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/analytics.h"
#include "platform/store/prefs.h"

namespace gs {

void ControllerScript::FinishChest() {
  if (chestPhase_ || gameOver_) return;
  chestPhase_ = true;
  speed = speed * 4.f;
  if (rotationColumnAnimator) rotationColumnAnimator->speed *= 1.5f;
  if (spawn) spawn->SpawnChest();
  if (MenuUIScript::Instance) MenuUIScript::Instance->HidePauseButton();
}

void ControllerScript::ReadyToOpenChest(glm::vec3 chestPos) {
  if (gameOver_) return;
  isGame = false;
  paused_ = false;
  for (const ObjectRef* pointer : {&defaultPointer, &pointerObject})
    if (*pointer)
      if (auto* sprite = (*pointer)->GetComponent<SpriteRenderer>()) sprite->color = glm::vec4(1.f, 1.f, 1.f, 0.f);
  if (MenuUIScript::Instance) MenuUIScript::Instance->cps = ControlPanelState::Pause;
  StopColumnAndBackground();
  EmptyThrownList();
  if (CameraScript::Instance) CameraScript::Instance->GoToChest(chestPos);
  if (MenuUIScript::Instance) MenuUIScript::Instance->cps = ControlPanelState::Pause;
  Prefs& prefs = world().System<Prefs>();
  AddMoney(prefs);
  Invoke("EnableSkipAnimation", 0.5f);
  Invoke("ShowFinishUI", 3.f);
}

void ControllerScript::EnableSkipAnimation() { isFinishSkippable = true; }

void ControllerScript::TryToSkipFinish() {
  if (isFinishSkippable) ShowFinishUI();
}

void ControllerScript::ShowFinishUI() {
  if (finishShown_ || gameOver_) return;
  finishShown_ = true;
  isGame = false;
  paused_ = false;
  StopColumnAndBackground();
  EmptyThrownList();
  const int level = PlayedLevel(world());
  world().System<Analytics>().ProgressionEvent(ProgressionStatus::Complete, std::to_string(level));
  world().System<PlayStats>().finished = true;
  if (MenuUIScript::Instance) MenuUIScript::Instance->ShowFinishUI();
}

void ControllerScript::ShowGameOverUI() {
  world().System<PlayStats>().gameOver = true;
  gameOver_ = true;
  isGame = false;
  paused_ = false;
  StopBeam();
  for (const ObjectRef* pointer : {&pointerObject, &defaultPointer})
    if (*pointer)
      if (auto* sprite = (*pointer)->GetComponent<SpriteRenderer>())
        StartCoroutine(LerpFunctions::alphaToZeroSprite(sprite, 0.5f));
  if (MenuUIScript::Instance) MenuUIScript::Instance->cps = ControlPanelState::Pause;
  StopColumnAndBackground();
  EmptyThrownList();
  if (MenuUIScript::Instance) MenuUIScript::Instance->ShowGameOverUI();
}

void ControllerScript::PlayKeySound() {
  if (!MusicOn(world().System<Prefs>()) || !audio || !key) return;
  audio->PlayOneShot(key, 0.3f);
}

void ControllerScript::PlayChestSound() { PlayRandom(stackSound, 0.3f); }

}  // namespace gs
