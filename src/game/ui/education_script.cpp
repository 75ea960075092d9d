/*
 * Shows the tutorial's finger hints. Start switches the object off if the stored flag is 1;
 * otherwise it puts the menu interface into education mode and shows the first finger.
 * SecondLesson swaps the fingers and starts the looping drag gesture.
 */
#include "game/ui/education_script.h"

#include "game/progress/pref_keys.h"
#include "game/tween/lerp_functions.h"
#include "game/ui/menu_ui_script.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/store/prefs.h"

namespace gs {

EducationScript* EducationScript::Instance = nullptr;

void EducationScript::Awake() {
  if (Instance == nullptr) {
    Instance = this;
  } else {
    DebugLog("Warning: multiple " + DisplayText() + " in scene!");
  }
}

void EducationScript::OnDestroy() {
  // A duplicate never became Instance, so destroying it leaves the registered one in place.
  if (Instance == this) Instance = nullptr;
}

void EducationScript::Start() {
  if (world().System<Prefs>().GetInt(pref_keys::kEducation) == 1) {
    gameObject().SetActive(false);
    return;
  }
  if (MenuUIScript::Instance) MenuUIScript::Instance->StartEducationMode();
  FirstLesson();
}

void EducationScript::FirstLesson() {
  if (!fingers.empty() && fingers[0]) fingers[0]->SetActive(true);
}

void EducationScript::SecondLesson() {
  if (!fingers.empty() && fingers[0]) fingers[0]->SetActive(false);
  if (fingers.size() > 1 && fingers[1]) fingers[1]->SetActive(true);
  if (dragHand) StartCoroutine(ShowDrag());
}

// Ends with the tutorial: Disable switches this component's object off.
Task EducationScript::ShowDrag() {
  // Read once, before the first stroke, so every stroke is measured from the same point and the
  // loop cannot drift.
  const glm::vec3 home = dragHand->LocalPosition();
  const glm::vec3 reach(dragReach, 0.f, 0.f);
  while (dragHand) {
    co_await LerpFunctions::Move_Routine(dragHand, home + reach, dragStroke);
    // This stroke covers two reaches, so it gets double time: with a reach of 50 and a stroke of
    // 0.5, it goes from +50 to -50 in 1 second.
    co_await LerpFunctions::Move_Routine(dragHand, home - reach, 2.f * dragStroke);
    co_await LerpFunctions::Move_Routine(dragHand, home, dragStroke);
    co_await WaitSeconds{dragRest};
  }
}

void EducationScript::Disable() {
  if (fingers.size() > 1 && fingers[1]) fingers[1]->SetActive(false);
  gameObject().SetActive(false);
}

}  // namespace gs
