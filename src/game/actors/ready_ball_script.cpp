#include "game/actors/ready_ball_script.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "game/level/controller_script.h"
#include "game/rules/jewel_layout.h"
#include "game/rules/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"

namespace gs {

namespace {

// A jewel's colour models come first and its last children are the combo
// indicator and the burst; a special ball has its model, then its trail.
int ModelCount(const GameObject& ball) { return std::min(ball.ChildCount() - 1, kJewelColourModels); }

const glm::vec3 kTableNormal(0.f, 1.f, 0.f);  // in the jewel mesh's frame (scene_meshes.h)

// The shortest turn that takes the unit vector a onto the unit vector b.
glm::quat Between(const glm::vec3& a, const glm::vec3& b) {
  const float d = glm::dot(a, b);
  if (d < -0.9999f) {
    const glm::vec3 side = std::abs(a.x) < 0.9f ? glm::vec3(1.f, 0.f, 0.f) : glm::vec3(0.f, 1.f, 0.f);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(glm::cross(a, side)));
  }
  const glm::vec3 c = glm::cross(a, b);
  return glm::normalize(glm::quat(1.f + d, c.x, c.y, c.z));
}

}  // namespace

float ReadyBallScript::DrawnScale(const GameObject& ball) {
  const GameObject* model = ModelCount(ball) > 0 ? ball.GetChild(0) : nullptr;
  return model ? model->LocalScale().x : 1.f;
}

void ReadyBallScript::SetDrawnScale(GameObject& ball, float scale) {
  for (int c = 0; c < ModelCount(ball); ++c)
    if (GameObject* model = ball.GetChild(c)) model->SetLocalScale(glm::vec3(scale));
}

GameObject* ReadyBallScript::JewelMesh(const GameObject& ball) {
  if (ball.tag != tags::kThrownBall) return nullptr;
  const int c = ActiveColourModel(ball);
  return c >= 0 ? ball.GetChild(c)->GetChild(0) : nullptr;
}

// Turns the mesh, in the ball's frame, so that its table faces the view; the
// colour model's own sway still tips it on top of that.
void ReadyBallScript::TurnTableToView(GameObject& ball, const Held& held) {
  GameObject* mesh = JewelMesh(ball);
  if (!mesh || !view) return;
  const glm::vec3 toView = view->Position() - mesh->Position();
  if (glm::length(toView) < 1e-4f) return;
  const glm::vec3 wanted = glm::inverse(ball.Rotation()) * glm::normalize(toView);
  const glm::vec3 table = held.meshRotation * kTableNormal;
  mesh->SetLocalRotation(Between(glm::normalize(table), wanted) * held.meshRotation);
}

void ReadyBallScript::LateUpdate() {
  const ControllerScript* controller = ControllerScript::Instance;
  static const std::vector<ObjectRef> kNone;
  const std::vector<ObjectRef>& queue = controller ? controller->thrownBallsList : kNone;

  // A ball that has left the queue (thrown, or gone at the level's end) is
  // given back as it came.
  for (const Held& h : held_) {
    GameObject* ball = h.ball.get();
    if (!ball || std::find(queue.begin(), queue.end(), h.ball) != queue.end()) continue;
    SetDrawnScale(*ball, 1.f);
    if (GameObject* mesh = JewelMesh(*ball)) mesh->SetLocalRotation(h.meshRotation);
  }
  scratch_.clear();
  for (const ObjectRef& ball : queue) {
    if (!ball) continue;
    auto known = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.ball == ball; });
    const GameObject* mesh = JewelMesh(*ball);
    scratch_.push_back(known != held_.end() ? *known
                                            : Held{ball, mesh ? mesh->LocalRotation() : glm::quat(1.f, 0.f, 0.f, 0.f)});
  }
  held_.swap(scratch_);

  const float step = (1.f - kWaitingScale) / kGrowTime * world().DeltaTime();
  for (const Held& h : held_) {
    GameObject& ball = *h.ball;
    const bool isReady = h.ball == queue.front();
    SetDrawnScale(ball, isReady ? std::min(DrawnScale(ball) + step, 1.f) : kWaitingScale);
    TurnTableToView(ball, h);
  }

  GameObject* ready = queue.empty() ? nullptr : queue.front().get();
  if (auto* ring = gameObject().GetComponent<SpriteRenderer>()) ring->SetEnabled(ready != nullptr);
  if (ready) gameObject().SetPosition(ready->Position());
}

}  // namespace gs
