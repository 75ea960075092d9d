#pragma once
// The screen, the canvas and the routing of touches to widgets.
//
// Canvas and screen. Widgets are laid out on a portrait canvas of 1080 x 1920
// units, origin at the centre, x right, y up. The screen shows the canvas at
//   scale = min(safeWidth / 1080, safeHeight / 1680)   (pixels per unit)
// where safeWidth x safeHeight is the screen less its safe-area insets: a
// phone is scaled by its width (the short side) whatever its height; a
// screen wider than 9:14 (a 3:4 tablet, a square or landscape window) by its
// height, so that the layout always has the 1680 units of height it needs
// (the pause menu clear of the level label, the settings panel of the top bar).
// Canvas points are measured from the screen's centre:
//   canvas = ((px - screenWidth / 2) / scale, (screenHeight / 2 - py) / scale)
// for a screen pixel (px, py) with the origin at the top left and y down.
// Screens of other shapes see more or less canvas above and below; each
// widget's Anchor (widgets.h) says which edge of the safe area it keeps to,
// and WidgetRect applies it. The default screen is 1080 x 1920 pixels, one
// pixel per unit and per point, with no insets: the layout as drawn.
//
// Touch targets. A widget that takes presses (a Button or TouchSurface) is
// drawn and touched at least kMinTouchDp device-independent pixels each way
// (a CSS pixel in a browser, a window point on the desktop; PixelRatio()
// pixels each), grown about its pivot, whatever its laid-out size.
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
// A touch the system cancels (it took the gesture) ends the press with
// neither a release nor a click: the widget no longer holds it
// (PressedWidget), and whoever follows a drag ends it there.
// One finger is followed at a time: the first one down; the others are ignored
// until it lifts. The pointer position follows that finger (and the mouse
// hovering when no finger is down).
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/touch_event.h"
#include "platform/ui/safe_area.h"

namespace gs {

class Button;
class TouchSurface;
enum class Anchor;

// An axis-aligned rectangle, in canvas units unless said otherwise.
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
  // The least canvas height a screen shows inside its safe area.
  static constexpr float kMinVisibleHeight = 1680.f;
  static constexpr float kMinTouchDp = 48.f;

  explicit UiSystem(World& world) : world_(world) {}

  // The screen: its size in pixels (below 1 taken as 1), pixels per
  // device-independent pixel (below 0.1 taken as 1), and its safe-area insets
  // in pixels (negative ones taken as 0; the safe area keeps at least a
  // pixel each way).
  void SetScreen(glm::ivec2 size, float pixelRatio, const SafeAreaInsets& insets);
  // A new size with the same pixel ratio and insets.
  void SetScreenSize(int width, int height);
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  float PixelRatio() const { return pixelRatio_; }
  const SafeAreaInsets& Insets() const { return insets_; }
  float CanvasScale() const { return scale_; }         // pixels per canvas unit
  glm::vec2 VisibleCanvasSize() const;                 // canvas units across the whole screen
  CanvasRect SafeCanvasRect() const { return safe_; }  // the safe area, in canvas units
  glm::vec2 ScreenToCanvas(glm::vec2 px) const;
  glm::vec2 CanvasToScreen(glm::vec2 canvas) const;
  // Where a widget with this anchor is drawn, relative to where the layout
  // puts it (canvas units; zero on the default screen).
  glm::vec2 AnchorOffset(Anchor anchor) const;
  // kMinTouchDp in canvas units on this screen.
  float MinTouchSize() const { return kMinTouchDp * pixelRatio_ / scale_; }

  // Pointer, in screen pixels (origin top left, y down).
  glm::vec2 PointerPosition() const { return pointer_; }
  bool IsPointerDown() const { return fingerDown_; }
  // The followed finger, which outlives a scene: what a scene started in
  // another process must start from to see the same touches the same way.
  struct Pointer {
    glm::vec2 position{0.f};
    bool down = false;
    int finger = 0;
  };
  Pointer GetPointer() const { return {pointer_, fingerDown_, finger_}; }
  void SetPointer(const Pointer& p) {
    pointer_ = p.position;
    fingerDown_ = p.down;
    finger_ = p.finger;
  }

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

  // Layout, for routing, the renderer and tests: where a widget is drawn and
  // touched, anchored and with its touch size, in canvas units.
  CanvasRect WidgetRect(const GameObject& widget) const;
  // The same in screen pixels: min is the top left corner, max the bottom
  // right (y down).
  CanvasRect WidgetScreenRect(const GameObject& widget) const;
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
  static bool IsTouchTarget(const GameObject& obj);
  static GameObject* HandlerOf(GameObject* hit);
  void Press(glm::vec2 px);
  void Release(glm::vec2 px);

  World& world_;
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  float pixelRatio_ = 1.f;
  SafeAreaInsets insets_;
  float scale_ = 1.f;
  CanvasRect safe_{{-540.f, -960.f}, {540.f, 960.f}};
  glm::vec2 pointer_{0.f};
  bool fingerDown_ = false;
  int finger_ = 0;
  ObjectRef pressed_;                          // the Button or TouchSurface object that took the press
  mutable std::vector<GameObject*> canvases_;  // scratch
};

}  // namespace gs
