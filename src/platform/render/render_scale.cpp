#include "platform/render/render_scale.h"

#include <algorithm>
#include <cmath>

namespace gs {
namespace {

// A step up is judged on the windows of this long after it.
constexpr double kRiseJudged = 1.0;
// Lowering aims a little under what the slow window's time says would just fit.
constexpr double kDropMargin = 0.92;
// The first frames after a change draw into a new target: not measured.
constexpr double kSettleSeconds = 0.25;

}  // namespace

void RenderScale::SetRange(float lowest, float highest) {
  highest = std::max(highest, 0.01f);
  lowest = std::clamp(lowest, 0.01f, highest);
  if (lowest == lowest_ && highest == highest_) return;
  lowest_ = lowest;
  highest_ = highest;
  scale_ = highest;
  windowSeconds_ = 0.0;
  windowFrames_ = 0;
  settle_ = 0.0;
  fastFor_ = 0.0;
  riseWait_ = kFirstRiseWait;
  beforeRise_ = 0.f;
}

float RenderScale::Quantized(float scale) const {
  const float steps = std::floor((scale - lowest_) / kStep + 1e-3f);
  return std::clamp(lowest_ + std::max(steps, 0.f) * kStep, lowest_, highest_);
}

void RenderScale::Set(float scale) {
  if (scale == scale_) return;
  scale_ = scale;
  ++changes_;
  settle_ = kSettleSeconds;
  windowSeconds_ = 0.0;
  windowFrames_ = 0;
}

void RenderScale::Frame(double seconds) {
  if (lowest_ >= highest_ || seconds <= 0.0 || seconds > kLongestFrame) return;
  if (settle_ > 0.0) {
    settle_ -= seconds;
    return;
  }
  windowSeconds_ += seconds;
  ++windowFrames_;
  if (windowSeconds_ < kWindowSeconds) return;
  const double mean = windowSeconds_ / windowFrames_;
  windowSeconds_ = 0.0;
  windowFrames_ = 0;
  EndWindow(mean);
}

void RenderScale::EndWindow(double mean) {
  const bool slow = mean > 1.0 / kSlowFrameRate;
  const bool fast = mean <= 1.0 / kFastFrameRate;
  if (beforeRise_ > 0.f) {
    riseTried_ += kWindowSeconds;
    if (slow) {
      // The step up did not fit: back, and a longer wait before the next.
      const float back = beforeRise_;
      beforeRise_ = 0.f;
      riseWait_ = std::min(riseWait_ * 2.0, kLongestRiseWait);
      fastFor_ = 0.0;
      Set(back);
      return;
    }
    if (riseTried_ >= kRiseJudged) beforeRise_ = 0.f;  // it fits
  }
  if (slow) {
    fastFor_ = 0.0;
    // The scene's cost goes with its pixels: the scale that fits goes with
    // the square root of the time a frame should take over the time it took.
    const double fits = scale_ * std::sqrt((1.0 / 60.0) / mean) * kDropMargin;
    float lower = Quantized(static_cast<float>(fits));
    if (lower >= scale_) lower = Quantized(scale_ - kStep);
    Set(lower);
    return;
  }
  fastFor_ = fast ? fastFor_ + kWindowSeconds : 0.0;
  if (fastFor_ >= riseWait_ && scale_ < highest_ && beforeRise_ == 0.f) {
    fastFor_ = 0.0;
    beforeRise_ = scale_;
    riseTried_ = 0.0;
    Set(std::min(Quantized(scale_) + kStep, highest_));
  }
}

}  // namespace gs
