// Fuzzes the tuning reader: whatever the text, reading the level's tuning and
// every field with every getter either gives a value of its kind, finite and
// in range, or throws TuningError. Any other exception escaping is a crash.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/scene/level_tuning.h"
#include "game/scene/tuning_reader.h"

namespace {

using gs::TuningError;
using gs::TuningReader;

void Check(bool good) {
  if (!good) std::abort();
}

// Limits as the getters compare them: in float.
bool Finite(float v, double limit) { return std::isfinite(v) && std::fabs(v) <= static_cast<float>(limit); }

template <class Read>
void Try(Read read) {
  try {
    read();
  } catch (const TuningError&) {
  }
}

// Every getter on every field, and into nested objects a few levels down.
void Walk(const TuningReader& t, const nlohmann::json& doc, int depth) {
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string field = it.key();
    const nlohmann::json& value = it.value();
    Try([&] { Check(Finite(t.Float(field), 1e30)); });
    Try([&] {
      const float f = t.Float(field, 0.f, 1.f);
      Check(f >= 0.f && f <= 1.f);
    });
    Try([&] {
      const int i = t.Int(field, -5, 1000);
      Check(i >= -5 && i <= 1000);
    });
    Try([&] { t.Bool(field); });
    Try([&] { t.String(field); });
    Try([&] {
      const glm::vec3 v = t.Vec3(field);
      for (int i = 0; i < 3; ++i) Check(Finite(v[i], TuningReader::kMaxMagnitude));
    });
    Try([&] {
      const glm::vec4 c = t.Color(field);
      for (int i = 0; i < 4; ++i) Check(c[i] >= 0.f && c[i] <= 1.f);
    });
    Try([&] {
      for (const glm::vec4& c : t.Colors(field))
        for (int i = 0; i < 4; ++i) Check(c[i] >= 0.f && c[i] <= 1.f);
    });
    Try([&] {
      for (float f : t.Floats(field)) Check(Finite(f, TuningReader::kMaxMagnitude));
    });
    if (value.is_object() && depth < 4) Try([&] { Walk(t.Section(field), value, depth + 1); });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const TuningReader t = TuningReader::FromText(text, "fuzz.json");
    Try([&] { gs::ReadLevelTuning(t); });
    Walk(t, nlohmann::json::parse(text), 0);  // parsed once already, so it parses
  } catch (const TuningError&) {
  }
  return 0;
}
