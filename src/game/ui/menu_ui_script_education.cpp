// MenuUIScript: entering the tutorial. The lessons' presses and releases are
// handled with the rest of the touch control.
#include "game/ui/menu_ui_script.h"
#include "platform/core/game_object.h"

namespace gs {

void MenuUIScript::StartEducationMode() {
  isMovementEnabled = false;
  educationStep = 0;
  gameStarted_ = true;  // the tutorial starts the level itself
  if (playButton) playButton->SetActive(false);
  HideMenuUI();
  ShowGameUI();
  Invoke("ControllerStartGame", 0.25f);
  if (Instance) Instance->cps = ControlPanelState::Education;
}

void MenuUIScript::HideUIForEducation() {
  HideMenuUI();
  ShowGameUI();
}

}  // namespace gs
