/*
 * Drives the camera node from three sides: per-frame shake, drag calls from outside, and trigger
 * contacts. A drag needs SaveStartCameraAngle first, since MoveCamera measures its turn from that
 * stored yaw. Shaking only arms the state that Update then plays out. Contacts are sorted by tag
 * and passed to the level controller or the spawner, which decide how the level ends.
 */
#include "game/camera/camera_script.h"

#include <cmath>

#include "game/level/controller_script.h"
#include "game/level/play_stats.h"
#include "game/progress/level_choice.h"
#include "game/rules/angles.h"
#include "game/rules/camera_rules.h"
#include "game/rules/tags.h"
#include "game/spawn/spawn_script.h"
#include "game/tween/lerp_functions.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace gs {

CameraScript* CameraScript::Instance = nullptr;

void CameraScript::Awake() {
  if (Instance == nullptr) {
    Instance = this;
  } else {
    DebugLog("Warning: multiple " + DisplayText() + " in scene!");
  }
}

void CameraScript::OnDestroy() {
  // A duplicate that is destroyed leaves the registered first instance in place.
  if (Instance == this) Instance = nullptr;
}

void CameraScript::Start() { SetColor(true); }

void CameraScript::SetColor(bool /*bright*/) {
  const int level = PlayedLevel(world());
  // Themes repeat every six levels: level 8 gives k = 2, so colours 4 (top) and 5 (bottom).
  const size_t k = static_cast<size_t>(level % 6);
  if (backgroundGradient.size() < 2 * k + 2) return;  // checked when the rig is built
  auto texture = std::make_shared<Texture>();
  texture->width = 1;
  texture->height = 2;
  // Bilinear filtering blends the two pixels into a gradient; clamping keeps the top and bottom
  // edges from wrapping into each other.
  texture->clamp = true;
  texture->bilinear = true;
  texture->pixels.resize(2);
  texture->SetPixel(0, 0, backgroundGradient[2 * k + 1]);  // row 0 is the bottom
  texture->SetPixel(0, 1, backgroundGradient[2 * k]);
  texture->Apply();
  backgroundTexture = texture;
  if (backgroundImg)
    if (auto* image = backgroundImg->GetComponent<RawImage>()) image->texture = backgroundTexture;
}

void CameraScript::Update() {
  if (!isShake) return;
  GameObject& node = gameObject();
  if (shakeDuration > 0.f) {
    // Each offset starts from the stored position, so the jitter never accumulates into drift.
    node.SetPosition(originalPos + shakeAmount * world().VisualRandom().InsideUnitSphere());
    shakeDuration -= world().DeltaTime();
  } else {
    isShake = false;
    shakeDuration = 0.f;
    node.SetPosition(originalPos);
  }
}

void CameraScript::Shaking(float dur, float am) {
  shakeDuration = dur;
  isShake = true;
  shakeAmount = am;
  originalPos = gameObject().Position();
}

void CameraScript::SaveStartCameraAngle() { startY = gameObject().EulerAngles().y; }

void CameraScript::MoveCamera(float d) {
  GameObject& node = gameObject();
  // The turn is added to the saved yaw, not to the last one, so d is the whole drag so far.
  newAngle = startY + camera_rules::TurnOfDrag(d, powerOfRotation);
  const glm::vec3 euler = node.EulerAngles();
  node.SetEulerAngles(glm::vec3(euler.x, newAngle, euler.z));
  const float a = newAngle * kDegToRad;
  const float y = node.Position().y;
  // Places the node opposite its heading, facing the axis: yaw 0 gives z = -radius, yaw 90 gives x
  // = -radius.
  node.SetPosition(glm::vec3(-std::sin(a) * radiusOfPosition, y, -std::cos(a) * radiusOfPosition));
}

void CameraScript::SetRadiusOfPosition(float rad) { radiusOfPosition = rad * 2.f; }

void CameraScript::GoToChest(glm::vec3 pos) {
  GameObject& node = gameObject();
  const glm::vec3 c = node.Position();
  // Covers 60% of the way, so from 10 units off it stops 4 short; at 5 or nearer it only tilts.
  if (glm::length(c - pos) > 5.f)
    StartCoroutine(LerpFunctions::Move_RoutineNotLocal(node.Ref(), pos - (pos - c) * 0.4f, 1.f));
  StartCoroutine(LerpFunctions::rotateByTime(node.Ref(), node.EulerAngles() + glm::vec3(-15.f, 0.f, 0.f), 1.f, 0.05f));
}

void CameraScript::ToTheSky() {
  SpawnScript* spawn = SpawnScript::Instance;
  if (!spawn || !spawn->column) return;
  StartCoroutine(LerpFunctions::Move_RoutineNotLocal(gameObject().Ref(),
                                                     spawn->column->Position() + glm::vec3(0.f, 10.f, 0.f), 0.5f));
}

void CameraScript::OnTriggerEnter(GameObject& other) {
  ControllerScript* controller = ControllerScript::Instance;
  PlayStats& stats = world().System<PlayStats>();
  const bool losing = other.tag == tags::kBall || other.tag == tags::kRing;
  // Written only while the level is undecided, so a later contact can't replace the cause of the
  // loss.
  if (losing && controller && !stats.gameOver && !stats.finished) stats.lostTo = other.tag;
  if (other.tag == tags::kBall) {
    DebugLog("Шар консулся камеры - гамовер");
    if (controller) controller->ShowGameOverUI();
  } else if (other.tag == tags::kChest) {
    if (controller && controller->isGame && SpawnScript::Instance) SpawnScript::Instance->HideChest();
  } else if (other.tag == tags::kKey) {
    // A key that gets this far is lost: GetKey isn't called, so it adds no score.
    world().Destroy(&other);
  } else if (other.tag == tags::kRing) {
    if (controller) controller->ShowGameOverUI();
  }
}

}  // namespace gs
