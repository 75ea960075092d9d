#pragma once
// LerpFunctions: the game's tween routines. Each routine returns a frame task
// without running it; the caller starts it on one of its own components
// (`StartCoroutine(LerpFunctions::Move_Routine(ball, to, 0.2f))`) and may keep
// the handle to stop it. The first step runs inside the start and reads the
// start value from the target; every step first runs the routine's end test,
// then advances, writes and waits one frame.
//
// Every routine ends quietly as soon as its target no longer exists: targets are
// held through handles (ObjectRef, ComponentRef) that read as empty once the
// object is destroyed, and are checked before each step, so a destroyed target
// is never touched. An empty target ends the task at its first step.
//
// Progress (`ratio`) grows by delta time / `time` per step. It is kept in double
// and a ratio within a thousandth of one step below 1 counts as 1, so a tween of
// N frames' length lands in exactly its N-th step despite float rounding (the
// same forgiveness the frame clock gives to waits).
#include <glm/glm.hpp>

#include "game/tween/component_ref.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object_ref.h"
#include "platform/core/task.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/widgets.h"

namespace gs {

class LerpFunctions {
 public:
  LerpFunctions() = delete;

  // --- Motion -------------------------------------------------------------
  // Waits `time` seconds, then switches `g` off.
  static Task Deactivate(ObjectRef g, float time);
  // Local position, linear; ends once within `accuracy` of the target (not moved onto it).
  static Task lerpByTime(ObjectRef objectToMove, glm::vec3 targetPos, float time, float accuracy);
  // World position, linear; ends once within `accuracy`.
  static Task lerpByTimeNotLocal(ObjectRef objectToMove, glm::vec3 targetPos, float time, float accuracy);
  // Local x only, linear; y and z keep their current values.
  static Task moveXByTime(ObjectRef objectToMove, float targetX, float time, float accuracy);
  // World position along a straight line at constant speed; lands exactly on the target.
  static Task Throw(ObjectRef objectToMove, glm::vec3 targetPos, float time);
  // Local position on a double smooth step (slow start, slow landing); lands exactly on `to`.
  static Task Move_Routine(ObjectRef transform, glm::vec3 to, float time);
  // World position, same curve.
  static Task Move_RoutineNotLocal(ObjectRef transform, glm::vec3 to, float time);
  // Local position by the game clock; never writes `end_pos` itself.
  static Task smoothMoveByTime(ObjectRef objectToMove, glm::vec3 end_pos, float time);
  // Each frame closes the fraction `speed` (clamped to 0..1) of the remaining gap.
  static Task smoothMove(ObjectRef objectToMove, glm::vec3 targetPos, float speed, float accuracy);
  // Local scale, linear; ends once within `accuracy`.
  static Task scaleByTime(ObjectRef objectToScale, glm::vec3 targetScale, float time, float accuracy);
  // World Euler angles, linear per angle with no wrap-around; ends within
  // `accuracy` or once the progress reaches 0.999.
  static Task rotateByTime(ObjectRef objectToRotate, glm::vec3 targetRotate, float time, float accuracy);
  // Local Euler angles, as rotateByTime.
  static Task rotateLocalEulerByTime(ObjectRef objectToRotate, glm::vec3 targetRotate, float time, float accuracy);
  // One full turn about the world Euler x angle in `duration` seconds, ending where it started.
  static Task Rotate(ObjectRef obj, float duration);

  // --- Values and fades ---------------------------------------------------
  // Width of the size delta: each frame closes the fraction `speed` of the gap; height unchanged.
  static Task smoothChangeSizeDelta(ComponentRef<RectTransform> obj, float to, float speed, float accuracy);
  // Volume, linear; ends within 0.01 of `end`.
  static Task smoothAudioFloat(ComponentRef<AudioSource> start, float end, float time);
  // A value kept inside the task: in effect a wait of a little less than `time`.
  static Task smoothFloat(float start, float end, float time);
  // Fill amount, linear; ends within 0.001 of `am`.
  static Task smoothFillAmount(ComponentRef<Image> img, float am, float time);
  // A label's font size, linear; lands on `to`.
  static Task fontSizeByTime(ComponentRef<Text> text, float to, float time);
  // Alpha fades: only alpha changes; red, green and blue are the target's own at each step.
  static Task alphaToZero(ComponentRef<Image> s, float time);
  static Task alphaToOne(ComponentRef<Image> s, float time);
  // Starts from the image's current alpha (`from` has no effect); logs "from alpha to alpha".
  static Task fromAlphaToAlpha(ComponentRef<Image> s, float from, float to, float time);
  static Task alphaToZeroRaw(ComponentRef<RawImage> s, float time, float limit);
  static Task alphaToOneRaw(ComponentRef<RawImage> s, float time);
  static Task alphaToZeroSprite(ComponentRef<SpriteRenderer> s, float time);
  static Task alphaToOneSprite(ComponentRef<SpriteRenderer> s, float time);
  // Only raises alpha: a sprite already at or above `dest` is left alone.
  static Task alphaToFloatSprite(ComponentRef<SpriteRenderer> s, float dest, float time);
  static Task alphaToZeroText(ComponentRef<Text> s, float time);
  static Task alphaToOneText(ComponentRef<Text> s, float time);
  // Counts the Text label on `t` from `from` to `to`, fast at first and one by
  // one near the end (`speed` has no effect).
  static Task smoothNumberChange(ObjectRef t, int from, int to, int speed);
};

}  // namespace gs
