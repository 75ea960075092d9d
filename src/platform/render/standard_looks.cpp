#include "platform/render/standard_looks.h"

#include "platform/render/look_registry.h"

namespace gs {

void AddStandardLooks(LookRegistry& looks) {
  looks.Register({"lit", R"(
    float specular = pow(ndh, 90.0) * 1.7 + pow(ndh, 14.0) * 0.12;
    c = base * (uAmbient + uLightColor * ndl * 0.8) + base * ndv * 0.3 + uLightColor * specular
      + (sky * 0.18 + vec3(window * 0.45)) * (0.35 + 0.65 * fres) + base * fres * 0.35;
)"});
  looks.Register({"metal", R"(
    float specular = pow(ndh, 60.0) * 1.5;
    c = base * (0.22 + 0.6 * ndl + 0.25 * ndv) + base * sky * 0.45 + mix(base, vec3(1.0), 0.6) * specular
      + base * window * 0.7 + base * fres * 0.5;
)"});
  looks.Register({"unlit", R"(
    c = vColor.rgb;
)"});
  looks.Register({"transparent", R"(
    float specular = pow(ndh, 90.0) * 1.8;
    c = base * (0.35 + 0.4 * ndl) + sky * 0.35 + vec3(specular) + vec3(window * 0.6) + base * fres * 0.8;
    alpha = clamp(vColor.a * (0.3 + 0.7 * fres) + specular + window * 0.3, 0.0, 1.0);
)",
                  Blend::Alpha});
  looks.Register({"additive", R"(
    c = vColor.rgb * (0.6 + 0.8 * ndv);
    alpha = vColor.a * (0.3 + 0.7 * ndv);
)",
                  Blend::Additive, /*fog=*/false});
  looks.Register({"emissive", R"(
    vec3 hot = mix(base, vec3(1.0, 0.95, 0.75), 0.55);
    c = mix(base * 1.15, hot * 1.3, pow(ndv, 1.5)) + base * fres * 0.8 + vec3(pow(ndh, 40.0) * 0.6);
)"});
  looks.Alias("gold", "metal");
  looks.Alias("glass", "transparent");
  looks.Alias("glow", "additive");
  looks.Alias("fire", "emissive");
}

}  // namespace gs
