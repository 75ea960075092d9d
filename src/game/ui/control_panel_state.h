#pragma once
// What a press and a release on the game's touch surface mean right now.

namespace gs {

enum class ControlPanelState {
  Ball = 0,       // a drag aims, a release throws
  Laser = 1,      // a drag aims, a release does nothing (the laser fires by itself)
  Pause = 2,      // the level is over: a press tries to skip the finish animation
  Education = 3,  // the tutorial's lessons decide
};

}  // namespace gs
