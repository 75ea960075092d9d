// The motion routines of LerpFunctions: position, scale, Euler angles and the
// delayed switch-off. The linear and smooth-curve routines share one stepper
// that differs only in the property it reads and writes, the curve and the end
// test; the rest have their own small loops.
#include <algorithm>
#include <cmath>
#include <glm/gtx/norm.hpp>
#include <limits>

#include "game/tween/lerp_functions.h"
#include "game/tween/tween_progress.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gs {

namespace {

enum class Property { LocalPosition, Position, LocalScale, EulerAngles, LocalEulerAngles };
enum class Curve { Linear, DoubleSmoothStep };

glm::vec3 Read(const GameObject& o, Property p) {
  switch (p) {
    case Property::LocalPosition:
      return o.LocalPosition();
    case Property::Position:
      return o.Position();
    case Property::LocalScale:
      return o.LocalScale();
    case Property::EulerAngles:
      return o.EulerAngles();
    case Property::LocalEulerAngles:
      return o.LocalEulerAngles();
  }
  return {};
}

void Write(GameObject& o, Property p, const glm::vec3& v) {
  switch (p) {
    case Property::LocalPosition:
      o.SetLocalPosition(v);
      break;
    case Property::Position:
      o.SetPosition(v);
      break;
    case Property::LocalScale:
      o.SetLocalScale(v);
      break;
    case Property::EulerAngles:
      o.SetEulerAngles(v);
      break;
    case Property::LocalEulerAngles:
      o.SetLocalEulerAngles(v);
      break;
  }
}

// What ends a tween, tested before every step: the value read back lying
// within `accuracy` of the target (when `useAccuracy`), or the progress
// reaching `ratioEnd`.
struct EndTest {
  bool useAccuracy = false;
  float accuracy = 0.f;
  double ratioEnd = std::numeric_limits<double>::infinity();
};

Task TweenVector(ObjectRef target, Property property, glm::vec3 to, float time, Curve curve, EndTest end) {
  GameObject* o = target.get();
  if (!o) co_return;
  const glm::vec3 start = Read(*o, property);
  tween::Progress progress(time);
  while ((o = target.get())) {
    if (progress.Ratio() >= end.ratioEnd) break;
    if (end.useAccuracy && glm::distance(Read(*o, property), to) <= end.accuracy) break;
    progress.Advance();
    float f = progress.F();
    if (curve == Curve::DoubleSmoothStep) f = tween::SmoothStep01(tween::SmoothStep01(f));
    Write(*o, property, tween::Lerp(start, to, f));
    co_await NextFrame{};
  }
}

EndTest Within(float accuracy) { return EndTest{true, accuracy}; }
EndTest RatioReaches(double ratio) { return EndTest{false, 0.f, ratio}; }
EndTest WithinOrRatio(float accuracy, double ratio) { return EndTest{true, accuracy, ratio}; }

// Angular distance in degrees, 0..180.
float AngleGap(float a, float b) {
  const float d = std::fabs(NormalizeAngle(a - b));
  return std::min(d, 360.f - d);
}

}  // namespace

Task LerpFunctions::Deactivate(ObjectRef g, float time) {
  if (!g) co_return;
  co_await WaitSeconds{time};
  if (GameObject* o = g.get()) o->SetActive(false);
}

Task LerpFunctions::lerpByTime(ObjectRef objectToMove, glm::vec3 targetPos, float time, float accuracy) {
  return TweenVector(objectToMove, Property::LocalPosition, targetPos, time, Curve::Linear, Within(accuracy));
}

Task LerpFunctions::lerpByTimeNotLocal(ObjectRef objectToMove, glm::vec3 targetPos, float time, float accuracy) {
  return TweenVector(objectToMove, Property::Position, targetPos, time, Curve::Linear, Within(accuracy));
}

Task LerpFunctions::moveXByTime(ObjectRef objectToMove, float targetX, float time, float accuracy) {
  GameObject* o = objectToMove.get();
  if (!o) co_return;
  const float startX = o->LocalPosition().x;
  tween::Progress progress(time);
  while ((o = objectToMove.get())) {
    glm::vec3 p = o->LocalPosition();
    if (std::fabs(p.x - targetX) <= accuracy) break;
    progress.Advance();
    p.x = tween::Lerp(startX, targetX, progress.F());
    o->SetLocalPosition(p);
    co_await NextFrame{};
  }
}

Task LerpFunctions::Throw(ObjectRef objectToMove, glm::vec3 targetPos, float time) {
  return TweenVector(objectToMove, Property::Position, targetPos, time, Curve::Linear, RatioReaches(1.0));
}

Task LerpFunctions::Move_Routine(ObjectRef transform, glm::vec3 to, float time) {
  return TweenVector(transform, Property::LocalPosition, to, time, Curve::DoubleSmoothStep, RatioReaches(1.0));
}

Task LerpFunctions::Move_RoutineNotLocal(ObjectRef transform, glm::vec3 to, float time) {
  return TweenVector(transform, Property::Position, to, time, Curve::DoubleSmoothStep, RatioReaches(1.0));
}

Task LerpFunctions::smoothMoveByTime(ObjectRef objectToMove, glm::vec3 end_pos, float time) {
  GameObject* o = objectToMove.get();
  if (!o) co_return;
  // The game clock is read in whole frames, so elapsed time carries no float drift.
  World& world = *World::Current();
  const int64_t startTick = world.NowTick();
  const double speed = time > 0.f ? 1.0 / static_cast<double>(time) : std::numeric_limits<double>::infinity();
  const double perFrame = speed * world.DeltaTime();
  const glm::vec3 startPos = o->LocalPosition();
  const glm::vec3 direction = end_pos - startPos;
  while ((o = objectToMove.get())) {
    const double elapsed = static_cast<double>(world.NowTick() - startTick) / World::kFramesPerSecond;
    double g = elapsed * speed;
    if (g < 1.0 && 1.0 - g < perFrame * 1e-3) g = 1.0;
    if (glm::distance2(o->LocalPosition(), end_pos) < 1e-10f || g >= 1.0) break;
    o->SetLocalPosition(startPos + direction * static_cast<float>(std::clamp(g, 0.0, 1.0)));
    co_await NextFrame{};
  }
}

Task LerpFunctions::smoothMove(ObjectRef objectToMove, glm::vec3 targetPos, float speed, float accuracy) {
  const float c = std::clamp(speed, 0.f, 1.f);
  GameObject* o;
  while ((o = objectToMove.get())) {
    const glm::vec3 p = o->LocalPosition();
    if (glm::distance(p, targetPos) <= accuracy) break;
    o->SetLocalPosition(tween::Lerp(p, targetPos, c));
    co_await NextFrame{};
  }
}

Task LerpFunctions::scaleByTime(ObjectRef objectToScale, glm::vec3 targetScale, float time, float accuracy) {
  return TweenVector(objectToScale, Property::LocalScale, targetScale, time, Curve::Linear, Within(accuracy));
}

Task LerpFunctions::rotateByTime(ObjectRef objectToRotate, glm::vec3 targetRotate, float time, float accuracy) {
  return TweenVector(objectToRotate, Property::EulerAngles, targetRotate, time, Curve::Linear,
                     WithinOrRatio(accuracy, 0.999));
}

Task LerpFunctions::rotateLocalEulerByTime(ObjectRef objectToRotate, glm::vec3 targetRotate, float time,
                                           float accuracy) {
  return TweenVector(objectToRotate, Property::LocalEulerAngles, targetRotate, time, Curve::Linear,
                     WithinOrRatio(accuracy, 0.999));
}

// One turn about x keeping the current y and z. The scene graph reads a pitch
// past 90 degrees back as the equivalent triple (180 - x, y + 180, z + 180), so
// taking y and z from the read-back each frame would flip the object half a
// turn back and forth. The y and z this task wrote are therefore kept while
// nobody else has turned the object; when someone has, the read-back is used,
// turned to the triple whose x lies nearer the x this task last wrote.
Task LerpFunctions::Rotate(ObjectRef obj, float duration) {
  GameObject* o = obj.get();
  if (!o) co_return;
  const double dt = World::Current()->DeltaTime();
  const double length = duration > 0.f ? duration : 0.0;
  const glm::vec3 startAngles = o->EulerAngles();
  const double x0 = startAngles.x;
  float lastX = startAngles.x, y = startAngles.y, z = startAngles.z;
  glm::quat written = o->Rotation();
  double elapsed = 0.0;
  while ((o = obj.get())) {
    if (elapsed >= length) break;
    const glm::quat now = o->Rotation();
    if (std::fabs(glm::dot(now, written)) < 1.f - 1e-6f) {
      const glm::vec3 e = o->EulerAngles();
      const bool flipped = AngleGap(e.x, 180.f - lastX) < AngleGap(e.x, lastX);
      y = flipped ? NormalizeAngle(e.y + 180.f) : e.y;
      z = flipped ? NormalizeAngle(e.z + 180.f) : e.z;
    }
    elapsed += dt;
    if (elapsed < length && length - elapsed < dt * 1e-3) elapsed = length;
    const double h = std::clamp(elapsed / length, 0.0, 1.0);
    lastX = static_cast<float>(std::fmod(x0 + 360.0 * h, 360.0));
    o->SetEulerAngles({lastX, y, z});
    written = o->Rotation();
    co_await NextFrame{};
  }
}

}  // namespace gs
