/*
 * Maps a portrait canvas onto the current screen and turns finger events into handler calls on
 * widgets. SetScreen derives the scale and safe rectangle that the layout methods read, so
 * rectangles follow the latest screen. HandleTouch follows one finger: Press finds the widget
 * through WidgetAt and HandlerOf and keeps it in pressed_, where Release picks it up. Hit testing
 * walks the same canvases and trees as DrawOrder, but backwards, so what is drawn last is hit
 * first. PressNamed reaches the handlers without a finger, after the same hit test.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/touch_surface.h"
#include "platform/ui/widgets.h"

namespace gs {

void UiSystem::SetScreen(glm::ivec2 size, float pixelRatio, const SafeAreaInsets& insets) {
  screenWidth_ = std::max(size.x, 1);
  screenHeight_ = std::max(size.y, 1);
  pixelRatio_ = pixelRatio >= 0.1f ? pixelRatio : 1.f;  // NaN too
  const float w = static_cast<float>(screenWidth_);
  const float h = static_cast<float>(screenHeight_);
  // Insets that would leave no safe area are cut back, the second of a pair first.
  auto clamp = [](float v, float room) { return v > 0.f ? std::min(v, std::max(room, 0.f)) : 0.f; };
  // Each second inset gets only the room the first has left: on a screen 100 wide, insets of 80
  // and 50 become 80 and 19, so one pixel remains and scale_ stays above zero. A NaN fails v > 0
  // and becomes 0.
  insets_.left = clamp(insets.left, w - 1.f);
  insets_.right = clamp(insets.right, w - 1.f - insets_.left);
  insets_.top = clamp(insets.top, h - 1.f);
  insets_.bottom = clamp(insets.bottom, h - 1.f - insets_.top);
  const float safeWidth = w - insets_.left - insets_.right;
  const float safeHeight = h - insets_.top - insets_.bottom;
  // The tighter side wins: 1536 x 2048 without insets gives min(1.42, 1.22) = 1.22, so the height
  // shows 1680 units and the width about 1260.
  scale_ = std::min(safeWidth / kCanvasWidth, safeHeight / kMinVisibleHeight);
  safe_.min = glm::vec2(insets_.left - w * 0.5f, insets_.bottom - h * 0.5f) / scale_;
  safe_.max = glm::vec2(w * 0.5f - insets_.right, h * 0.5f - insets_.top) / scale_;
}

// Passes insets_ by reference to the method that overwrites it; this holds because SetScreen reads
// each field before it writes that field.
void UiSystem::SetScreenSize(int width, int height) { SetScreen({width, height}, pixelRatio_, insets_); }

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

// On a 1080 x 2340 screen with no insets the scale is 1 and safe_.max.y is 1170, so Top shifts by
// 1170 - 960 = 210: a widget laid out at y = 900 appears at 1110, still 60 below the edge.
glm::vec2 UiSystem::AnchorOffset(Anchor anchor) const {
  const glm::vec2 centre = safe_.Center();
  switch (anchor) {
    case Anchor::Top:
      return {centre.x, safe_.max.y - kCanvasHeight * 0.5f};
    case Anchor::Bottom:
      return {centre.x, safe_.min.y + kCanvasHeight * 0.5f};
    case Anchor::Inherit:
    case Anchor::Centre:
      break;
  }
  return centre;
}

namespace {
// The anchor of the widget or, when it inherits, of its nearest ancestor that
// declares one; the canvas itself declares none.
Anchor DeclaredAnchor(const GameObject& widget) {
  for (const GameObject* o = &widget; o->Parent(); o = o->Parent()) {
    const RectTransform* rect = o->GetComponent<RectTransform>();
    if (rect && rect->anchor != Anchor::Inherit) return rect->anchor;
  }
  return Anchor::Centre;
}
}  // namespace

CanvasRect UiSystem::WidgetRect(const GameObject& widget) const {
  const GameObject* parent = widget.Parent();
  if (!parent) {  // the canvas itself: the whole screen
    const glm::vec2 half = VisibleCanvasSize() * 0.5f;
    return {-half, half};
  }
  const RectTransform* rect = widget.GetComponent<RectTransform>();
  if (rect && rect->stretch) {
    // The parent's final rectangle already holds the parent's own anchor shift and touch growth; a
    // stretched widget returns before either step is applied to itself. A sizeDelta of -40 leaves
    // a margin of 20 on each side.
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
  const glm::vec2 offset = AnchorOffset(DeclaredAnchor(widget));
  const glm::vec2 a = glm::vec2(toCanvas * glm::vec4(lo, 0.f, 1.f)) + offset;
  const glm::vec2 b = glm::vec2(toCanvas * glm::vec4(hi, 0.f, 1.f)) + offset;
  CanvasRect r{glm::min(a, b), glm::max(a, b)};
  if (IsTouchTarget(widget)) {
    const float least = MinTouchSize();
    const glm::vec2 at = glm::vec2(toCanvas * glm::vec4(0.f, 0.f, 0.f, 1.f)) + offset;  // the pivot point
    // Each axis grows on its own with the pivot point held. With pixelRatio_ 3 and scale_ 1 the
    // least is 144 units: a width of 100 with pivot 0.5 at x = 200 goes from 150..250 to 128..272,
    // with pivot 0 from 200..300 to 200..344.
    for (int axis = 0; axis < 2; ++axis) {
      if (r.max[axis] - r.min[axis] >= least) continue;
      r.min[axis] = at[axis] - pivot[axis] * least;
      r.max[axis] = at[axis] + (1.f - pivot[axis]) * least;
    }
  }
  return r;
}

CanvasRect UiSystem::WidgetScreenRect(const GameObject& widget) const {
  const CanvasRect r = WidgetRect(widget);
  const glm::vec2 a = CanvasToScreen(r.min), b = CanvasToScreen(r.max);
  return {glm::min(a, b), glm::max(a, b)};
}

void UiSystem::Canvases(std::vector<GameObject*>& out) const {
  out.clear();
  for (GameObject* root : world_.Roots()) {
    const Canvas* canvas = root->GetComponent<Canvas>();
    if (canvas && canvas->Enabled() && !root->IsDestroyed()) out.push_back(root);
  }
  // Stable, so canvases of equal sortingOrder keep the order of Roots(). The loop above let in
  // only objects with a Canvas, which the comparison relies on.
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

// Looks at Enabled() alone, so a button with interactable off still counts: it takes the press and
// keeps its touch size, and Click then refuses.
bool UiSystem::IsTouchTarget(const GameObject& obj) {
  const Button* button = obj.GetComponent<Button>();
  const TouchSurface* surface = obj.GetComponent<TouchSurface>();
  return (button && button->Enabled()) || (surface && surface->Enabled());
}

GameObject* UiSystem::HitInTree(GameObject& obj, glm::vec2 canvasPoint) const {
  if (!obj.ActiveSelf() || obj.IsDestroyed()) return nullptr;  // hides its children too
  const auto& children = obj.Children();
  // Children first and last to first, the reverse of CollectShown, so the first match is the
  // topmost. A child is tested even where it sticks out of its parent's rectangle.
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
  for (GameObject* o = hit; o; o = o->Parent())
    if (IsTouchTarget(*o)) return o;
  return nullptr;  // a picture that only blocks
}

void UiSystem::Press(glm::vec2 px) {
  GameObject* target = HandlerOf(WidgetAt(px));
  // Set before the handler runs, so that the handler can see it through PressedWidget and a scene
  // unload during the handler can clear it. A null target also drops an old press.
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
    // Tested after onRelease, against the layout that handler left. A lift over the button's label
    // counts, since HandlerOf climbs from it to the button.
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
      // The finger's state is set before Press, so handlers read the new position and
      // IsPointerDown; on the way up it is likewise cleared before Release.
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
    case TouchEvent::Type::Cancel:
      if (!fingerDown_ || e.finger != finger_) return;
      fingerDown_ = false;
      pointer_ = e.position;
      pressed_ = ObjectRef();  // no release, no click: the touch never ended here
      return;
    case TouchEvent::Type::NamedPress:
      PressNamed(e.name);
      return;
    case TouchEvent::Type::Back:
    case TouchEvent::Type::Away:
      return;  // the app's (InputSystem)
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
  // Checked before the hit test, which knows no screen edges and would find widgets parked
  // outside: with half.y at 960, a centre at y = 2000 is refused.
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
  // An empty refusal means obj exists and has an enabled Button or TouchSurface with a handler,
  // which the lines below rely on. This method itself leaves pressed_ and the pointer alone.
  const std::string refusal = NamedPressRefusal(name);
  if (!refusal.empty()) {
    world_.GetLog().Write("Press of \"" + std::string(name) + "\" refused: " + refusal);
    return false;
  }
  GameObject* obj = world_.Find(name);
  if (Button* button = obj->GetComponent<Button>(); button && button->Enabled()) return button->Click();
  TouchSurface* surface = obj->GetComponent<TouchSurface>();
  // onPress may destroy the widget or load a scene, so keep is asked before obj is touched again.
  ObjectRef keep(obj);
  if (auto press = surface->onPress) press();
  if (!keep || obj->IsDestroyed()) return true;
  if (auto release = surface->onRelease; release && surface->IsPressable()) release();
  return true;
}

// Only the press is forgotten. fingerDown_ and finger_ stay, so a finger held across scenes is
// still followed, and its lift finds no widget to release.
void UiSystem::OnSceneUnload(World&) { pressed_ = ObjectRef(); }

}  // namespace gs
