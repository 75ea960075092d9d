#pragma once
// The meshes the scene's templates draw, registered by name with the world's
// mesh library.

namespace gs {

class MeshLibrary;

void RegisterSceneMeshes(MeshLibrary& meshes);

}  // namespace gs
