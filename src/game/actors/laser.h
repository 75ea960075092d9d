#pragma once
// The laser beam, on the gun's firing part. Every frame, after the per-frame
// steps and frame tasks, it traces a ray straight up from its own position
// (trigger volumes included: jewels and the chest are triggers), draws itself
// to what it hits (or ten units up when it hits nothing), keeps the gun's glow
// on the hit point, and every 0.18 s of contact destroys the jewel it touches or
// knocks on the chest. The countdown runs only in frames with a hit and is not
// reset when the beam moves to another target.
#include <string_view>

#include "platform/core/behaviour.h"

namespace gs {

class LineRenderer;

class Laser : public Component<Laser> {
 public:
  static constexpr float kEffectInterval = 0.18f;

  LineRenderer* lr = nullptr;  // the beam's two-point line, on this object
  float timeToDestroy = kEffectInterval;

  void Start() override;
  void LateUpdate() override;
};

// A beam target's name read as a whole number: optional white space around it,
// an optional sign, digits, within the 32-bit signed range. Chain objects are
// named by their index, so this is how the beam learns which jewel it hit.
bool ParseBeamTargetName(std::string_view name, int& out);

}  // namespace gs
