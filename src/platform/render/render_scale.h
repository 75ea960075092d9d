#pragma once
// The resolution frames are drawn at, chosen from the measured frame times,
// so that a dense screen on a slow GPU (a phone's browser at three pixels per
// CSS pixel) still gets its sixty frames a second. The surface draws the frame
// that much smaller and the device stretches it over the screen (a browser's
// compositor scales the canvas: Surface::SetResolution); the layout and input
// keep the full size.
//
// The scale is in pixels per point (per CSS pixel), within a range: never above
// the device's pixel ratio, never below one pixel per point. It starts at the
// highest. Frames are measured in windows of half a second: a window whose
// frames come slower than 57 a second lowers the scale at once to what its
// time says would fit (the scene's cost grows with its pixels, the square of
// the scale), in steps of an eighth of a pixel. Rising is cautious: after a
// few seconds of windows at full speed it tries one step up; if that step is
// slow it goes back, and waits twice as long before the next try (up to a
// minute), so a scale that does not fit is never tried over and over. A frame
// that took longer than a quarter second (a hidden page, a scene load, a
// shader compile) measures nothing. The changes are therefore rare, and
// mostly in the first seconds.
//
// Dynamic resolution as consoles do it reads the GPU's own frame time; a web
// page has only its frame callback's interval, which is what this takes.
#include "platform/core/world.h"

namespace gs {

class RenderScale : public WorldSystem {
 public:
  // Frames a second under which a window counts as slow, and at which one
  // counts as fast (a window between the two changes nothing).
  static constexpr double kSlowFrameRate = 57.0;
  static constexpr double kFastFrameRate = 59.0;
  static constexpr double kWindowSeconds = 0.5;
  static constexpr double kLongestFrame = 0.25;  // longer frames are not measured
  static constexpr float kStep = 0.125f;         // pixels per point
  static constexpr double kFirstRiseWait = 3.0;  // seconds of fast windows before a step up
  static constexpr double kLongestRiseWait = 60.0;

  RenderScale() = default;
  explicit RenderScale(World&) {}

  // The range in pixels per point; a new range starts again at its highest.
  // `lowest` above `highest` is taken as `highest`.
  void SetRange(float lowest, float highest);
  // One display frame, `seconds` of wall time after the last.
  void Frame(double seconds);

  float Scale() const { return scale_; }
  // The share of the full resolution drawn: Scale() over the highest.
  float Fraction() const { return highest_ > 0.f ? scale_ / highest_ : 1.f; }
  float Lowest() const { return lowest_; }
  float Highest() const { return highest_; }
  int Changes() const { return changes_; }

 private:
  void EndWindow(double meanSeconds);
  void Set(float scale);
  float Quantized(float scale) const;  // down to a whole number of steps above the lowest

  float lowest_ = 1.f, highest_ = 1.f, scale_ = 1.f;
  double windowSeconds_ = 0.0;
  int windowFrames_ = 0;
  double settle_ = 0.0;   // seconds of frames not measured after a change
  double fastFor_ = 0.0;  // seconds of fast windows in a row
  double riseWait_ = kFirstRiseWait;
  float beforeRise_ = 0.f;  // the scale before a step up being tried, or 0
  double riseTried_ = 0.0;  // seconds since that step
  int changes_ = 0;
};

}  // namespace gs
