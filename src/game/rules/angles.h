#pragma once
// The game turns degrees into radians by one rounded factor everywhere (the
// helix slots, the chest, the camera's orbit, the built-in player's picture
// of the helix). It is kept as it stands rather than replaced by pi / 180, so
// every position it gives stays exactly where it was.

namespace gs {

inline constexpr float kDegToRad = 0.0174533f;

}  // namespace gs
