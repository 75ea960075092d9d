#pragma once
// The renderer's shader bodies, in the dialect shared by GLSL 330 core and
// GLSL ES 300 (no #version line: GlProgram puts it in front).
#include <string_view>

namespace gs::shaders {

// Shading kinds of the mesh program (uniform uKind).
enum MeshKind : int {
  kLit = 0,
  kMetal = 1,
  kUnlit = 2,
  kTransparent = 3,
  kAdditive = 4,
  kEmissive = 5,
  kFlat = 6,
  kGem = 7,
  kColumn = 8,
  kEnamel = 9
};

// Picture shapes (mesh program's kFlat instances: params.x; interface vertices: params.x).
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

extern const std::string_view kMeshVertex;
extern const std::string_view kMeshFragment;
extern const std::string_view kUiVertex;
extern const std::string_view kUiFragment;

}  // namespace gs::shaders
