#pragma once
// The screen, the canvas and the routing of touches to widgets.
//
// Canvas and screen. Widgets are laid out on a portrait canvas of 1080 x 1920
// units, origin at the centre, x right, y up. The canvas is scaled to the
// screen keeping its aspect so that all of it is always visible:
//   scale = min(screenWidth / 1080, screenHeight / 1920)   (pixels per unit)
//   canvas = ((px - screenWidth / 2) / scale, (screenHeight / 2 - py) / scale)
// for a screen pixel (px, py) with the origin at the top left and y down. On a
// screen of another shape the canvas grows in the long direction (a taller
// phone sees more canvas above and below); VisibleCanvasSize says how much.
// The default screen is 1080 x 1920 pixels, one pixel per unit.
//
// Routing. Widgets are drawn in hierarchy order: a canvas's children in order,
// each after its parent, later siblings on top. A press goes to the topmost
// widget under the finger that takes presses: an active, enabled Button or
// TouchSurface, or an Image/RawImage/Text with raycastTarget set (these only
// block). Inactive objects take nothing and neither do their children. What
// is hit hands the press to the nearest Button or TouchSurface among itself
// and its ancestors, so a press on a button's label presses the button.
//   - Button: fires onClick when the same finger lifts over the same button
//     and the button is still pressable.
//   - TouchSurface: onPress on the finger's down, onRelease on its up if the
//     surface still takes touches (a surface switched off under the finger
//     gets no release).
// One finger is followed at a time: the first one down; the others are ignored
// until it lifts. The pointer position follows that finger (and the mouse
// hovering when no finger is down).
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/touch_event.h"

namespace gs {

class Button;
class TouchSurface;

// An axis-aligned rectangle in canvas units.
struct CanvasRect {
  glm::vec2 min{0.f};
  glm::vec2 max{0.f};
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  glm::vec2 Size() const { return max - min; }
};

class UiSystem : public WorldSystem {
 public:
  static constexpr float kCanvasWidth = 1080.f;
  static constexpr float kCanvasHeight = 1920.f;

  explicit UiSystem(World& world) : world_(world) {}

  // Screen, in pixels.
  void SetScreenSize(int width, int height);  // sizes below 1 are taken as 1
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  float CanvasScale() const { return scale_; }  // pixels per canvas unit
  glm::vec2 VisibleCanvasSize() const;          // canvas units across the whole screen
  glm::vec2 ScreenToCanvas(glm::vec2 px) const;
  glm::vec2 CanvasToScreen(glm::vec2 canvas) const;

  // Pointer, in screen pixels (origin top left, y down).
  glm::vec2 PointerPosition() const { return pointer_; }
  bool IsPointerDown() const { return fingerDown_; }

  // Input, delivered by the input system at the start of the frame.
  void HandleTouch(const TouchEvent& e);
  // Presses a named widget as a tap at its centre would: a Button's onClick,
  // or a TouchSurface's onPress then onRelease. Refused, with one log line
  // naming the widget and why, unless such a tap would act now (see
  // NamedPressRefusal). Returns whether a handler ran.
  bool PressNamed(std::string_view name);
  // Why a tap at the centre of the named widget would not act on it now, or
  // an empty string when it would: the widget must be live and shown, its
  // centre on the screen, the topmost thing there must hand the touch to it,
  // and it must be pressable with a handler.
  std::string NamedPressRefusal(std::string_view name) const;

  // Layout, for routing, the renderer and tests.
  CanvasRect WidgetRect(const GameObject& widget) const;
  // The topmost object taking presses under a screen point, or null.
  GameObject* WidgetAt(glm::vec2 screenPx) const;
  // The canvases of the live scene, bottom first (the order to draw them).
  void Canvases(std::vector<GameObject*>& out) const;
  // Every shown widget (an object under an active canvas whose every ancestor
  // is active), canvases included, in the order to draw them: bottom first.
  void DrawOrder(std::vector<GameObject*>& out) const;
  // The widget holding the current press, if any.
  GameObject* PressedWidget() const { return pressed_.get(); }

  void OnSceneUnload(World&) override;

 private:
  GameObject* HitInTree(GameObject& obj, glm::vec2 canvasPoint) const;
  static bool TakesPresses(const GameObject& obj);
  static GameObject* HandlerOf(GameObject* hit);
  void Press(glm::vec2 px);
  void Release(glm::vec2 px);

  World& world_;
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  float scale_ = 1.f;
  glm::vec2 pointer_{0.f};
  bool fingerDown_ = false;
  int finger_ = 0;
  ObjectRef pressed_;                          // the Button or TouchSurface object that took the press
  mutable std::vector<GameObject*> canvases_;  // scratch
};

}  // namespace gs
