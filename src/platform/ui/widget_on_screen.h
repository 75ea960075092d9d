#pragma once
// Where a named widget is on the screen, for tools outside the game (a
// browser test, a bug report) that want to touch it where a finger would:
// its rectangle in screen pixels (origin top left, y down), or nothing while
// it is hidden (inactive, or not under a canvas) or its centre is off the
// screen. Reading it changes nothing.
#include <optional>
#include <string_view>

namespace gs {

class World;

struct ScreenRect {
  float x = 0.f, y = 0.f;  // the top left corner
  float width = 0.f, height = 0.f;
};

std::optional<ScreenRect> WidgetOnScreen(const World& world, std::string_view name);

}  // namespace gs
