#pragma once
// The meshes the scene's templates draw, registered by name with the world's
// mesh library.

namespace gs {

class MeshLibrary;

// The jewel's table, its flat top (in the jewel's own frame: the plane
// y = kJewelTableY, an octagon of corner radius kJewelTableRadius around the
// y axis), where the gem look engraves a colour's mark. The far jewel keeps the
// same table, so the mark stays as long as it can be seen.
inline constexpr float kJewelTableY = 0.32f;
inline constexpr float kJewelTableRadius = 0.27f;

void RegisterSceneMeshes(MeshLibrary& meshes);

}  // namespace gs
