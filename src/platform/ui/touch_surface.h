#pragma once
// A widget that reports the finger itself rather than clicks: onPress when a
// finger goes down on it, onRelease when that finger lifts, wherever it is by
// then. Handlers are bound by the scene data.
//
// A surface that no longer takes touches when the finger lifts (a pause or a
// game over switched it off under a held finger) gets no release: the finger
// left it when it went; nor does one whose touch the system cancelled.
// Whoever follows a drag from onPress ends that drag when it sees the surface
// is no longer pressable or no longer holds the press (UiSystem::PressedWidget).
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
