#pragma once
// On the laser gun (a copy of the laser pickup): its four visual parts, and the
// firing part's setup. The firing part leaves the gun when the gun is set up,
// so the beam stands upright at the launcher whatever the gun's tilt and does
// not follow the gun's slide into place.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"

namespace gs {

class LaserScript : public Component<LaserScript> {
 public:
  ObjectRef idle;         // the gun at rest
  ObjectRef ready;        // the gun armed
  ObjectRef fire;         // the firing part, which carries the beam
  ObjectRef lightOnBall;  // the glow where the beam meets something

  // The firing part becomes a sibling of the gun at the firing point
  // (0, -0.76, 1.92) of the gun's parent, upright in the world.
  void SetupFire();
  void EnableFire();
  void DisableFire();
};

}  // namespace gs
