// MenuUIScript: the back key and the player's absence. One answer for every
// device: the window's Escape, a phone's back gesture or button, a page
// hidden, a window left, a picture lost. They act on the screens the game
// is in, never on which buttons happen to stand where: a pause button still
// sliding in after PLAY must not keep a player who left from coming back to
// live play.
//
// Back goes one screen back, in the order a player expects from any phone
// game: play pauses; the pause menu, the settings and the levels screen close
// as their own buttons would; an end screen goes on as its button does; the
// menu has nothing behind it, so back there is the player's to leave with.
#include "game/level/controller_script.h"
#include "game/ui/menu_ui_script.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"

namespace gs {

void MenuUIScript::AnswerBackAndAbsence() {
  InputSystem& input = world().System<InputSystem>();
  // Through Instance: the handlers outlive this scene's interface, and the
  // next scene's takes over from its creation.
  input.SetBackHandler([] { return Instance && Instance->Back(); });
  input.SetAwayHandler([] {
    if (Instance) Instance->PauseForAbsence();
  });
}

bool MenuUIScript::Back() {
  if (leaving_) return true;  // on the way to the next scene: nothing left to close
  auto act = [this](void (MenuUIScript::*handler)()) {
    PlayButtonSound();
    (this->*handler)();
    return true;
  };
  if (inSettings) return act(&MenuUIScript::CloseSettingsClick);
  if (inLevels) return act(&MenuUIScript::CloseLevelsClick);
  if (!gameStarted_) return false;
  if (finishPanel && finishPanel->ActiveSelf()) return act(&MenuUIScript::ContinueButton);
  if (gameOverPanel && gameOverPanel->ActiveSelf()) return act(&MenuUIScript::GameOverButton);
  ControllerScript* controller = ControllerScript::Instance;
  if (controller && controller->IsPaused()) {
    PlayButtonSound();
    controller->UnpauseMode();
    return true;
  }
  if (pauseAtStart_) {
    pauseAtStart_ = false;  // back again before the level began: it begins running after all
    return true;
  }
  if (controller && controller->isGame && !controller->InChestPhase()) PlayButtonSound();
  PauseForAbsence();
  return true;  // the chest phase and its end keep the player in the level
}

// The chest phase has no pause (its button has gone): the level is won, and
// the camera is on its way to the chest.
void MenuUIScript::PauseForAbsence() {
  ControllerScript* controller = ControllerScript::Instance;
  if (!gameStarted_ || leaving_ || !controller) return;
  if (!controller->HasStarted()) {
    pauseAtStart_ = true;  // play was pressed and the level starts in a moment
    return;
  }
  if (!controller->InChestPhase()) controller->PauseMode();  // acts only on a level that runs
}

}  // namespace gs
