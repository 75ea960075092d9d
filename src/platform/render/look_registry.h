#pragma once
// The looks a world's meshes are drawn with, by name (Material::shader).
// Looks are shader snippets their owner supplies as data, not parameters of
// one fixed shading model: light bouncing inside a cut stone or a lacquer's
// sheen is not a few numbers, and snippets keep the platform's program
// generic while the game owns its art.
//
// A look's `shading` is GLSL in the dialect GLSL 330 core and GLSL ES 300
// share, run for every pixel of a mesh. It must set `c` (vec3, the colour
// before fog) and may change `alpha` (float, the instance colour's alpha to
// begin with). Locals it declares stay its own. It may read:
//   N, V, L, H     unit normal (toward the viewer), to the camera, to the light, half vector
//   ndl, ndv, ndh  their dot products, clamped at 0
//   R              the view reflected about N
//   base           the instance colour times the mesh's baked shade
//   sky            the background's colours mirrored along R
//   window         a soft studio window's highlight along R, 0..1
//   fres           Fresnel term, (1 - ndv)^3
//   facet          a random number in 0..1 picked by the normal's direction: one
//                  per facet of a faceted mesh (its triangles' shared normal)
//   Pow2(x), Pow4(x), Pow8(x), Pow16(x)   x^2 .. x^16 by squaring, much cheaper
//                  than pow() at every pixel; products of them make other whole powers
//   vColor, vShade, vWorld, uLightColor, uAmbient, uSkyTop, uSkyBottom
//   vObject        the point in the mesh's own frame (before the instance's transform)
//
// A look that shows engraved marks (marks.h) has a `marking` snippet too: it
// runs after `shading`, only in the programs of instances that carry a mark
// while marks are switched on, and changes `c` (and `alpha`) where the mark
// lies. Besides the above it may read `mark` (int, 1..marks::kCount) and call
// MarkDistance(mark, p): the signed distance from p to the mark's outline, in
// the units of p, the mark filling the circle of radius 0.9 around the origin.
// A look without one draws its marked instances as unmarked ones.
//
// The platform's standard looks (standard_looks.h) come first, "lit" as look
// 0: an unknown name draws as "lit". The registry is one of the world's
// systems and lives across scene loads; registering a name that is known
// already keeps the first look (a different snippet under that name is
// logged), so a scene can register its looks each time it is built.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"

namespace gs {

// How a look's pixels meet what is behind them. Opaque looks blend as Alpha
// when the instance colour is see-through.
enum class Blend { Opaque = 0, Alpha = 1, Additive = 2 };

struct Look {
  std::string name;
  std::string shading;  // the GLSL snippet described above
  Blend blend = Blend::Opaque;
  bool fog = true;        // fades toward the background with distance
  std::string marking{};  // the GLSL snippet that engraves a mark, or none
};

class LookRegistry : public WorldSystem {
 public:
  // The kind of flat pictures in the scene (sprites, lines, particles): drawn
  // from their picture shape, not from a look.
  static constexpr int kFlat = -1;

  LookRegistry();
  explicit LookRegistry(World&) : LookRegistry() {}

  // Adds a look and returns its kind (its index); a known name returns the
  // kind it has.
  int Register(Look look);
  // Another name for a registered look; false when `name` is unknown or
  // `alias` is taken.
  bool Alias(std::string alias, std::string_view name);
  // The kind a material's shader name draws with: 0 ("lit") when unknown.
  int Find(std::string_view name) const;
  bool Has(std::string_view name) const;
  const Look& Get(int kind) const { return looks_[static_cast<size_t>(kind)]; }
  int Count() const { return static_cast<int>(looks_.size()); }

 private:
  int Lookup(std::string_view name) const;  // -1 when unknown

  std::vector<Look> looks_;
  struct Name {
    std::string name;
    int kind;
  };
  std::vector<Name> names_;  // looks' own names and their aliases
};

}  // namespace gs
