#include "game/runner/auto_player.h"

#include <algorithm>
#include <cmath>

#include "game/build/spawn_script.h"
#include "game/camera/camera_script.h"
#include "game/level/controller_script.h"
#include "game/level/physics_calls.h"
#include "game/runner/state_dump.h"
#include "game/ui/menu_ui_script.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_system.h"

namespace gs {

namespace {
constexpr float kRadToDeg = 57.2957795f;
constexpr float kThrowSpeed = 12.5f;   // units per second, straight up
constexpr int kCoilsLookedAt = 2;      // jewels above the lowest coil are hidden behind it
constexpr float kHitChord = 0.15f;     // a ball this close (horizontally) to a jewel's centre strikes it
constexpr int kButtonPatience = 45;    // frames between two presses of a screen's button

int ColourOf(const GameObject& ball) {
  if (ball.tag != "Ball" && ball.tag != "ThrownBall") return -1;
  for (int i = 0; i + 2 < ball.ChildCount(); ++i)
    if (ball.GetChild(i)->ActiveSelf()) return i;
  return -1;
}
}  // namespace

float WrapDegrees(float d) {
  d = std::fmod(d + 180.f, 360.f);
  if (d < 0.f) d += 360.f;
  return d - 180.f;
}

float AzimuthOf(const glm::vec3& p) {
  float a = std::atan2(-p.x, -p.z) * kRadToDeg;
  return a < 0.f ? a + 360.f : a;
}

AutoPlayer::AutoPlayer(World& world) : world_(world) {}

void AutoPlayer::PressButton(const char* name) {
  const int64_t f = world_.FrameCount();
  if (f - lastButtonFrame_ < kButtonPatience) return;
  lastButtonFrame_ = f;
  world_.System<InputSystem>().Queue().Push(TouchEvent::Press(f, name));
}

void AutoPlayer::TrackColumnTurn() {
  ControllerScript* c = ControllerScript::Instance;
  if (!c || c->ballsList.empty()) return;
  GameObject* obj = c->ballsList.front().ball.get();
  if (!obj) return;
  const float az = AzimuthOf(obj->Position());
  if (tracked_ == obj) {
    const float d = WrapDegrees(az - trackedAzimuth_);
    if (std::abs(d) < 10.f) turnPerFrame_ = d;
  }
  tracked_ = obj;
  trackedAzimuth_ = az;
}

AutoPlayer::Aim AutoPlayer::ChooseAim() const {
  Aim best;
  ControllerScript* c = ControllerScript::Instance;
  if (!c || c->thrownBallsList.empty() || !c->thrownBallsList[0]) return best;
  GameObject& ready = *c->thrownBallsList[0];
  const int colour = ColourOf(ready);
  const glm::vec3 start = ready.Position();
  const auto& chain = c->ballsList;
  const int n = static_cast<int>(chain.size());
  if (n == 0) return best;
  const int perCoil = SpawnScript::Instance ? SpawnScript::Instance->countJewelInCoil : 18;
  const int first = std::max(0, n - perCoil * kCoilsLookedAt);
  const float lead = 2.f / 60.f;  // the drag and the release take two frames
  // A ring that still stands swallows every throw that rises to it, so only the
  // jewels below the lowest one can be struck; a run reaching above it drops it.
  float ceiling = 1e9f;
  if (SpawnScript::Instance)
    for (const ObjectRef& r : SpawnScript::Instance->rings)
      if (r && r->ActiveInHierarchy() && ColliderEnabled(*r)) ceiling = std::min(ceiling, r->Position().y);

  struct Predicted {
    float azimuth;  // where it will stand when the ball gets there
    float time;     // when the ball gets there
    float radius;
  };
  std::vector<Predicted> predicted(static_cast<size_t>(n - first));
  for (int i = first; i < n; ++i) {
    Predicted& p = predicted[static_cast<size_t>(i - first)];
    const GameObject* obj = chain[static_cast<size_t>(i)].ball.get();
    if (!obj) {
      p.time = -1.f;
      continue;
    }
    const glm::vec3 pos = obj->Position();
    if (pos.y >= ceiling) {
      p.time = -1.f;
      continue;
    }
    p.time = std::max(0.f, (pos.y - start.y) / kThrowSpeed) + lead;
    p.azimuth = AzimuthOf(pos) + ColumnTurnPerSecond() * p.time;
    p.radius = std::sqrt(pos.x * pos.x + pos.z * pos.z);
  }
  const float ballRadius = std::sqrt(start.x * start.x + start.z * start.z);

  // The first jewel the ball meets when rising at an azimuth.
  auto struckAt = [&](float az) {
    int hit = -1;
    float hitTime = 1e9f;
    for (int i = first; i < n; ++i) {
      const Predicted& p = predicted[static_cast<size_t>(i - first)];
      if (p.time < 0.f || p.time - lead < 0.f) continue;
      const float d = WrapDegrees(p.azimuth - az) / kRadToDeg;
      const float r = 0.5f * (p.radius + ballRadius);
      if (2.f * r * std::abs(std::sin(d * 0.5f)) > kHitChord) continue;
      if (p.time < hitTime) {
        hitTime = p.time;
        hit = i;
      }
    }
    return hit;
  };
  // Jewels that go when the ready ball joins the chain in front of index k.
  auto removedBy = [&](int k) {
    if (colour < 0) return 0;
    int top = k, bottom = k;  // the run spans [top, bottom) of the old chain
    while (top > 0 && chain[static_cast<size_t>(top - 1)].activeNum == colour) --top;
    while (bottom < n && chain[static_cast<size_t>(bottom)].activeNum == colour) ++bottom;
    const int run = bottom - top + 1;
    if (run < 3 || run > 8) return 0;
    if (ceiling >= 1e9f) return n + 1 - top;  // the run and everything below it
    const GameObject* first = chain[static_cast<size_t>(top)].ball.get();
    if (first && first->Position().y > ceiling) return n + 1 - top + 500;  // the ring drops too
    // A run that takes every jewel left below the ring leaves nothing to throw
    // at but the ring itself, which then comes down on the camera.
    const GameObject* above = top > 0 ? chain[static_cast<size_t>(top - 1)].ball.get() : nullptr;
    if (!above || above->Position().y >= ceiling) return 0;
    return n + 1 - top;
  };

  best.struck = -1;
  int bestScore = -1;
  for (int i = first; i < n; ++i) {
    const Predicted& p = predicted[static_cast<size_t>(i - first)];
    if (p.time < 0.f) continue;
    const int k = struckAt(p.azimuth);
    if (k < 0) continue;
    const int removed = removedBy(k);
    // A run first (the more it drops the better), then a jewel next to one of
    // its colour, then the lowest jewel.
    int score = removed > 0 ? 1000 + removed : 0;
    if (removed == 0 && colour >= 0 &&
        ((k < n && chain[static_cast<size_t>(k)].activeNum == colour) ||
         (k > 0 && chain[static_cast<size_t>(k - 1)].activeNum == colour)))
      score = 100 + k;
    if (removed == 0 && score == 0) score = k;
    if (score > bestScore) {
      bestScore = score;
      best.struck = k;
      best.removed = removed;
      best.ballAzimuth = p.azimuth;
      best.flightTime = predicted[static_cast<size_t>(k - first)].time;
    }
  }
  return best;
}

void AutoPlayer::Tap() {
  UiSystem& screen = world_.System<UiSystem>();
  const glm::vec2 p(screen.ScreenWidth() * 0.5f, screen.ScreenHeight() * 0.75f);
  const int64_t f = world_.FrameCount();
  auto& q = world_.System<InputSystem>().Queue();
  q.Push(TouchEvent::Down(f, p));
  q.Push(TouchEvent::Up(f + 1, p));
  wakeFrame_ = f + 24;
}

void AutoPlayer::StartThrow(float minDrag) {
  const Aim aim = ChooseAim();
  if (aim.struck < 0) return;
  DragAndRelease(aim.ballAzimuth, minDrag);
  // Decide again once this ball has struck (the chain is then as it will be)
  // and the shot delay is over.
  wakeFrame_ = world_.FrameCount() + std::max<int64_t>(12, 4 + static_cast<int64_t>(aim.flightTime * 60.f));
}

void AutoPlayer::ThrowAtChest() {
  SpawnScript* spawn = SpawnScript::Instance;
  ControllerScript* c = ControllerScript::Instance;
  if (!spawn || !spawn->chest || !c || c->thrownBallsList.empty() || !c->thrownBallsList[0]) return;
  const glm::vec3 chest = spawn->chest->Position();
  const float rise = std::max(0.f, (chest.y - c->thrownBallsList[0]->Position().y) / kThrowSpeed) + 2.f / 60.f;
  DragAndRelease(AzimuthOf(chest) + ColumnTurnPerSecond() * rise, 0.f);
}

void AutoPlayer::DragAndRelease(float ballAzimuth, float minDrag) {
  ControllerScript* c = ControllerScript::Instance;
  if (!c || c->thrownBallsList.empty() || !c->thrownBallsList[0]) return;
  const float power = CameraScript::Instance ? static_cast<float>(CameraScript::Instance->powerOfRotation) : 0.f;
  if (power <= 0.f) return;
  UiSystem& screen = world_.System<UiSystem>();
  const float w = static_cast<float>(screen.ScreenWidth());
  const float h = static_cast<float>(screen.ScreenHeight());
  const float turn = WrapDegrees(ballAzimuth - AzimuthOf(c->thrownBallsList[0]->Position()));
  // The turn follows the finger: powerOfRotation degrees per quarter screen width.
  const float quarter = std::floor(w / 4.f);
  float dx = turn / power * quarter;
  if (std::abs(dx) < minDrag) dx = dx < 0.f ? -minDrag : minDrag;  // a lesson needs a real drag
  const float startX = std::clamp(w * 0.5f - dx * 0.5f, 0.f, w - 1.f);
  const float targetX = std::clamp(startX + dx, 0.f, w - 1.f);
  const int64_t f = world_.FrameCount();
  auto& q = world_.System<InputSystem>().Queue();
  const float y = h * 0.75f;
  q.Push(TouchEvent::Down(f, {startX, y}));
  q.Push(TouchEvent::Move(f + 1, {targetX, y}));
  q.Push(TouchEvent::Up(f + 2, {targetX, y}));
  // Let the ball strike and the queue settle before deciding again.
  wakeFrame_ = f + 24;
}

void AutoPlayer::Think() {
  if (world_.ScenesLoaded() != scenes_) {  // a fresh scene: forget the old one
    scenes_ = world_.ScenesLoaded();
    wakeFrame_ = world_.FrameCount() + 10;
    tracked_ = ObjectRef();
    turnPerFrame_ = 0.f;
  }
  TrackColumnTurn();
  const int64_t f = world_.FrameCount();
  if (f < wakeFrame_) return;
  const std::string state = ScreenState(world_);
  if (state == "menu") {
    PressButton("playButton");
  } else if (state == "gameOver") {
    PressButton("gameOverButton");
  } else if (state == "finished") {
    PressButton("finishButton");
  } else if (state == "playing") {
    StartThrow(0.f);
  } else if (state == "chestPhase") {
    ThrowAtChest();
  } else if (state == "tutorial" && ControllerScript::Instance && ControllerScript::Instance->isGame) {
    // The first lesson is a tap, the second a drag of more than 5 pixels.
    if (MenuUIScript::Instance->educationStep == 0) {
      Tap();
    } else {
      StartThrow(8.f);
    }
  }
}

}  // namespace gs
