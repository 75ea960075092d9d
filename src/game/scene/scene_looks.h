#pragma once
// What the scene draws with, registered with the world's renderer data: its
// meshes (scene_meshes.h) and its own looks on top of the platform's standard
// ones. The looks a template's material can name (Material::shader):
//   "gem"     a cut stone: facets of their own depth of colour, glints (the jewels)
//   "column"  lacquer: wrapped light, darker edges, a satin sheen
//   "enamel"  a bright toy among the stones, never one more jewel (the bonus pickups; "pickup" too)
// and the platform's "lit", "metal", "unlit", "transparent", "additive", "emissive".
// Called each time the scene is built; what is registered already stays.

namespace gs {

class World;

void RegisterSceneLooks(World& world);

}  // namespace gs
