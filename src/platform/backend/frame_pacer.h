#pragma once
// Turns wall-clock time between display frames into whole simulation steps
// of 1/60 s. The remainder carries over, so a 144 Hz display steps on some
// frames and not others, and a 30 Hz one steps twice a frame. A stall (a
// dragged window, a breakpoint) counts for at most kMaxLag: the game resumes
// where it was instead of racing through the missed time. Frame times within
// kSnap of a whole number of steps count as exactly that many, so a 60 Hz
// display's jitter never alternates between zero and two steps.
//
// A snapped step is taken a little early, and the time it borrowed is owed:
// the remainder may fall to -kSnap and the next frames pay it back. So the
// long-run rate is exactly 60 steps a second at any display rate (144 and
// 165 Hz frames land within kSnap of a step often; forgiving the debt made
// them run 3 % fast).
namespace gs {

class FramePacer {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr double kMaxLag = 0.25;
  static constexpr double kSnap = 0.002;

  // Adds `seconds` of wall time; returns the steps to run now.
  int Advance(double seconds);
  // Wall time not yet stepped, in -kSnap .. kStep: negative when a snapped
  // step ran ahead of the clock.
  double Lag() const { return lag_; }

 private:
  double lag_ = 0.0;
};

}  // namespace gs
