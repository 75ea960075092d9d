#include "game/actors/ready_ball_script.h"

#include <algorithm>

#include "game/level/controller_script.h"
#include "game/scene/level_templates.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"

namespace gs {

namespace {

// A jewel's colour models come first and its last children are the combo
// indicator and the burst; a special ball has its model, then its trail.
int ModelCount(const GameObject& ball) { return std::min(ball.ChildCount() - 1, kJewelColourModels); }

}  // namespace

float ReadyBallScript::DrawnScale(const GameObject& ball) {
  const GameObject* model = ModelCount(ball) > 0 ? ball.GetChild(0) : nullptr;
  return model ? model->LocalScale().x : 1.f;
}

void ReadyBallScript::SetDrawnScale(GameObject& ball, float scale) {
  for (int c = 0; c < ModelCount(ball); ++c)
    if (GameObject* model = ball.GetChild(c)) model->SetLocalScale(glm::vec3(scale));
}

void ReadyBallScript::LateUpdate() {
  const ControllerScript* controller = ControllerScript::Instance;
  static const std::vector<ObjectRef> kNone;
  const std::vector<ObjectRef>& queue = controller ? controller->thrownBallsList : kNone;

  // A ball that has left the queue (thrown, or gone at the level's end) is
  // the controller's alone again, at its full size.
  for (ObjectRef& was : queued_)
    if (GameObject* ball = was.get(); ball && std::find(queue.begin(), queue.end(), was) == queue.end())
      SetDrawnScale(*ball, 1.f);
  queued_.assign(queue.begin(), queue.end());

  const float step = (1.f - kWaitingScale) / kGrowTime * world().DeltaTime();
  for (size_t i = 0; i < queue.size(); ++i) {
    GameObject* ball = queue[i].get();
    if (!ball) continue;
    if (i == 0)
      SetDrawnScale(*ball, std::min(DrawnScale(*ball) + step, 1.f));
    else
      SetDrawnScale(*ball, kWaitingScale);
  }

  GameObject* ready = queue.empty() ? nullptr : queue.front().get();
  if (auto* ring = gameObject().GetComponent<SpriteRenderer>()) ring->SetEnabled(ready != nullptr);
  if (ready) gameObject().SetPosition(ready->Position());
}

}  // namespace gs
