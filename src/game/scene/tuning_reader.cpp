#include "game/scene/tuning_reader.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace gs {

TuningReader::TuningReader(const std::string& path) : source_(path) {
  std::ifstream in(path);
  if (!in) throw TuningError(path + ": cannot open the tuning file");
  try {
    doc_ = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw TuningError(path + ": not valid JSON (" + e.what() + ")");
  }
  if (!doc_.is_object()) throw TuningError(path + ": the top level must be an object");
}

TuningReader::TuningReader(nlohmann::json doc, std::string source) : doc_(std::move(doc)), source_(std::move(source)) {}

void TuningReader::Fail(const std::string& field, const std::string& what) const {
  throw TuningError(source_ + ": field \"" + prefix_ + field + "\" " + what);
}

const nlohmann::json& TuningReader::Get(const std::string& field) const {
  auto it = doc_.find(field);
  if (it == doc_.end()) Fail(field, "is missing");
  return *it;
}

float TuningReader::Float(const std::string& field, float min, float max) const {
  const auto& v = Get(field);
  if (!v.is_number()) Fail(field, "must be a number");
  const float f = v.get<float>();
  if (f < min || f > max) {
    std::ostringstream os;
    os << "is " << f << ", outside " << min << ".." << max;
    Fail(field, os.str());
  }
  return f;
}

int TuningReader::Int(const std::string& field, int min, int max) const {
  const auto& v = Get(field);
  if (!v.is_number_integer()) Fail(field, "must be an integer");
  const long long i = v.get<long long>();
  if (i < min || i > max)
    Fail(field, "is " + std::to_string(i) + ", outside " + std::to_string(min) + ".." + std::to_string(max));
  return static_cast<int>(i);
}

bool TuningReader::Bool(const std::string& field) const {
  const auto& v = Get(field);
  if (!v.is_boolean()) Fail(field, "must be true or false");
  return v.get<bool>();
}

std::string TuningReader::String(const std::string& field) const {
  const auto& v = Get(field);
  if (!v.is_string()) Fail(field, "must be a string");
  return v.get<std::string>();
}

glm::vec3 TuningReader::Vec3(const std::string& field) const {
  const auto& v = Get(field);
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    Fail(field, "must be an array of three numbers");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

namespace {
bool ParseColor(const nlohmann::json& v, glm::vec4& out) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    unsigned long n = 0;
    for (size_t i = 1; i < s.size(); ++i) {
      const char c = s[i];
      int d = (c >= '0' && c <= '9')   ? c - '0'
              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                       : -1;
      if (d < 0) return false;
      n = n * 16 + static_cast<unsigned long>(d);
    }
    if (s.size() == 7) n = (n << 8) | 0xff;
    out = glm::vec4((n >> 24) & 0xff, (n >> 16) & 0xff, (n >> 8) & 0xff, n & 0xff) / 255.f;
    return true;
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  for (const auto& c : v)
    if (!c.is_number() || c.get<float>() < 0.f || c.get<float>() > 1.f) return false;
  out = glm::vec4(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.f);
  return true;
}
}  // namespace

glm::vec4 TuningReader::Color(const std::string& field) const {
  glm::vec4 c;
  if (!ParseColor(Get(field), c)) Fail(field, "must be a colour: \"#rrggbb\" or [r, g, b(, a)] in 0..1");
  return c;
}

std::vector<glm::vec4> TuningReader::Colors(const std::string& field, size_t minCount) const {
  const auto& v = Get(field);
  if (!v.is_array() || v.size() < minCount)
    Fail(field, "must be an array of at least " + std::to_string(minCount) + " colours");
  std::vector<glm::vec4> out;
  for (size_t i = 0; i < v.size(); ++i) {
    glm::vec4 c;
    if (!ParseColor(v[i], c))
      Fail(field + "[" + std::to_string(i) + "]", "must be a colour: \"#rrggbb\" or [r, g, b(, a)] in 0..1");
    out.push_back(c);
  }
  return out;
}

std::vector<float> TuningReader::Floats(const std::string& field, size_t minCount) const {
  const auto& v = Get(field);
  if (!v.is_array() || v.size() < minCount)
    Fail(field, "must be an array of at least " + std::to_string(minCount) + " numbers");
  std::vector<float> out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) Fail(field + "[" + std::to_string(i) + "]", "must be a number");
    out.push_back(v[i].get<float>());
  }
  return out;
}

TuningReader TuningReader::Section(const std::string& field) const {
  const auto& v = Get(field);
  if (!v.is_object()) Fail(field, "must be an object");
  TuningReader r(v, source_);
  r.prefix_ = prefix_ + field + ".";
  return r;
}

std::string AssetsDir() {
  if (const char* env = std::getenv("GEMSPIRE_ASSETS_DIR"); env && *env) return env;
#ifdef GEMSPIRE_ASSETS_DIR
  return GEMSPIRE_ASSETS_DIR;
#else
  return "assets";
#endif
}

}  // namespace gs
