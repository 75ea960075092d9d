#pragma once
// A button: a widget whose onClick handler (bound by the scene data) runs when
// a press that began on the button is released over it, the way players
// expect of a phone's buttons: sliding off before lifting cancels. A button
// that is not interactable still takes the press, so nothing under it sees
// it, but does nothing with it.
#include <functional>
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace gs {

class Button : public Component<Button> {
 public:
  bool interactable = true;
  std::function<void()> onClick;
  // The tint the renderer multiplies into the button's image while it is not
  // interactable.
  glm::vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  // Active in the hierarchy, enabled and interactable.
  bool IsPressable() const;
  // Runs onClick if pressable; returns whether it ran.
  bool Click();
};

}  // namespace gs
