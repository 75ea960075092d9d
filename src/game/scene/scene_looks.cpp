#include "game/scene/scene_looks.h"

#include <string>

#include "game/scene/scene_meshes.h"
#include "platform/render/look_registry.h"
#include "platform/render/mesh_library.h"

namespace gs {
namespace {

// Each facet gets its own depth of colour from its normal, as if light bounced
// inside the stone: some deep and saturated, some bright. The facets mirror a
// soft studio band (the sky above, the ground below) at their own angle, and
// flash white where they mirror the key light.
//
// The powers are products of squarings (ndh^30 and ndh^220 from ndh^2 .. ndh^128),
// exactly as pow() gave them, at a fraction of its cost per pixel.
constexpr const char* kGem = R"(
    vec3 deep = base * base * 0.85;
    float lift = clamp(0.25 + 0.55 * ndl + 0.35 * facet + 0.25 * ndv * ndv * ndv, 0.0, 1.25);
    vec3 body = mix(deep, base * 1.2, lift);
    float band = smoothstep(0.55, 0.8, R.y * 0.5 + 0.5 + (facet - 0.5) * 0.5);
    float h2 = ndh * ndh, h4 = h2 * h2, h8 = h4 * h4, h16 = h8 * h8, h64 = Pow4(h16);
    float glint = h16 * h8 * h4 * h2 * 0.7 + h64 * h64 * h64 * h16 * h8 * h4 * 2.2;
    float luma = dot(body, vec3(0.3, 0.59, 0.11));
    c = mix(vec3(luma), body, 1.35) + mix(base, vec3(1.0), 0.7) * band * 0.3 + uLightColor * glint
      + mix(base, vec3(1.0), 0.5) * fres * 0.3;
)";

// A colour's mark engraved in the table (scene_meshes.h): a dark groove the
// table's own colour runs down into, and a thin bright lip around it where the
// cut catches the light. Dark on every colour of the palette, light-edged on
// the darker facets around it. It fades out where the table is a few pixels
// across, where a mark would only be a smudge.
std::string GemMarking() {
  const float inscribed = kJewelTableRadius * 0.92388f;  // the octagon's inner circle (cos 22.5 degrees)
  return "    if (vObject.y > " + std::to_string(kJewelTableY - 0.005f) + ") {\n" + "      vec2 p = vObject.xz / " +
         std::to_string(inscribed) + ";\n" + R"(
      float d = MarkDistance(mark, p);
      float w = max(fwidth(d), 1e-4);
      float legible = 1.0 - smoothstep(0.2, 0.4, w);
      float groove = clamp(0.5 - d / w, 0.0, 1.0);
      float lip = clamp(0.5 - abs(d - 0.09) / w, 0.0, 1.0) * (1.0 - groove);
      vec3 deep = vColor.rgb * vColor.rgb * 0.18;
      c = mix(c, deep, groove * legible * 0.92) + vec3(0.35) * lip * legible;
    }
)";
}

// Wrapped diffuse keeps the shadow side in colour, the edges turn darker so it
// reads round, a broad satin sheen and a narrow highlight run down the lit
// side, and a thin rim of sky light keeps the silhouette off the background.
//
// The column is the largest lit thing on screen, so its pixels are kept cheap:
// the powers by squaring (ndh^240 as ndh^128 * ndh^64 * ndh^32 * ndh^16,
// exactly), and ndv^0.8 as ndv^0.75, two square roots, which no one can tell
// apart on a rounded edge.
constexpr const char* kColumn = R"(
    float wrap = clamp(dot(N, L) * 0.55 + 0.45, 0.0, 1.0);
    float round_ = 0.6 + 0.5 * sqrt(ndv * sqrt(ndv));
    float h16 = Pow16(ndh), h32 = h16 * h16, h64 = h32 * h32;
    float sheen = h16 * 0.08 + h64 * h64 * h64 * h32 * h16 * 0.5;
    c = base * (uAmbient * 0.7 + uLightColor * wrap * 0.8) * round_ + uLightColor * sheen
      + mix(base, sky, 0.5) * Pow4(1.0 - ndv) * 0.5;
)";

// Smooth bright colour, a hard white highlight and a rim that glows in its own
// colour, so a bonus reads as a toy on the helix.
constexpr const char* kEnamel = R"(
    float wrap = clamp(dot(N, L) * 0.5 + 0.5, 0.0, 1.0);
    float h4 = Pow4(ndh), h8 = h4 * h4, h64 = Pow8(h8);
    float specular = h64 * h4 * ndh * ndh * 1.3 + h8 * h4 * 0.15;  // ndh^70 and ndh^12
    vec3 enamel = vColor.rgb * mix(vShade, 1.0, 0.6);
    c = enamel * (0.45 + 0.7 * wrap) + uLightColor * specular + enamel * fres * 1.4 + vec3(window * 0.25);
)";

}  // namespace

void RegisterSceneLooks(World& world) {
  RegisterSceneMeshes(world.System<MeshLibrary>());
  LookRegistry& looks = world.System<LookRegistry>();
  looks.Register({"gem", kGem, Blend::Opaque, /*fog=*/true, GemMarking()});
  looks.Register({"column", kColumn});
  looks.Register({"enamel", kEnamel});
  looks.Alias("pickup", "enamel");
}

}  // namespace gs
