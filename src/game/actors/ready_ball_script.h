#pragma once
// The balls waiting at the launcher, as the player sees them. The ready ball,
// the one a release throws, is the one that catches the eye: a soft ring
// stands around it (this component's own sprite, following it), and the ball
// waiting behind it is drawn smaller. A queued jewel turns its table, where
// its colour's mark is engraved, toward the view (the first two come as the
// supply made them, the later ones tipped over for the throw, and the view
// looks up at all of them from below).
//
// Only the look changes: the balls' spots, their rotations and colliders and
// the queue are the controller's. The drawn size is the scale of the ball's
// models (a jewel's colour models, a special ball's model) and the turn is
// that of a jewel's mesh, never the ball's own; a ball leaves this
// component's hands as it came, the moment it leaves the queue, before any
// contact can see it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"

namespace gs {

class GameObject;

class ReadyBallScript : public Component<ReadyBallScript> {
 public:
  static constexpr float kWaitingScale = 0.72f;  // the waiting ball's size, as a share of the ready one's
  static constexpr float kGrowTime = 0.1f;       // seconds a ball takes to grow to full size as it becomes ready

  ObjectRef view;  // the camera the tables turn to; none: they keep their turn

  ReadyBallScript() { SetPictureOnly(true); }  // a look only: a world where nothing is drawn skips it
  void LateUpdate() override;

  // The drawn size of a queued ball: the scale of its models.
  static float DrawnScale(const GameObject& ball);
  static void SetDrawnScale(GameObject& ball, float scale);
  // A jewel's mesh (its active colour model's), or null for a ball without one.
  static GameObject* JewelMesh(const GameObject& ball);

 private:
  struct Held {
    ObjectRef ball;
    glm::quat meshRotation{1.f, 0.f, 0.f, 0.f};  // the mesh's own turn, given back when the ball goes
  };
  void TurnTableToView(GameObject& ball, const Held& held);

  std::vector<Held> held_;  // the queue as of last frame
  std::vector<Held> scratch_;
};

}  // namespace gs
