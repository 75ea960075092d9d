#pragma once
// The renderer's shader bodies, in the dialect shared by GLSL 330 core and
// GLSL ES 300 (no #version line: GlProgram puts it in front). Fragment bodies
// are made per look (from the look's snippet) and per picture shape.
#include <string>
#include <string_view>

namespace gs {
struct Look;
}

namespace gs::shaders {

// The scene's meshes, sprites, lines and particles share one vertex body.
extern const std::string_view kMeshVertex;
// A look's program: its snippet between the shared terms and the fog, for
// smooth or faceted meshes (MeshData::faceted); `marked` adds the look's
// marking (Look::marking) for instances that carry a mark (marks.h).
std::string LookFragment(const Look& look, bool faceted, bool marked = false);
// Flat pictures in the scene of one shape (shapes::kSpark, kBeam, kGlow...);
// `marked` shows the instance's mark in the picture's middle.
std::string FlatFragment(int shape, bool marked = false);
// Interface quads of one shape: text from the atlas, a texture, a solid or
// vertex-coloured fill, or a shape's mask.
extern const std::string_view kUiVertex;
std::string UiFragment(int shape);

}  // namespace gs::shaders
