// MenuUIScript: the settings screen and its switches (sound, vibration and
// the jewels' colour marks), the progress bar and the coin label.
//
// The progress bar's target is the share of the level's jewels removed so far
// times the full width. Thrown jewels that join the chain can make it longer
// than the level began with, and the target then falls below zero; the fill
// keeps that width, and the widget layout draws a negative width as an empty
// bar (see UiSystem::WidgetRect).
//
// The settings screen opens only from the menu, and its switches act only
// while it is open: they stay under the finger while the screen slides away.
#include <cmath>
#include <string>

#include "game/progress/pref_keys.h"
#include "game/tween/lerp_functions.h"
#include "game/ui/menu_ui_script.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"

namespace gs {

namespace {

constexpr float kHidden = 2000.f;

void SetInteractable(const ObjectRef& widget, bool on) {
  if (!widget) return;
  if (auto* button = widget->GetComponent<Button>()) button->interactable = on;
}

void SetImageColor(GameObject* obj, glm::vec4 c) {
  if (!obj) return;
  if (auto* image = obj->GetComponent<Image>()) image->color = c;
}

}  // namespace

// The menu's buttons take no presses while a panel of the menu is open.
void MenuUIScript::SetMenuInteractable(bool on) {
  SetInteractable(playButton, on);
  SetInteractable(settingButton, on);
  SetInteractable(levelsButton, on);
}

void MenuUIScript::SettingButtonClick() {
  if (inSettings || inLevels || gameStarted_ || leaving_) return;
  inSettings = true;
  SetMenuInteractable(false);
  settingPanel->SetLocalPosition(settingPanelPos + glm::vec3(0.f, kHidden, 0.f));
  settingPanel->SetActive(true);
  UpdateSettingsScreen();
  Slide(settingPanel, settingPanelPos, 0.5f);
  Slide(levelText, levelTextPos + glm::vec3(0.f, kHidden, 0.f), 0.5f);
  Slide(playButton, playButtonPos - glm::vec3(0.f, kHidden, 0.f), 0.5f);
  Slide(levelsButton, levelsButtonPos - glm::vec3(0.f, kHidden, 0.f), 0.5f);
}

void MenuUIScript::CloseSettingsClick() {
  if (!inSettings) return;
  inSettings = false;
  SetMenuInteractable(true);
  Slide(settingPanel, settingPanelPos + glm::vec3(0.f, kHidden, 0.f), 0.5f);
  Slide(levelText, levelTextPos, 0.5f);
  Slide(playButton, playButtonPos, 0.5f);
  Slide(levelsButton, levelsButtonPos, 0.5f);
}

void MenuUIScript::ChangeSoundClick() { Toggle(pref_keys::kMusic); }
void MenuUIScript::ChangeVibrateClick() { Toggle(pref_keys::kVibrate); }
void MenuUIScript::ChangeColorMarksClick() { Toggle(pref_keys::kColorMarks); }

void MenuUIScript::Toggle(std::string_view key) {
  if (!inSettings) return;
  Prefs& prefs = world().System<Prefs>();
  prefs.SetInt(key, prefs.GetInt(key) == 1 ? 0 : 1);
  world().System<AudioMixer>().SetSoundWanted(MusicOn(prefs));
  UpdateSettingsScreen();
}

void MenuUIScript::UpdateSettingsScreen() {
  Prefs& prefs = world().System<Prefs>();
  struct Switch {
    std::string_view key;
    const ObjectRef& knob;
    const ObjectRef& label;
  };
  const Switch switches[] = {{pref_keys::kMusic, soundCircle, soundText},
                             {pref_keys::kVibrate, vibrateCircle, vibrateText},
                             {pref_keys::kColorMarks, colorMarksCircle, colorMarksText}};
  for (const Switch& s : switches) {
    const bool on = prefs.GetInt(s.key) == 1;
    if (s.knob) {
      const float x = std::fabs(s.knob->LocalPosition().x);
      Slide(s.knob, glm::vec3(on ? x : -x, 0.f, 0.f), 0.3f);
    }
    if (auto* text = s.label ? s.label->GetComponent<Text>() : nullptr) {
      text->text = on ? "ON" : "OFF";
      text->alignment = on ? TextAnchor::MiddleLeft : TextAnchor::MiddleRight;
    }
  }
}

void MenuUIScript::SetColorOfProgressBar(glm::vec4 c) {
  if (!progressRect) return;
  SetImageColor(progressRect.get(), c);
  SetImageColor(progressRect->GetChild(0), c);
  SetImageColor(progressRect->GetChild(1), c);
}

void MenuUIScript::ChangeProgressBar(int cur, int max, bool start) {
  const float full = world().System<Prefs>().GetFloat(pref_keys::kProgressWidth);
  const float f = static_cast<float>(cur) / static_cast<float>(max);
  float target = 0.f;
  float rate = 0.f;
  if (start) {
    progressCor.Reset();  // forgotten, not stopped
    target = f * full;
    rate = 0.9f;
  } else {
    if (progressCor.Running()) StopCoroutine(progressCor);
    progressCor.Reset();
    target = (1.f - f) * full;
    rate = 0.08f;
  }
  auto* rect = progressRect ? progressRect->GetComponent<RectTransform>() : nullptr;
  progressCor = StartCoroutine(LerpFunctions::smoothChangeSizeDelta(rect, target, rate, 1.f));
}

void MenuUIScript::UpdateKeysScore() {
  SetLabel(moneyText, std::to_string(world().System<Prefs>().GetInt(pref_keys::kMoney)));
}

}  // namespace gs
