#pragma once
// The built-in player. It acts only through the same touch input a person or a
// script gives (presses, drags, releases, button presses), and only reads the
// game's state to decide. Each throw: predict where every jewel of the lowest
// coil will stand when a ball released now reaches its height (the helix keeps
// turning while the ball rises), find the aim that strikes a jewel where the
// ready ball's colour completes a run, else the lowest jewel, then drag the
// view there and release.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/object_ref.h"

namespace gs {

class World;

class AutoPlayer {
 public:
  explicit AutoPlayer(World& world);
  // Called before each frame: queues the input for this frame, if any.
  void Think();

  struct Aim {
    float ballAzimuth = 0.f;  // degrees, where the ready ball should rise
    int struck = -1;          // chain index expected to be struck
    int removed = 0;          // jewels expected to go (0: no run)
    float flightTime = 0.f;   // seconds until the ball strikes
  };
  // The best aim for the ready ball, from the current state. Exposed for tests.
  Aim ChooseAim() const;

 private:
  void PressButton(const char* name);
  void StartThrow(float minDrag);
  void Tap();
  void ThrowAtChest();
  // Drags the view so the ready ball rises at `ballAzimuth`, then releases.
  void DragAndRelease(float ballAzimuth, float minDrag);
  float ColumnTurnPerSecond() const { return turnPerFrame_ * 60.f; }
  void TrackColumnTurn();

  World& world_;
  int64_t wakeFrame_ = 0;
  int64_t lastButtonFrame_ = -1000;
  int scenes_ = -1;
  // Column turn tracking, from one chain object's azimuth frame to frame.
  ObjectRef tracked_;
  float trackedAzimuth_ = 0.f;
  float turnPerFrame_ = 0.f;
};

// Azimuth of a world point about the column's axis, in degrees 0..360, in the
// camera's convention: a camera at yaw a stands at (-sin a, -cos a) * radius.
float AzimuthOf(const glm::vec3& p);
float WrapDegrees(float d);  // into -180..180

}  // namespace gs
