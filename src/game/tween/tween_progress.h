#pragma once
// Shared pieces of the tween routines: the progress counter and the curves.
//
// Progress is kept in double, and a ratio that falls short of 1 by less than a
// thousandth of one step is taken as 1: summing 1/60 sixty times in float, or
// dividing by a `time` like 0.3 that float cannot hold exactly, must not push
// the landing one frame late.
#include <algorithm>
#include <glm/glm.hpp>

#include "platform/core/world.h"

namespace gs::tween {

class Progress {
 public:
  // `time` is in seconds; a time that is not positive lands in the first step.
  explicit Progress(float time) {
    const double multiplier = time > 0.f ? 1.0 / static_cast<double>(time) : 0.0;
    step_ = time > 0.f ? static_cast<double>(World::Current()->DeltaTime()) * multiplier : 1.0;
  }
  void Advance() {
    ratio_ += step_;
    if (ratio_ < 1.0 && 1.0 - ratio_ < step_ * 1e-3) ratio_ = 1.0;
  }
  double Ratio() const { return ratio_; }
  // The interpolation factor: the ratio clamped to 0..1.
  float F() const { return static_cast<float>(std::clamp(ratio_, 0.0, 1.0)); }

 private:
  double ratio_ = 0.0;
  double step_ = 0.0;
};

// start + (target - start) * f, and the target itself once f reaches 1, so a
// routine that lands writes its target exactly.
template <class V>
V Lerp(const V& start, const V& target, float f) {
  if (f >= 1.f) return target;
  if (f <= 0.f) return start;
  return start + (target - start) * f;
}

// Hermite smooth step on u clamped to 0..1.
inline float SmoothStep01(float u) {
  u = std::clamp(u, 0.f, 1.f);
  return u * u * (3.f - 2.f * u);
}

}  // namespace gs::tween
