#pragma once
// The pictures the renderer draws from their shape alone, with no texture:
// signed distance functions in the shaders, so edges stay sharp at any size.
// The numbers are shared with the shader code (a picture's params.x).
#include <string_view>

namespace gs {
namespace shapes {

enum Shape : int {
  kSolid = 0,
  kRounded = 1,
  kPill = 2,
  kCircle = 3,
  kRing = 4,
  kGlow = 5,
  kCoin = 6,
  kFinger = 7,
  kAim = 8,
  kArrow = 9,
  kPause = 10,
  kGear = 11,
  kBeam = 12,
  kText = 13,
  kTexture = 14,
  kSpark = 15,
  kButton = 16,
};

}  // namespace shapes

// A picture name (Image.sprite, SpriteRenderer.sprite) as a shape:
//   ""/"solid" a plain rectangle; "rounded" rounded corners; "pill" fully
//   rounded ends; "circle"; "ring" a circle outline; "glow" a soft round
//   spot; "coin" a gold coin; "finger" a fingertip hint; "aim" a crosshair
//   circle; "arrow" an upward arrow; "pause" two bars; "gear" a cog;
//   "beam" a bright band; "spark" a soft spark; "button" a raised button face.
// Unknown names are rounded rectangles.
int ShapeOf(std::string_view picture);

}  // namespace gs
