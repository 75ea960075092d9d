#pragma once
// Animation clips as data: small changes of an object's local position,
// rotation, scale or shown child, either keyframed or procedural (a wave, a
// constant turn). Scene data builds them; the Animator plays them.
//
// Additive curves (the default) act on top of the pose the animated object had
// when its animator first ran, so one clip serves every copy of a template
// wherever the copy stands:
//   position = rest + value,  rotation = rest * value,  scale = rest * value.
// Several curves on the same object and channel combine the same way (offsets
// add, rotations and scale factors multiply), so a rise and a bob can share an
// object. A non-additive curve sets the channel outright.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace gs {

enum class AnimChannel {
  Position,     // local position offset (units)
  Rotation,     // local Euler angles in degrees (z, then x, then y), or a turn about an axis
  Scale,        // local scale factor per axis
  ActiveChild,  // value.x is the index of the one child shown; the others are switched off (-1: none)
};

enum class CurveShape {
  Keys,  // keyframes, linear in between (ActiveChild: stepped); held before the first and after the last
  Wave,  // center + amplitude * sin(360° * frequency * t + phase)
  Turn,  // Rotation only: a constant turn about `axis` at `degreesPerSecond`
};

struct AnimKey {
  float time = 0.f;  // seconds from the start of the clip
  glm::vec3 value{0.f};
};

struct AnimCurve {
  AnimChannel channel = AnimChannel::Position;
  // Child names from the animator's object, separated by '/'; empty: the object itself.
  std::string path;
  CurveShape shape = CurveShape::Keys;
  bool additive = true;

  std::vector<AnimKey> keys;  // Keys, sorted by time

  glm::vec3 center{0.f};     // Wave
  glm::vec3 amplitude{0.f};  // Wave
  float frequency = 1.f;     // Wave: cycles per second
  float phase = 0.f;         // Wave: degrees

  glm::vec3 axis{0.f, 1.f, 0.f};  // Turn, in the object's local frame
  float degreesPerSecond = 0.f;   // Turn

  // Ready-made procedural curves.
  static AnimCurve Sway(const glm::vec3& degrees, float frequency, std::string path = {});  // rotation wave
  static AnimCurve Bob(const glm::vec3& offset, float frequency, std::string path = {});    // position wave
  static AnimCurve Pulse(const glm::vec3& amount, float frequency, std::string path = {});  // scale 1 ± amount
  static AnimCurve Spin(const glm::vec3& axis, float degreesPerSecond, std::string path = {});
  static AnimCurve Keyed(AnimChannel channel, std::vector<AnimKey> keys, std::string path = {});

  // The curve's value at clip time t: a vec3 for Position, Scale, ActiveChild
  // (x) and keyed or waved Rotation (Euler degrees).
  glm::vec3 Evaluate(float t) const;
  // Rotation curves as a quaternion (every shape).
  glm::quat EvaluateRotation(float t) const;
};

struct AnimationClip {
  float length = 1.f;  // seconds; keyframed curves wrap (loop) or hold (no loop) after it
  bool loop = true;
  std::vector<AnimCurve> curves;
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1.f;  // multiplies the animator's speed
};

}  // namespace gs
