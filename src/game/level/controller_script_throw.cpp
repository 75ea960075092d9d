// The throw queue: two balls wait at the launcher, children of the camera's
// node. A throw sends the ready one straight up, moves the waiting one to the
// ready spot and refills the waiting spot (a jewel, or a fireball or
// transparent ball when one is due).
//
// Every move of a queued ball goes through MoveToSpot, which replaces the move
// the ball is in: a throw that comes while the opening glides (0.3 s and
// 0.6 s) or a throw's glides are still under way would otherwise leave two
// moves writing one ball, and the older one would carry it back to a spot it
// has left. A ball keeps its spot (ready or waiting) while the laser holds the
// queue sunk below it, so sinking and rising never depend on where a ball
// happens to be. The ball thrown is taken off its move and launched from its
// spot, so even a throw made before it has arrived rises along the jewel line.
#include <algorithm>

#include "game/actors/thrown_jewel_script.h"
#include "game/level/controller_script.h"
#include "game/level/play_stats.h"
#include "game/rules/jewel_layout.h"
#include "game/spawn/spawn_script.h"
#include "game/tween/lerp_functions.h"
#include "game/ui/colour_marks_script.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"

namespace gs {

namespace {
const glm::vec3 kQueuedTilt{70.f, 0.f, 0.f};
// While the laser fires the queued balls wait this far below their spots.
const glm::vec3 kQueueSink{0.f, -2.f, 0.f};
}  // namespace

void ControllerScript::PlaceAtLauncher(GameObject& ball) {
  ball.SetParent(cameraTransform.get(), true);
  ball.SetLocalPosition(glm::vec3(0.f));
}

void ControllerScript::MoveToSpot(GameObject& ball, glm::vec3 spot, float time) {
  std::erase_if(queueMoves_, [](const QueueMove& m) { return !m.ball; });
  auto it = std::find_if(queueMoves_.begin(), queueMoves_.end(), [&](const QueueMove& m) { return m.ball == &ball; });
  if (it == queueMoves_.end()) {
    it = queueMoves_.insert(queueMoves_.end(), QueueMove{ball.Ref(), spot, TaskHandle()});
  } else {
    StopCoroutine(it->move);
  }
  it->spot = spot;
  it->move = StartCoroutine(LerpFunctions::Move_Routine(&ball, queueSunk_ ? spot + kQueueSink : spot, time));
}

void ControllerScript::ReturnQueueToSpots(float time) {
  for (const ObjectRef& ref : thrownBallsList) {
    GameObject* ball = ref.get();
    if (!ball) continue;
    const auto it =
        std::find_if(queueMoves_.begin(), queueMoves_.end(), [&](const QueueMove& m) { return m.ball == ball; });
    if (it != queueMoves_.end()) MoveToSpot(*ball, it->spot, time);
  }
}

void ControllerScript::LeaveQueue(GameObject& ball) {
  const auto it =
      std::find_if(queueMoves_.begin(), queueMoves_.end(), [&](const QueueMove& m) { return m.ball == &ball; });
  if (it == queueMoves_.end()) return;
  StopCoroutine(it->move);
  ball.SetLocalPosition(queueSunk_ ? it->spot + kQueueSink : it->spot);
  queueMoves_.erase(it);
}

void ControllerScript::SetComboIndicator(GameObject& ball, bool on) {
  const int n = ball.ChildCount();
  if (n >= 2) ball.GetChild(n - 2)->SetActive(on);
}

void ControllerScript::FillThrownList() {
  if (!spawn) return;
  GameObject* first = spawn->GetRandomBall();
  GameObject* second = spawn->GetRandomBall();
  PlaceAtLauncher(*first);
  PlaceAtLauncher(*second);
  MoveToSpot(*first, firstBallPos, 0.3f);
  MoveToSpot(*second, secondBallPos, 0.6f);
  thrownBallsList.push_back(first);
  thrownBallsList.push_back(second);
}

void ControllerScript::ThrowJewel() {
  if (!isGame || thrownBallsList.empty() || !spawn) return;
  PlayRandom(throwSound, 0.2f);

  ObjectRef item = thrownBallsList.front();
  thrownBallsList.erase(thrownBallsList.begin());
  if (GameObject* ball = item.get()) {
    ++world().System<PlayStats>().throws;
    // A jewel's colour model; a special ball's one model.
    const int colour = ActiveColourModel(*ball);
    if (GameObject* model = ball->GetChild(colour >= 0 ? colour : 0))
      if (auto* anim = model->GetComponent<Animator>()) anim->Play("Running");
    LeaveQueue(*ball);
    const glm::vec3 p = ball->Position();
    Behaviour* owner = ball->GetComponent<ThrownJewelScript>();
    if (!owner) owner = this;
    owner->StartCoroutine(LerpFunctions::Throw(ball, p + glm::vec3(0.f, kThrowRise, 0.f), kThrowTime));
  }

  if (!thrownBallsList.empty()) {
    if (GameObject* next = thrownBallsList.front().get()) {
      MoveToSpot(*next, firstBallPos, 0.1f);
      if (pointerObject)
        if (auto* sprite = pointerObject->GetComponent<SpriteRenderer>())
          if (auto* script = next->GetComponent<ThrownJewelScript>()) {
            sprite->color = script->myColor;
            sprite->mark = ColourMarksScript::MarkOf(*next);
          }
    } else {
      GameObject* ball = spawn->GetRandomBall();
      PlaceAtLauncher(*ball);
      ball->SetLocalEulerAngles(kQueuedTilt);
      MoveToSpot(*ball, secondBallPos, 0.05f);
      if (comboCounter >= 1) SetComboIndicator(*ball, true);
      thrownBallsList.push_back(ball);
    }
  }

  GameObject* ball = nullptr;
  glm::vec3 origin(0.f);
  float time = 0.05f;
  bool indicator = false;
  if (isSpawnFireball) {
    time = 0.2f;
    if (countOfFireball >= 1) {
      DebugLog("Спавним огоньку");
      ball = spawn->GetFireball();
      countOfFireball -= 1;
    } else {
      ball = spawn->GetRandomBall();
      indicator = comboCounter >= 1;
      isSpawnFireball = false;
      countOfFireball = 1;
    }
  } else if (isSpawnTransparentBall) {
    time = 0.2f;
    if (countOfTransparentBall >= 1) {
      DebugLog("Спавним прозрачку");
      ball = spawn->GetTransparentPrefab();
      origin = glm::vec3(-10.f, 0.f, 0.f);
      countOfTransparentBall -= 1;
    } else {
      ball = spawn->GetRandomBall();
      isSpawnTransparentBall = false;
      countOfTransparentBall = 2;
    }
  } else {
    ball = spawn->GetRandomBall();
    indicator = comboCounter >= 1;
  }
  ball->SetParent(cameraTransform.get(), true);
  ball->SetLocalPosition(origin);
  ball->SetLocalEulerAngles(kQueuedTilt);
  MoveToSpot(*ball, secondBallPos, time);
  if (indicator) SetComboIndicator(*ball, true);
  thrownBallsList.push_back(ball);
}

}  // namespace gs
