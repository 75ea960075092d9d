/*
 * Finds a named widget's screen rectangle by asking UiSystem for its canvas rectangle and flipping
 * it to y down, or gives nothing at the first condition that fails.
 */
#include "platform/ui/widget_on_screen.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace gs {

std::optional<ScreenRect> WidgetOnScreen(const World& world, std::string_view name) {
  const GameObject* widget = world.Find(name);
  if (!widget || widget->IsDestroyed() || !widget->ActiveInHierarchy()) return std::nullopt;
  const GameObject* root = widget;
  while (root->Parent()) root = root->Parent();
  if (root == widget || !root->GetComponent<Canvas>()) return std::nullopt;

  const UiSystem* ui = world.FindSystem<UiSystem>();
  if (!ui) return std::nullopt;
  const CanvasRect rect = ui->WidgetRect(*widget);
  const glm::vec2 half = ui->VisibleCanvasSize() * 0.5f;
  const glm::vec2 centre = rect.Center();
  // The centre alone decides, so a widget partly past the edge is still reported, with a rectangle
  // that may reach outside the screen.
  if (std::abs(centre.x) > half.x || std::abs(centre.y) > half.y) return std::nullopt;
  // Canvas y runs up, the screen's down: the canvas's top left is its (min.x, max.y).
  const glm::vec2 topLeft = ui->CanvasToScreen({rect.min.x, rect.max.y});
  const glm::vec2 bottomRight = ui->CanvasToScreen({rect.max.x, rect.min.y});
  return ScreenRect{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

}  // namespace gs
