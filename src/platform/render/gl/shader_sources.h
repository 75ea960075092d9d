#pragma once
// The renderer's shader bodies, in the dialect shared by GLSL 330 core and
// GLSL ES 300 (no #version line: GlProgram puts it in front). The mesh
// program's fragment body is put together from the world's looks: one branch
// per look, chosen by the uniform uKind (the look's index; -1 for flat pictures).
#include <string>
#include <string_view>

namespace gs {
class LookRegistry;
}

namespace gs::shaders {

extern const std::string_view kMeshVertex;
std::string MeshFragment(const LookRegistry& looks);
extern const std::string_view kUiVertex;
extern const std::string_view kUiFragment;

}  // namespace gs::shaders
