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
constexpr const char* kGem = R"(
    float facet = fract(sin(dot(floor(N * 7.0 + 0.5), vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    vec3 deep = base * base * 0.85;
    float lift = clamp(0.25 + 0.55 * ndl + 0.35 * facet + 0.25 * pow(ndv, 3.0), 0.0, 1.25);
    vec3 body = mix(deep, base * 1.2, lift);
    float band = smoothstep(0.55, 0.8, R.y * 0.5 + 0.5 + (facet - 0.5) * 0.5);
    float glint = pow(ndh, 30.0) * 0.7 + pow(ndh, 220.0) * 2.2;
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
constexpr const char* kColumn = R"(
    float wrap = clamp(dot(N, L) * 0.55 + 0.45, 0.0, 1.0);
    float round_ = 0.6 + 0.5 * pow(ndv, 0.8);
    float sheen = pow(ndh, 16.0) * 0.08 + pow(ndh, 240.0) * 0.5;
    c = base * (uAmbient * 0.7 + uLightColor * wrap * 0.8) * round_ + uLightColor * sheen
      + mix(base, sky, 0.5) * pow(1.0 - ndv, 4.0) * 0.5;
)";

// Smooth bright colour, a hard white highlight and a rim that glows in its own
// colour, so a bonus reads as a toy on the helix.
constexpr const char* kEnamel = R"(
    float wrap = clamp(dot(N, L) * 0.5 + 0.5, 0.0, 1.0);
    float specular = pow(ndh, 70.0) * 1.3 + pow(ndh, 12.0) * 0.15;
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
