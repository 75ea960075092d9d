/*
 * Builds curves and works out their value at a clip time. The factories only fill in fields; Bob
 * and Pulse start from Sway and change its channel. Evaluate picks the formula by shape, and
 * EvaluateRotation converts its Euler degrees to a quaternion, except for a constant turn, which
 * it computes about the axis directly.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace gs {

namespace {
constexpr float kTwoPi = 6.28318530718f;

glm::vec3 KeyValue(const std::vector<AnimKey>& keys, float t, bool stepped) {
  if (keys.empty()) return glm::vec3(0.f);
  // These two checks leave t strictly between the first and last key, so the scan below stops with
  // a key on either side.
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Clips hold a handful of keys: a linear scan is as fast as a binary search.
  size_t i = 1;
  while (i < keys.size() && keys[i].time <= t) ++i;
  const AnimKey& a = keys[i - 1];
  const AnimKey& b = keys[i];
  if (stepped) return a.value;
  const float span = b.time - a.time;
  // Keys at 1 s and 3 s with t = 1.5 give u = 0.25.
  const float u = span > 0.f ? (t - a.time) / span : 1.f;
  return glm::mix(a.value, b.value, u);
}
}  // namespace

AnimCurve AnimCurve::Sway(const glm::vec3& degrees, float frequency, std::string path) {
  AnimCurve c;
  c.channel = AnimChannel::Rotation;
  c.shape = CurveShape::Wave;
  c.amplitude = degrees;
  c.frequency = frequency;
  c.path = std::move(path);
  return c;
}

AnimCurve AnimCurve::Bob(const glm::vec3& offset, float frequency, std::string path) {
  AnimCurve c = Sway(offset, frequency, std::move(path));
  c.channel = AnimChannel::Position;
  return c;
}

AnimCurve AnimCurve::Pulse(const glm::vec3& amount, float frequency, std::string path) {
  AnimCurve c = Sway(amount, frequency, std::move(path));
  c.channel = AnimChannel::Scale;
  // Scale values are factors, so the wave swings around 1: an amount of 0.1 runs from 0.9 to 1.1.
  c.center = glm::vec3(1.f);
  return c;
}

AnimCurve AnimCurve::Spin(const glm::vec3& axis, float degreesPerSecond, std::string path) {
  AnimCurve c;
  c.channel = AnimChannel::Rotation;
  c.shape = CurveShape::Turn;
  c.axis = axis;
  c.degreesPerSecond = degreesPerSecond;
  c.path = std::move(path);
  return c;
}

AnimCurve AnimCurve::Keyed(AnimChannel channel, std::vector<AnimKey> keys, std::string path) {
  AnimCurve c;
  c.channel = channel;
  c.shape = CurveShape::Keys;
  c.keys = std::move(keys);
  c.path = std::move(path);
  return c;
}

glm::vec3 AnimCurve::Evaluate(float t) const {
  switch (shape) {
    case CurveShape::Keys:
      // Blending child indices 0 and 2 would show child 1 on the way, so this channel steps.
      return KeyValue(keys, t, channel == AnimChannel::ActiveChild);
    case CurveShape::Wave:
      return center + amplitude * std::sin(kTwoPi * frequency * t + glm::radians(phase));
    case CurveShape::Turn:
      return axis * (degreesPerSecond * t);
  }
  return glm::vec3(0.f);
}

glm::quat AnimCurve::EvaluateRotation(float t) const {
  if (shape != CurveShape::Turn) return EulerToQuat(Evaluate(t));
  const float len = glm::length(axis);
  // A zero axis cannot be normalized; it gives the identity, no turn.
  if (len <= 0.f) return glm::quat(1.f, 0.f, 0.f, 0.f);
  // Kept in 0..360 so long-running turns do not lose precision in the sine.
  const float degrees = std::fmod(degreesPerSecond * t, 360.f);
  return glm::angleAxis(glm::radians(degrees), axis / len);
}

}  // namespace gs
