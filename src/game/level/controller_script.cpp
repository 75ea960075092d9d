// Level state and frame loop: the singleton, the difficulty curve applied to
// the stored level, the start of a level, the per-frame climb of the camera,
// the refresh of the reference height, and pause.
#include "game/level/controller_script.h"

#include <cmath>
#include <string>

#include "game/level/difficulty_curve.h"
#include "game/level/play_stats.h"
#include "game/progress/level_choice.h"
#include "game/progress/pref_keys.h"
#include "game/rules/camera_rules.h"
#include "game/spawn/spawn_script.h"
#include "game/tween/lerp_functions.h"
#include "game/ui/menu_ui_script.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/analytics.h"
#include "platform/store/prefs.h"

namespace gs {

ControllerScript* ControllerScript::Instance = nullptr;

std::span<const InvokeEntry> ControllerScript::InvokeTable() const {
  static const InvokeEntry table[] = {
      Invokable<&ControllerScript::SpawnBonus>("SpawnBonus"),
      Invokable<&ControllerScript::HideImpact>("HideImpact"),
      Invokable<&ControllerScript::DisableLaser>("DisableLaser"),
      Invokable<&ControllerScript::DisablePauseBonus>("DisablePauseBonus"),
      Invokable<&ControllerScript::DisablePointerBonus>("DisablePointerBonus"),
      Invokable<&ControllerScript::EnableSkipAnimation>("EnableSkipAnimation"),
      Invokable<&ControllerScript::ShowFinishUI>("ShowFinishUI"),
      Invokable<&ControllerScript::EnableCameraMovement>("EnableCameraMovement"),
  };
  return table;
}

void ControllerScript::Awake() {
  if (Instance == nullptr) {
    Instance = this;
  } else {
    DebugLog("Warning: multiple " + DisplayText() + " in scene!");
  }
  ballsList.clear();
  thrownBallsList.clear();
  thrownBallsList.reserve(2);
}

void ControllerScript::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ControllerScript::Start() {
  audio = gameObject().GetComponent<AudioSource>();
  world().System<Analytics>().Initialize();
  if (testMode) {
    if (MenuUIScript::Instance) MenuUIScript::Instance->StartGame();
  } else {
    isGame = false;
  }
  CreateLevel();
  if (defaultPointer)
    if (auto* sprite = defaultPointer->GetComponent<SpriteRenderer>()) sprite->color = glm::vec4(1.f, 1.f, 1.f, 0.f);
}

void ControllerScript::CreateLevel() {
  const int level = PlayedLevel(world());
  world().System<PlayStats>().level = level;
  const LevelParams p = ComputeLevelParams(level);
  speed = p.speed;
  countOfBalls = p.countOfBalls;
  countOfColors = p.countOfColors;
  countOfBonuses = p.countOfBonuses;
  countOfRings = p.countOfRings;
  bonusChance = p.bonusChance;
  if (spawn) {
    if (testMode) {
      countOfBalls = 50;
      spawn->CreateLevel(20, 2, 2, 0.1f, 0);
    } else {
      spawn->CreateLevel(countOfBalls, countOfColors, countOfBonuses, bonusChance, countOfRings);
    }
  } else if (testMode) {
    countOfBalls = 50;
  }
  if (MenuUIScript::Instance) MenuUIScript::Instance->ChangeProgressBar(0, countOfBalls, true);
}

void ControllerScript::StartLevel() {
  if (started_) return;
  started_ = true;
  world().System<PlayStats>().started = true;
  const int level = PlayedLevel(world());
  world().System<Analytics>().ProgressionEvent(ProgressionStatus::Start, std::to_string(level));
  isGame = true;
  FillThrownList();
  comboCounter = 0;
  if (defaultPointer)
    if (auto* sprite = defaultPointer->GetComponent<SpriteRenderer>())
      StartCoroutine(LerpFunctions::alphaToOneSprite(sprite, 0.5f));
}

void ControllerScript::Update() {
  if (!isGame || !cameraTransform) return;
  GameObject& node = *cameraTransform;
  const glm::vec3 p = node.Position();
  const float y = p.y + camera_rules::ClimbPerFrame(speed, lastBallY - p.y, maxDistanceFromBalls);
  node.SetPosition(glm::vec3(p.x, y, p.z));
}

void ControllerScript::CheckCameraPosition() {
  if (ballsList.empty()) {
    FinishChest();
    return;
  }
  if (GameObject* lowest = ballsList.back().ball.get()) lastBallY = lowest->Position().y;
}

// Pause acts only on a running level, and resume only on the pause it ends:
// a second press of either (the pause button stays pressable beside the
// pause menu, the resume button as the menu slides away) changes nothing, and
// resuming never restarts a level that has ended behind the pause menu.
void ControllerScript::PauseMode() {
  if (!isGame) return;
  paused_ = true;
  isGame = false;
  if (rotationColumnAnimator) rotationColumnAnimator->SetEnabled(false);
  for (ParticleSystem* ps : backgroundParticle)
    if (ps) ps->Pause();
  if (MenuUIScript::Instance) MenuUIScript::Instance->ShowPause();
}

void ControllerScript::UnpauseMode() {
  if (!paused_) return;
  paused_ = false;
  isGame = true;
  if (rotationColumnAnimator) rotationColumnAnimator->SetEnabled(true);
  for (ParticleSystem* ps : backgroundParticle)
    if (ps) ps->Play();
  if (MenuUIScript::Instance) MenuUIScript::Instance->HidePause();
}

void ControllerScript::EnableCameraMovement() {
  if (MenuUIScript::Instance) MenuUIScript::Instance->isMovementEnabled = true;
}

// ---------------------------------------------------------------------------
// Shared steps

void ControllerScript::PlayRandom(const std::vector<AudioClipRef>& clips, float volume) {
  if (clips.empty() || !MusicOn(world().System<Prefs>())) return;
  // A clip is an effect: drawn from the visual source, so the sound switch
  // never changes how a game plays out.
  const int i = world().VisualRandom().Range(0, static_cast<int>(clips.size()));
  if (audio) audio->PlayOneShot(clips[static_cast<size_t>(i)], volume);
}

void ControllerScript::StopColumnAndBackground() {
  if (rotationColumnAnimator) rotationColumnAnimator->SetEnabled(false);
  for (ParticleSystem* ps : backgroundParticle)
    if (ps) ps->Pause();
}

void ControllerScript::EmptyThrownList() {
  for (ObjectRef& ball : thrownBallsList)
    if (ball) world().Destroy(ball.get());
  thrownBallsList.clear();
  for (QueueMove& m : queueMoves_) StopCoroutine(m.move);
  queueMoves_.clear();
}

}  // namespace gs
