#pragma once
// The tutorial: until a player has finished it once, the scene skips the menu
// and starts the level at once, teaching the two gestures in two lessons
// (lesson 0: tap to throw; lesson 1: drag sideways to turn, release to throw).
// A finger hint shows each lesson. The lessons themselves run in the
// interface's touch control; this component starts the tutorial, shows and
// hides the hints, and moves the drag lesson's fingertip to show the gesture. Its scene-start step must come after the
// interface's.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/task.h"

namespace gs {

class EducationScript : public Component<EducationScript> {
 public:
  static EducationScript* Instance;

  std::vector<ObjectRef> fingers;  // hint widgets: entry 0 for lesson 0, entry 1 for lesson 1
  // The drag lesson's moving fingertip (a part of fingers[1]): from where it
  // stands it slides `dragReach` canvas units to the right, across to the
  // left and back, `dragStroke` seconds a reach, then rests `dragRest`
  // seconds, over and over while its lesson lasts.
  ObjectRef dragHand;
  float dragReach = 0.f;
  float dragStroke = 0.5f;
  float dragRest = 0.f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void FirstLesson();
  void SecondLesson();
  void Disable();

 private:
  Task ShowDrag();
};

}  // namespace gs
