// MenuUIScript: the touch control of the game interface. A press on the play
// surface starts a drag, the drag turns the camera around the column, and the
// release throws the ready jewel; after a throw, and after the laser ends,
// releases throw nothing for kShotDelay. In the tutorial the first lesson is a
// tap and the second a drag; on the pause screen of a finish a press skips it.
#include <cmath>

#include "game/camera/camera_script.h"
#include "game/level/controller_script.h"
#include "game/progress/pref_keys.h"
#include "game/rules/camera_rules.h"
#include "game/ui/education_script.h"
#include "game/ui/menu_ui_script.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/services/haptics.h"
#include "platform/store/prefs.h"
#include "platform/ui/touch_surface.h"
#include "platform/ui/ui_system.h"

namespace gs {

void MenuUIScript::ClickDown() {
  switch (cps) {
    case ControlPanelState::Ball:
    case ControlPanelState::Laser:
      if (!isMovementEnabled) return;
      StartPress();
      return;
    case ControlPanelState::Pause:
      if (ControllerScript::Instance) ControllerScript::Instance->TryToSkipFinish();
      return;
    case ControlPanelState::Education:
      if (educationStep == 1) {
        StartPress();
      } else {
        onClick = true;
      }
      return;
  }
}

// An accepted press starts a drag where the finger is. The current position
// starts there too: a press and release in one frame (a quick click, whose
// events reach the same frame) is a tap, not a drag from wherever the last
// drag ended.
void MenuUIScript::StartPress() {
  onClick = true;
  if (CameraScript::Instance) CameraScript::Instance->SaveStartCameraAngle();
  startPos = world().System<UiSystem>().PointerPosition();
  currentPos = startPos;
  deltaX = 0.f;
}

// The surface holds the press: it still takes touches, and the system has
// not cancelled the touch (a cancelled drag ends without a throw).
bool MenuUIScript::SurfaceHeld() const {
  const TouchSurface* surface = playPanel ? playPanel->GetComponent<TouchSurface>() : nullptr;
  return surface && surface->IsPressable() && world().System<UiSystem>().PressedWidget() == playPanel.get();
}

// A drag lives only on a touch surface that still takes touches: a pause or
// a game over that switches it off under the finger ends the drag there, and
// the release then reaches nothing (the widget system sends no release to a
// surface switched off since its press). While it lives, the camera turns
// with the finger.
void MenuUIScript::FollowDrag() {
  if (onClick && !SurfaceHeld()) onClick = false;
  if (!onClick || !isMovementEnabled) return;
  currentPos = world().System<UiSystem>().PointerPosition();
  deltaX = startPos.x - currentPos.x;
  if (CameraScript::Instance) CameraScript::Instance->MoveCamera(camera_rules::DragQuarters(-deltaX, maxWidth));
}

void MenuUIScript::ClickUp() {
  if (onClick) {
    switch (cps) {
      case ControlPanelState::Ball:
        if (!delayBwShots) {
          Throw();
          if (VibrateOn(world().System<Prefs>())) world().System<Haptics>().LightImpact();
        }
        break;
      case ControlPanelState::Laser:
      case ControlPanelState::Pause:
        break;
      case ControlPanelState::Education:
        if (educationStep == 0) {
          Throw();
          educationStep = 1;
          if (EducationScript::Instance) EducationScript::Instance->SecondLesson();
          isMovementEnabled = true;
          if (VibrateOn(world().System<Prefs>())) world().System<Haptics>().LightImpact();
        } else if (std::fabs(startPos.x - currentPos.x) > camera_rules::kLessonDragPixels) {
          Throw();
          cps = ControlPanelState::Ball;
          world().System<Prefs>().SetInt(pref_keys::kEducation, 1);
          if (EducationScript::Instance) EducationScript::Instance->Disable();
          ShowGameUI();
          if (VibrateOn(world().System<Prefs>())) world().System<Haptics>().LightImpact();
        }
        break;
    }
  }
  onClick = false;
}

void MenuUIScript::Throw() {
  if (ControllerScript::Instance) ControllerScript::Instance->ThrowJewel();
  delayBwShots = true;
  Invoke("DisableDelay", kShotDelay);
}

void MenuUIScript::DisableDelay() { delayBwShots = false; }

void MenuUIScript::EnableLaserMode() { cps = ControlPanelState::Laser; }

void MenuUIScript::DisableLaserMode() {
  delayBwShots = true;
  Invoke("DisableDelay", kShotDelay);
  cps = ControlPanelState::Ball;
}

}  // namespace gs
