#pragma once
// Engraved marks: six small shapes a renderer can draw over an instance that
// carries one, so that things told apart by colour can also be told apart by
// shape (for players who see some colours alike).
//
// An instance carries a mark through its renderer: a mesh renderer's "_Mark"
// property (MeshRenderer::kMark, in its property block next to "_Color", so it
// travels with every copy of a template) or a sprite's `mark`. Marks are drawn
// only while the world's MarkSwitch is on; with it off an instance draws
// exactly as one without a mark, by the same programs.
//
// Where a mark goes on a mesh is the look's business (Look::marking: a stone
// engraves it on its table); a flat picture shows it in its middle, in its own
// colour. The shapes are signed distances in the shaders (MarkDistance, in
// gl/shader_sources.cpp), numbered as below.
//
// The six differ in outline, not in size or turn: a stone turns on the helix
// and sways, so a square and a diamond (one shape at two turns) would read as
// the same mark; a ring is the sixth instead.

#include "platform/core/world.h"

namespace gs {

namespace marks {

enum Mark : int {
  kNone = 0,
  kDisc = 1,
  kTriangle = 2,
  kSquare = 3,
  kCross = 4,
  kRing = 5,
  kStar = 6,
};
inline constexpr int kCount = 6;  // the marks from kDisc to kStar

}  // namespace marks

class MarkSwitch : public WorldSystem {
 public:
  MarkSwitch() = default;
  explicit MarkSwitch(World&) {}

  bool on = false;  // draw the marks the instances carry
};

}  // namespace gs
