#pragma once
// Interface widgets on the portrait canvas (1080 x 1920 units). A widget's
// position on the canvas is its object's local position (x right, y up, origin
// at the canvas centre unless its parent says otherwise); these components add
// the values the game reads and the renderer draws.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/render/texture.h"

namespace gs {

// Which part of the screen a widget keeps to. Layouts are drawn on the
// 1080 x 1920 canvas; a screen of another shape or with safe-area insets
// shows more or less canvas above and below it, and the anchor says where the
// widget goes then:
//   Top     keeps its distance from the canvas's top edge (y = 960) to the
//           top of the safe area: the HUD, the menu's top bar;
//   Bottom  keeps its distance from the bottom edge (y = -960) to the bottom
//           of the safe area: the play button, the end screens' buttons;
//   Centre  keeps its distance from the centre to the safe area's centre:
//           panels, titles, hints;
//   Inherit moves with its parent: the anchor of the nearest ancestor that
//           declares one (Centre when none does). Parts of a widget (labels,
//           icons, knobs) leave it so.
// Horizontally every anchor keeps to the safe area's centre. The anchor only
// shifts where the widget is drawn and touched (UiSystem::WidgetRect); its
// local position stays as laid out, so home positions, the hidden positions
// 2000 units above or below them and the slides between them are those of the
// layout on every screen. A stretched widget ignores it: it covers its parent
// (right under the canvas: the whole screen, under the insets too).
// The interface file sets it as "anchor": "top" | "bottom" | "centre".
enum class Anchor { Inherit, Top, Centre, Bottom };

// The widget's rectangle: its size in canvas units, placed so that the pivot
// point of the rectangle (0..1 on each axis, from the lower left) sits at the
// object's position. A stretched rectangle instead covers its parent widget's
// rectangle (for a widget right under the canvas: the whole visible screen),
// grown by sizeDelta and moved by the object's local position; full-screen
// backgrounds and touch surfaces use it.
class RectTransform : public Component<RectTransform> {
 public:
  glm::vec2 sizeDelta{100.f, 100.f};
  glm::vec2 pivot{0.5f, 0.5f};
  bool stretch = false;
  Anchor anchor = Anchor::Inherit;
};

// A picture with a tint colour and a fill amount (0..1 shows part of it,
// filled from the left).
class Image : public Component<Image> {
 public:
  glm::vec4 color{1.f};
  float fillAmount = 1.f;
  std::string sprite;         // a named picture the renderer knows ("rounded", "circle", ...)
  bool raycastTarget = true;  // takes presses
};

// A picture that shows a texture.
class RawImage : public Component<RawImage> {
 public:
  glm::vec4 color{1.f};
  std::shared_ptr<Texture> texture;
  bool raycastTarget = true;  // takes presses (and keeps them from what lies below)
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Component<Text> {
 public:
  std::string text;
  glm::vec4 color{1.f};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  float fontSize = 60.f;
  // Labels let presses through by default: a press on a label is meant for
  // the button or surface under it.
  bool raycastTarget = false;
};

}  // namespace gs
