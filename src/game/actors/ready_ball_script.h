#pragma once
// Makes the ready ball, the one a release throws, the one that catches the
// eye: a soft ring stands around it (this component's own sprite, following
// it), and the ball waiting behind it is drawn smaller. Only the look changes:
// the balls' spots, their colliders and the queue are the controller's, and a
// ball leaves this component's hands at its full size the moment it is thrown.
//
// The drawn size is the scale of the ball's models (a jewel's colour models, a
// special ball's model), never of the ball itself, whose scale sizes its
// collision volume.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"

namespace gs {

class GameObject;
class SpriteRenderer;

class ReadyBallScript : public Component<ReadyBallScript> {
 public:
  static constexpr float kWaitingScale = 0.72f;  // the waiting ball's size, as a share of the ready one's
  static constexpr float kGrowTime = 0.1f;       // seconds a ball takes to grow to full size as it becomes ready

  void LateUpdate() override;

  // The drawn size of a queued ball: the scale of its models.
  static float DrawnScale(const GameObject& ball);
  static void SetDrawnScale(GameObject& ball, float scale);

 private:
  std::vector<ObjectRef> queued_;  // last frame's queue, to let go of balls that left it
};

}  // namespace gs
