#pragma once
// A per-renderer set of material property values drawn over the shared
// material, so copies of one template can show different colours. Colour
// properties ("_Color") and number properties ("_Mark", marks.h) exist. Used as
// the usual engines use it: read a renderer's current block, set a value, apply
// it back.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gs {

class MaterialPropertyBlock {
 public:
  void SetColor(std::string_view name, const glm::vec4& value);
  // The value stored under `name`; transparent black when none is stored,
  // as in the usual engines (HasColor tells the two apart).
  glm::vec4 GetColor(std::string_view name) const;
  bool HasColor(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  // The number stored under `name`; 0 when none is stored.
  float GetFloat(std::string_view name) const;
  bool HasFloat(std::string_view name) const;
  bool IsEmpty() const { return colors_.empty() && floats_.empty(); }
  void Clear() {
    colors_.clear();
    floats_.clear();
  }

  const std::vector<std::pair<std::string, glm::vec4>>& Colors() const { return colors_; }
  const std::vector<std::pair<std::string, float>>& Floats() const { return floats_; }

 private:
  // A handful at most: lists beat maps.
  std::vector<std::pair<std::string, glm::vec4>> colors_;
  std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace gs
