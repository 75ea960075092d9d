#pragma once
// The rules of the view that the built-in player predicts, as pure functions
// beside the chain's (chain_rules.h): how the camera climbs, how a drag turns
// it around the column, and how far the tutorial's drag must go. The level
// controller, the camera and the interface apply them; the player reads the
// same functions backwards to drag the view where it wants it.
#include <cmath>

namespace gs::camera_rules {

// The camera climbs every frame by the level's speed, and by kCatchUpClimb
// instead while it stands more than maxDistanceFromBalls from the lowest
// jewel (far below it after a removal).
inline constexpr float kCatchUpClimb = 0.06f;
inline float ClimbPerFrame(float speed, float gapToLowest, float maxDistanceFromBalls) {
  return std::fabs(gapToLowest) > maxDistanceFromBalls ? kCatchUpClimb : speed;
}

// A drag turns the view from where it stood at the press: the finger's way
// across the screen since then, in quarters of the screen's width (maxWidth:
// integer division), times powerOfRotation degrees.
inline float QuarterWidth(int screenWidth) { return static_cast<float>(screenWidth / 4); }
// A screen narrower than 4 pixels counts its quarter as one pixel, rather
// than turn the view by an infinite angle.
inline float DragQuarters(float dragPixels, float quarterWidth) {
  return dragPixels / (quarterWidth >= 1.f ? quarterWidth : 1.f);
}
inline float TurnOfDrag(float quarters, int powerOfRotation) { return static_cast<float>(powerOfRotation) * quarters; }
// The same backwards, for a drag that is to turn the view by a chosen angle:
// the pixels of drag a degree of turn takes.
inline float DragPixelsPerDegree(float quarterWidth, int powerOfRotation) {
  return (quarterWidth >= 1.f ? quarterWidth : 1.f) / static_cast<float>(powerOfRotation);
}

// The tutorial's second lesson is learnt by a drag longer than this, across
// the screen.
inline constexpr float kLessonDragPixels = 5.f;

}  // namespace gs::camera_rules
