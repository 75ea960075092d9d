#pragma once
// Marks a root object as a canvas: its descendants are the interface widgets,
// laid out in canvas units (1080 x 1920 for the portrait screen, origin at the
// centre, x right, y up). The canvas object's own transform is not used.
// Canvases with a higher sortingOrder are drawn over (and take presses before)
// lower ones; equal orders go by scene order, later on top.
#include "platform/core/behaviour.h"

namespace gs {

class Canvas : public Component<Canvas> {
 public:
  int sortingOrder = 0;
};

}  // namespace gs
