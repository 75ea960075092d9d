/*
 * Tells UiSystem whether a surface may run its handlers now.
 */
#include "platform/ui/touch_surface.h"

namespace gs {

bool TouchSurface::IsPressable() const { return IsActiveAndEnabled(); }

}  // namespace gs
