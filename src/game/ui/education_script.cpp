#include "game/ui/education_script.h"

#include "game/ui/menu_ui_script.h"
#include "game/ui/pref_keys.h"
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
}

void EducationScript::Disable() {
  if (fingers.size() > 1 && fingers[1]) fingers[1]->SetActive(false);
  gameObject().SetActive(false);
}

}  // namespace gs
