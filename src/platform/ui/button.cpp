#include "platform/ui/button.h"

namespace gs {

bool Button::IsPressable() const { return interactable && IsActiveAndEnabled(); }

bool Button::Click() {
  if (!IsPressable() || !onClick) return false;
  // A copy: the handler may rebind onClick, or load a scene, while it runs.
  auto handler = onClick;
  handler();
  return true;
}

}  // namespace gs
