#pragma once
// A widget that reports the finger itself rather than clicks: onPress when a
// finger goes down on it, onRelease when that finger lifts, wherever it is by
// then. Handlers are bound by the scene data.
//
// The release always reaches the surface that had the press, even when the
// surface was switched off while the finger was down (a pause or a game over
// hides the game's touch surface under a held finger): otherwise the press
// handler's drag would never end and would follow the next tap elsewhere.
#include <functional>

#include "platform/core/behaviour.h"

namespace gs {

class TouchSurface : public Component<TouchSurface> {
 public:
  std::function<void()> onPress;
  std::function<void()> onRelease;

  // Active in the hierarchy and enabled.
  bool IsPressable() const;
};

}  // namespace gs
