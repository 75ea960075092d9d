#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/touch_surface.h"
#include "platform/ui/widgets.h"

namespace gs {

void UiSystem::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
  scale_ = std::min(static_cast<float>(screenWidth_) / kCanvasWidth, static_cast<float>(screenHeight_) / kCanvasHeight);
}

glm::vec2 UiSystem::VisibleCanvasSize() const {
  return glm::vec2(static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)) / scale_;
}

glm::vec2 UiSystem::ScreenToCanvas(glm::vec2 px) const {
  const glm::vec2 half(static_cast<float>(screenWidth_) * 0.5f, static_cast<float>(screenHeight_) * 0.5f);
  return glm::vec2(px.x - half.x, half.y - px.y) / scale_;
}

glm::vec2 UiSystem::CanvasToScreen(glm::vec2 canvas) const {
  const glm::vec2 half(static_cast<float>(screenWidth_) * 0.5f, static_cast<float>(screenHeight_) * 0.5f);
  return glm::vec2(half.x + canvas.x * scale_, half.y - canvas.y * scale_);
}

CanvasRect UiSystem::WidgetRect(const GameObject& widget) const {
  const GameObject* parent = widget.Parent();
  if (!parent) {  // the canvas itself: the whole screen
    const glm::vec2 half = VisibleCanvasSize() * 0.5f;
    return {-half, half};
  }
  const RectTransform* rect = widget.GetComponent<RectTransform>();
  if (rect && rect->stretch) {
    const CanvasRect outer = WidgetRect(*parent);
    const glm::vec2 offset(widget.LocalPosition());
    return {outer.min - rect->sizeDelta * 0.5f + offset, outer.max + rect->sizeDelta * 0.5f + offset};
  }
  // A negative size (a bar whose target width fell below zero) is an empty
  // rectangle at the pivot, not one mirrored to the other side.
  const glm::vec2 size = rect ? glm::max(rect->sizeDelta, glm::vec2(0.f)) : glm::vec2(0.f);
  const glm::vec2 pivot = rect ? rect->pivot : glm::vec2(0.5f);
  const glm::vec2 lo = -pivot * size;
  const glm::vec2 hi = (glm::vec2(1.f) - pivot) * size;
  // Relative to the canvas object, whose own transform does not count.
  const GameObject* root = parent;
  while (root->Parent()) root = root->Parent();
  const glm::mat4 toCanvas = glm::inverse(root->LocalToWorld()) * widget.LocalToWorld();
  const glm::vec2 a(toCanvas * glm::vec4(lo, 0.f, 1.f));
  const glm::vec2 b(toCanvas * glm::vec4(hi, 0.f, 1.f));
  return {glm::min(a, b), glm::max(a, b)};
}

void UiSystem::Canvases(std::vector<GameObject*>& out) const {
  out.clear();
  for (GameObject* root : world_.Roots()) {
    const Canvas* canvas = root->GetComponent<Canvas>();
    if (canvas && canvas->Enabled() && !root->IsDestroyed()) out.push_back(root);
  }
  std::stable_sort(out.begin(), out.end(), [](const GameObject* a, const GameObject* b) {
    return a->GetComponent<Canvas>()->sortingOrder < b->GetComponent<Canvas>()->sortingOrder;
  });
}

namespace {
void CollectShown(GameObject& obj, std::vector<GameObject*>& out) {
  if (!obj.ActiveSelf() || obj.IsDestroyed()) return;
  out.push_back(&obj);
  for (GameObject* child : obj.Children()) CollectShown(*child, out);
}
}  // namespace

void UiSystem::DrawOrder(std::vector<GameObject*>& out) const {
  out.clear();
  Canvases(canvases_);
  for (GameObject* canvas : canvases_) CollectShown(*canvas, out);
}

bool UiSystem::TakesPresses(const GameObject& obj) {
  if (!obj.GetComponent<RectTransform>()) return false;
  for (const auto& c : obj.Components()) {
    if (!c->Enabled()) continue;
    const Behaviour* b = c.get();
    if (ComponentCast<Button>(b) || ComponentCast<TouchSurface>(b)) return true;
    if (auto* image = ComponentCast<Image>(b); image && image->raycastTarget) return true;
    if (auto* raw = ComponentCast<RawImage>(b); raw && raw->raycastTarget) return true;
    if (auto* text = ComponentCast<Text>(b); text && text->raycastTarget) return true;
  }
  return false;
}

GameObject* UiSystem::HitInTree(GameObject& obj, glm::vec2 canvasPoint) const {
  if (!obj.ActiveSelf() || obj.IsDestroyed()) return nullptr;  // hides its children too
  const auto& children = obj.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (GameObject* hit = HitInTree(**it, canvasPoint)) return hit;
  if (TakesPresses(obj) && WidgetRect(obj).Contains(canvasPoint)) return &obj;
  return nullptr;
}

GameObject* UiSystem::WidgetAt(glm::vec2 screenPx) const {
  const glm::vec2 p = ScreenToCanvas(screenPx);
  Canvases(canvases_);
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
    if (GameObject* hit = HitInTree(**it, p)) return hit;
  return nullptr;
}

GameObject* UiSystem::HandlerOf(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->Parent()) {
    const Button* button = o->GetComponent<Button>();
    const TouchSurface* surface = o->GetComponent<TouchSurface>();
    if ((button && button->Enabled()) || (surface && surface->Enabled())) return o;
  }
  return nullptr;  // a picture that only blocks
}

void UiSystem::Press(glm::vec2 px) {
  GameObject* target = HandlerOf(WidgetAt(px));
  pressed_ = target;
  if (!target) return;
  if (TouchSurface* surface = target->GetComponent<TouchSurface>();
      surface && surface->IsPressable() && surface->onPress) {
    auto handler = surface->onPress;  // the handler may rebind it or load a scene
    handler();
  }
}

void UiSystem::Release(glm::vec2 px) {
  GameObject* target = pressed_.get();
  pressed_ = ObjectRef();
  if (!target) return;
  if (TouchSurface* surface = target->GetComponent<TouchSurface>();
      surface && surface->IsPressable() && surface->onRelease) {
    auto handler = surface->onRelease;
    handler();
    if (target->IsDestroyed()) return;
  }
  if (Button* button = target->GetComponent<Button>()) {
    if (HandlerOf(WidgetAt(px)) == target) button->Click();
  }
}

void UiSystem::HandleTouch(const TouchEvent& e) {
  switch (e.type) {
    case TouchEvent::Type::Down:
      if (fingerDown_) {
        if (e.finger == finger_) pointer_ = e.position;  // a repeated down of the held finger
        return;
      }
      fingerDown_ = true;
      finger_ = e.finger;
      pointer_ = e.position;
      Press(e.position);
      return;
    case TouchEvent::Type::Move:
      if (!fingerDown_ || e.finger == finger_) pointer_ = e.position;
      return;
    case TouchEvent::Type::Up:
      if (!fingerDown_) {
        pointer_ = e.position;  // a lift whose press this screen never saw
        return;
      }
      if (e.finger != finger_) return;
      fingerDown_ = false;
      pointer_ = e.position;
      Release(e.position);
      return;
    case TouchEvent::Type::NamedPress:
      PressNamed(e.name);
      return;
  }
}

std::string UiSystem::NamedPressRefusal(std::string_view name) const {
  GameObject* obj = world_.Find(name);
  if (!obj || obj->IsDestroyed()) return "no such widget";
  if (!obj->ActiveInHierarchy()) return "not active";
  const Button* button = obj->GetComponent<Button>();
  const TouchSurface* surface = obj->GetComponent<TouchSurface>();
  if (button && !button->Enabled()) button = nullptr;
  if (!button && !(surface && surface->Enabled())) return "takes no presses";
  const glm::vec2 centre = WidgetRect(*obj).Center();
  const glm::vec2 half = VisibleCanvasSize() * 0.5f;
  if (std::abs(centre.x) > half.x || std::abs(centre.y) > half.y) return "off screen";
  if (const GameObject* taker = HandlerOf(WidgetAt(CanvasToScreen(centre))); taker != obj)
    return taker ? "covered by \"" + taker->name + "\"" : "covered";
  if (button) {
    if (!button->IsPressable()) return "not interactable";
    if (!button->onClick) return "no handler";
  } else {
    if (!surface->IsPressable()) return "not interactable";
    if (!surface->onPress && !surface->onRelease) return "no handler";
  }
  return {};
}

bool UiSystem::PressNamed(std::string_view name) {
  const std::string refusal = NamedPressRefusal(name);
  if (!refusal.empty()) {
    world_.GetLog().Write("Press of \"" + std::string(name) + "\" refused: " + refusal);
    return false;
  }
  GameObject* obj = world_.Find(name);
  if (Button* button = obj->GetComponent<Button>(); button && button->Enabled()) return button->Click();
  TouchSurface* surface = obj->GetComponent<TouchSurface>();
  ObjectRef keep(obj);
  if (auto press = surface->onPress) press();
  if (!keep || obj->IsDestroyed()) return true;
  if (auto release = surface->onRelease; release && surface->IsPressable()) release();
  return true;
}

void UiSystem::OnSceneUnload(World&) { pressed_ = ObjectRef(); }

}  // namespace gs
