#include "game/ui/menu_ui_script.h"

#include <string>

#include "game/camera/camera_script.h"
#include "game/level/controller_script.h"
#include "game/progress/first_run_keys.h"
#include "game/progress/level_choice.h"
#include "game/progress/level_coins.h"
#include "game/progress/pref_keys.h"
#include "game/progress/stored_level.h"
#include "game/rules/camera_rules.h"
#include "game/tween/lerp_functions.h"
#include "game/ui/education_script.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/services/screen_wake.h"
#include "platform/services/sharing.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace gs {

MenuUIScript* MenuUIScript::Instance = nullptr;

namespace {

constexpr float kHidden = 2000.f;

glm::vec3 Above(glm::vec3 home) { return home + glm::vec3(0.f, kHidden, 0.f); }
glm::vec3 Below(glm::vec3 home) { return home - glm::vec3(0.f, kHidden, 0.f); }

void SetActive(const ObjectRef& widget, bool on) {
  if (widget) widget->SetActive(on);
}

}  // namespace

std::span<const InvokeEntry> MenuUIScript::InvokeTable() const {
  static const InvokeEntry table[] = {
      Invokable<&MenuUIScript::ControllerStartGame>("ControllerStartGame"),
      Invokable<&MenuUIScript::LoadNextScene>("LoadNextScene"),
      Invokable<&MenuUIScript::DisableDelay>("DisableDelay"),
  };
  return table;
}

// ---------------------------------------------------------------------------
// Steps

void MenuUIScript::Awake() {
  if (Instance == nullptr) {
    Instance = this;
  } else {
    DebugLog("Warning: multiple " + DisplayText() + " in scene!");
  }
  const auto* rect = progressRect ? progressRect->GetComponent<RectTransform>() : nullptr;
  CreateFirstRunKeys(world().System<Prefs>(), rect ? rect->sizeDelta.x : 0.f);
  world().SetTargetFrameRate(60);
  AnswerBackAndAbsence();
  world().System<AudioMixer>().SetSoundWanted(MusicOn(world().System<Prefs>()));
}

void MenuUIScript::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void MenuUIScript::Start() {
  settingButtonPos = settingButton->LocalPosition();
  pauseButtonPos = pauseButton->LocalPosition();
  pauseMenuPos = pauseMenu->LocalPosition();
  playButtonPos = playButton->LocalPosition();
  finishButtonPos = finishButton->LocalPosition();
  finishTextPos = finishText->LocalPosition();
  gameOverButtonPos = gameOverButton->LocalPosition();
  settingPanelPos = settingPanel->LocalPosition();
  levelTextPos = levelText->LocalPosition();
  progressBarPos = progressBar->LocalPosition();
  moneyPanelPos = moneyPanel->LocalPosition();
  if (levelsButton) levelsButtonPos = levelsButton->LocalPosition();
  if (levelsPanel) levelsPanelPos = levelsPanel->LocalPosition();

  settingButton->SetLocalPosition(Above(settingButtonPos));
  pauseButton->SetLocalPosition(Above(pauseButtonPos));
  pauseMenu->SetLocalPosition(Above(pauseMenuPos));
  playButton->SetLocalPosition(Below(playButtonPos));
  finishButton->SetLocalPosition(Below(finishButtonPos));
  finishText->SetLocalPosition(Above(finishTextPos));
  gameOverButton->SetLocalPosition(Below(gameOverButtonPos));
  settingPanel->SetLocalPosition(Above(settingPanelPos));
  levelText->SetLocalPosition(Above(levelTextPos));
  progressBar->SetLocalPosition(Above(progressBarPos));
  moneyPanel->SetLocalPosition(Above(moneyPanelPos));
  if (levelsButton) levelsButton->SetLocalPosition(Below(levelsButtonPos));
  if (levelsPanel) levelsPanel->SetLocalPosition(Above(levelsPanelPos));

  Prefs& prefs = world().System<Prefs>();
  SetLabel(levelText, "Level " + std::to_string(PlayedLevel(world())));
  moneyAtStart_ = prefs.GetInt(pref_keys::kMoney);
  SetLabel(moneyText, std::to_string(moneyAtStart_));
  if (auto* rect = progressRect ? progressRect->GetComponent<RectTransform>() : nullptr)
    rect->sizeDelta.x = prefs.GetFloat(pref_keys::kProgressWidth);

  SetActive(finishPanel, false);
  SetActive(gameOverPanel, false);
  SetActive(levelsPanel, false);  // on while it shows (menu_ui_script_levels.cpp)
  SetActive(settingButton, true);
  SetActive(playButton, true);
  SetActive(playPanel, false);
  const bool sharing = world().System<Sharing>().Available();
  SetActive(finishShareButton, sharing);
  SetActive(gameOverShareButton, sharing);

  isMovementEnabled = true;
  maxWidth = camera_rules::QuarterWidth(world().System<UiSystem>().ScreenWidth());
  if (IsReplay(world())) {
    // An earlier level chosen on the levels screen plays at once: its scene
    // has no menu of its own.
    Slide(moneyPanel, moneyPanelPos, 1.f);
    StartGame();
  } else {
    ShowMenuUI();
  }
  cps = ControlPanelState::Ball;
}

void MenuUIScript::Update() {
  // The screen stays on while a level is played, and only then.
  world().System<ScreenWake>().KeepOn(ControllerScript::Instance && ControllerScript::Instance->isGame);
  FollowDrag();
}

// ---------------------------------------------------------------------------
// Screens

void MenuUIScript::Slide(const ObjectRef& widget, glm::vec3 target, float seconds) {
  StartCoroutine(LerpFunctions::Move_Routine(widget, target, seconds));
}

void MenuUIScript::SetLabel(const ObjectRef& widget, const std::string& text) {
  if (!widget) return;
  if (auto* label = widget->GetComponent<Text>()) label->text = text;
  if (widget->ChildCount() > 0)
    if (auto* shadow = widget->GetChild(0)->GetComponent<Text>()) shadow->text = text;
}

void MenuUIScript::ShowMenuUI() {
  Slide(settingButton, settingButtonPos, 1.f);
  Slide(playButton, playButtonPos, 1.f);
  Slide(levelsButton, levelsButtonPos, 1.f);
  Slide(levelText, levelTextPos, 1.f);
  Slide(moneyPanel, moneyPanelPos, 1.f);
}

void MenuUIScript::HideMenuUI() {
  Slide(settingButton, Above(settingButtonPos), 1.f);
  Slide(playButton, Below(playButtonPos), 1.f);
  Slide(levelsButton, Below(levelsButtonPos), 1.f);
}

void MenuUIScript::ShowGameUI() {
  delayBwShots = false;
  if (!pauseButtonTaken_) Slide(pauseButton, pauseButtonPos, 1.f);
  Slide(progressBar, progressBarPos, 1.f);
  StepLevelTextAside();
  SetActive(playPanel, true);
}

// The label and its shadow shrink together: the rectangle by the object's
// scale, the letters by their font size (text is drawn at its font size,
// whatever the scale).
void MenuUIScript::StepLevelTextAside() {
  if (levelTextAside_ || !levelText) return;
  levelTextAside_ = true;
  constexpr float kSeconds = 1.f;
  Slide(levelText, levelTextPlayPos, kSeconds);
  StartCoroutine(LerpFunctions::scaleByTime(levelText, glm::vec3(levelTextPlayScale), kSeconds, 1e-3f));
  GameObject* shadow = levelText->ChildCount() > 0 ? levelText->GetChild(0) : nullptr;
  for (GameObject* label : {levelText.get(), shadow})
    if (Text* text = label ? label->GetComponent<Text>() : nullptr)
      StartCoroutine(LerpFunctions::fontSizeByTime(text, text->fontSize * levelTextPlayScale, kSeconds));
}

void MenuUIScript::HideGameUI() {
  Slide(progressBar, Above(progressBarPos), 1.f);
  SetActive(playPanel, false);
}

// The chest phase takes the pause button away for the rest of the level. It
// takes no press on its way out (it is on screen for a fraction of its
// slide), and a pause that comes some other way (Escape, a lost focus) does
// not bring it back on resume.
void MenuUIScript::HidePauseButton() {
  pauseButtonTaken_ = true;
  if (auto* button = pauseButton ? pauseButton->GetComponent<Button>() : nullptr) button->interactable = false;
  Slide(pauseButton, Above(pauseButtonPos), 1.f);
}

void MenuUIScript::ShowPause() {
  HideGameUI();
  SetActive(pauseMenu, true);
  Slide(pauseMenu, pauseMenuPos, 0.6f);
}

void MenuUIScript::HidePause() {
  ShowGameUI();
  Slide(pauseMenu, Above(pauseMenuPos), 0.3f);
}

void MenuUIScript::ShowFinishUI() {
  SetActive(finishPanel, true);
  HideGameUI();
  HideMenuUI();
  Prefs& prefs = world().System<Prefs>();
  const int money = prefs.GetInt(pref_keys::kMoney);
  SetLabel(moneyText, std::to_string(money));
  const int level = PlayedLevel(world());
  SetLabel(finishText, "LEVEL " + std::to_string(level) + " COMPLETE");
  level_coins::Record(prefs, level, money - moneyAtStart_);
  Slide(pauseMenu, Above(pauseMenuPos), 0.3f);
  Slide(finishText, finishTextPos, 0.8f);
  Slide(finishButton, finishButtonPos, 0.8f);
  Slide(levelText, Above(LevelTextHome()), 0.3f);
}

void MenuUIScript::ShowGameOverUI() {
  SetActive(gameOverPanel, true);
  HideGameUI();
  HideMenuUI();
  Slide(pauseMenu, Above(pauseMenuPos), 0.3f);
  Slide(gameOverButton, gameOverButtonPos, 0.8f);
  Slide(levelText, Above(LevelTextHome()), 0.3f);
}

void MenuUIScript::PlayButtonSound() {
  if (!MusicOn(world().System<Prefs>())) return;
  if (auto* source = gameObject().GetComponent<AudioSource>()) source->PlayOneShot(buttonSound, kButtonVolume);
}

// ---------------------------------------------------------------------------
// Level flow

// Play starts the game once per scene: the play button is still under the
// finger while it slides away, and a second press would start the level
// again. The ways out of a scene likewise act once: a second press of
// continue would skip a level.
void MenuUIScript::StartGame() {
  if (gameStarted_) return;
  gameStarted_ = true;
  HideMenuUI();
  ShowGameUI();
  Invoke("ControllerStartGame", 0.25f);
}

void MenuUIScript::ControllerStartGame() {
  if (!ControllerScript::Instance) return;
  ControllerScript::Instance->StartLevel();
  if (pauseAtStart_) ControllerScript::Instance->PauseMode();
  pauseAtStart_ = false;
}

void MenuUIScript::ContinueButton() {
  if (leaving_) return;
  leaving_ = true;
  Slide(finishText, Above(finishTextPos), 0.3f);
  Slide(finishButton, Below(finishButtonPos), 0.3f);
  // A replay moves nothing on: the next scene is the menu at the level reached.
  if (!IsReplay(world())) StoreNextLevel(world().System<Prefs>());
  Invoke("LoadNextScene", 0.3f);
}

void MenuUIScript::GameOverButton() {
  if (leaving_) return;
  leaving_ = true;
  Slide(gameOverButton, Below(gameOverButtonPos), 0.3f);
  // TRY AGAIN: a lost replay is played again, as the pause menu's restart does.
  World& w = world();
  if (IsReplay(w)) w.System<LevelChoice>().ReplayNext(PlayedLevel(w));
  Invoke("LoadNextScene", 0.3f);
}

void MenuUIScript::GoToMenu() {
  if (leaving_) return;
  leaving_ = true;
  Slide(pauseMenu, Above(pauseMenuPos), 0.3f);
  Invoke("LoadNextScene", 0.4f);
}

void MenuUIScript::Restart() {
  if (leaving_) return;
  leaving_ = true;
  World& w = world();
  if (IsReplay(w)) w.System<LevelChoice>().ReplayNext(PlayedLevel(w));  // the same level again
  const std::string name(w.ActiveSceneName());
  w.LoadSceneByName(name);  // at once: this component is gone when the call returns
}

void MenuUIScript::LoadNextScene() { world().LoadSceneAsync(0); }

void MenuUIScript::ShareClick() { world().System<Sharing>().Request(); }
}  // namespace gs
