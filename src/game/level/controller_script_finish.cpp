// The end of a level. Game over is here; the chest phase, its opening, the
// finish and the chest's and key's sounds come with the end-of-level work and
// change nothing for now.
#include "game/runner/play_stats.h"
#include "game/level/controller_script.h"
#include "game/tween/lerp_functions.h"
#include "game/ui/menu_ui_script.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite_renderer.h"

namespace gs {

void ControllerScript::ShowGameOverUI() {
  world().System<PlayStats>().gameOver = true;
  isGame = false;
  for (const ObjectRef* pointer : {&pointerObject, &defaultPointer})
    if (*pointer)
      if (auto* sprite = (*pointer)->GetComponent<SpriteRenderer>())
        StartCoroutine(LerpFunctions::alphaToZeroSprite(sprite, 0.5f));
  if (MenuUIScript::Instance) MenuUIScript::Instance->cps = ControlPanelState::Pause;
  StopColumnAndBackground();
  EmptyThrownList();
  if (MenuUIScript::Instance) MenuUIScript::Instance->ShowGameOverUI();
}

void ControllerScript::FinishChest() {}
void ControllerScript::ReadyToOpenChest(glm::vec3 /*chestPos*/) {}
void ControllerScript::EnableSkipAnimation() {}
void ControllerScript::TryToSkipFinish() {}
void ControllerScript::ShowFinishUI() {}
void ControllerScript::PlayKeySound() {}
void ControllerScript::PlayChestSound() {}

}  // namespace gs
