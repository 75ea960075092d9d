#pragma once
// Reads tuning values from a JSON data file and checks them. Every problem is
// reported as one clear message naming the file, the line and the field (a
// missing field has no line of its own), so a wrong or missing value stops the game at
// start instead of crashing it later. No error of the JSON library gets past
// this class: each getter returns a value of its kind, finite and in its
// range, or throws TuningError.
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

class TuningError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TuningReader {
 public:
  // Any coordinate of a vector or entry of a list of numbers lies within this
  // of 0: a tuning value beyond it is a typing slip, not a layout.
  static constexpr double kMaxMagnitude = 1e6;
  // Objects and arrays nested deeper than this, and files larger than this,
  // are refused, as the save file's are: a tuning file is a few KB, a few
  // levels deep, and a parse stays within a few dozen times its size.
  static constexpr int kMaxDepth = 64;
  static constexpr size_t kMaxBytes = size_t{1} << 20;

  // Throws TuningError when the file is missing or is not valid JSON.
  explicit TuningReader(const std::string& path);
  // Reads from an already parsed document (for tests); `source` names it in messages.
  TuningReader(nlohmann::json doc, std::string source);
  // Parses `text` as the file `source`; throws TuningError when it is not a JSON object.
  static TuningReader FromText(std::string_view text, std::string source);

  float Float(const std::string& field, float min = -1e30f, float max = 1e30f) const;
  int Int(const std::string& field, int min = -2147483647, int max = 2147483647) const;
  bool Bool(const std::string& field) const;
  std::string String(const std::string& field) const;
  glm::vec3 Vec3(const std::string& field) const;
  glm::vec4 Color(const std::string& field) const;  // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb[aa]"
  std::vector<glm::vec4> Colors(const std::string& field, size_t minCount = 1) const;
  std::vector<float> Floats(const std::string& field, size_t minCount = 1) const;
  // A nested object, read with the same file name and a dotted field path.
  TuningReader Section(const std::string& field) const;
  bool Has(const std::string& field) const { return doc_.contains(field); }

  const std::string& Source() const { return source_; }

 private:
  const nlohmann::json& Get(const std::string& field) const;
  // The number `v`, read for `field`, checked to lie within ±kMaxMagnitude.
  float Coordinate(const nlohmann::json& v, const std::string& field) const;
  [[noreturn]] void Fail(const std::string& field, const std::string& what) const;

  nlohmann::json doc_;
  std::string source_;
  std::string prefix_;
  // The text the document was parsed from, where messages find a field's
  // line; empty for a parsed document.
  std::shared_ptr<const std::string> text_;
};

// Where the game's data files live: GEMSPIRE_ASSETS_DIR from the environment,
// else assets/ beside the executable when it holds tuning/, else the folder
// the build was configured with (the source tree's assets/).
std::string AssetsDir();

}  // namespace gs
