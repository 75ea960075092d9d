/*
 * Fills a registry with the stock looks. Each is a shader fragment that sets c, and alpha too
 * where it blends, from values such as ndh, ndl and ndv that it doesn't declare itself.
 */
#include "platform/render/standard_looks.h"

#include "platform/render/look_registry.h"

namespace gs {

// Whole powers are written as products of squarings (Pow4 and the others,
// look_registry.h): the same values as pow(), without its exp2 and log2 a pixel.
void AddStandardLooks(LookRegistry& looks) {
  // The exponents add up: 64 + 16 + 8 + 2 = 90 for the tight highlight, 8 + 4 + 2 = 14 for the
  // faint, wide one.
  looks.Register({"lit", R"(
    float h2 = ndh * ndh, h8 = Pow8(ndh), h16 = h8 * h8, h64 = Pow4(h16);
    float specular = h64 * h16 * h8 * h2 * 1.7 + h8 * Pow4(ndh) * h2 * 0.12;  // ndh^90 and ndh^14
    c = base * (uAmbient + uLightColor * ndl * 0.8) + base * ndv * 0.3 + uLightColor * specular
      + (sky * 0.18 + vec3(window * 0.45)) * (0.35 + 0.65 * fres) + base * fres * 0.35;
)"});
  looks.Register({"metal", R"(
    float h4 = Pow4(ndh), h8 = h4 * h4, h16 = h8 * h8;
    float specular = h16 * h16 * h8 * h4 * 1.5;  // ndh^60
    c = base * (0.22 + 0.6 * ndl + 0.25 * ndv) + base * sky * 0.45 + mix(base, vec3(1.0), 0.6) * specular
      + base * window * 0.7 + base * fres * 0.5;
)"});
  looks.Register({"unlit", R"(
    c = vColor.rgb;
)"});
  // At fres 0 only 0.3 of the colour's alpha is left, at 1 all of it; specular and window are
  // added so highlights stay visible on a nearly clear body.
  looks.Register({"transparent", R"(
    float h2 = ndh * ndh, h8 = Pow8(ndh), h16 = h8 * h8;
    float specular = Pow4(h16) * h16 * h8 * h2 * 1.8;  // ndh^90
    c = base * (0.35 + 0.4 * ndl) + sky * 0.35 + vec3(specular) + vec3(window * 0.6) + base * fres * 0.8;
    alpha = clamp(vColor.a * (0.3 + 0.7 * fres) + specular + window * 0.3, 0.0, 1.0);
)",
                  Blend::Alpha});
  looks.Register({"additive", R"(
    c = vColor.rgb * (0.6 + 0.8 * ndv);
    alpha = vColor.a * (0.3 + 0.7 * ndv);
)",
                  Blend::Additive, /*fog=*/false});
  // ndv * sqrt(ndv) is ndv^1.5, which keeps the hot colour towards the middle.
  looks.Register({"emissive", R"(
    vec3 hot = mix(base, vec3(1.0, 0.95, 0.75), 0.55);
    float h8 = Pow8(ndh);
    c = mix(base * 1.15, hot * 1.3, ndv * sqrt(ndv)) + base * fres * 0.8 + vec3(Pow4(h8) * h8 * 0.6);  // ndh^40
)"});
  looks.Alias("gold", "metal");
  looks.Alias("glass", "transparent");
  looks.Alias("glow", "additive");
  looks.Alias("fire", "emissive");
}

}  // namespace gs
