#pragma once
// The platform's own looks, registered first in every LookRegistry:
//   "lit"          glossy: key light, specular highlight, rim, a reflection of
//                  the background; look 0, what unknown names draw as
//   "metal"        gold-like: stronger, tinted reflections ("gold" too)
//   "unlit"        flat colour
//   "transparent"  glass: see-through body, bright edges and highlight ("glass" too)
//   "additive"     glow added onto what is behind, without fog ("glow" too)
//   "emissive"     a burning core that shines by itself ("fire" too)

namespace gs {

class LookRegistry;

void AddStandardLooks(LookRegistry& looks);

}  // namespace gs
