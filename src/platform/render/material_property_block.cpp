/*
 * Keeps named colours and numbers in two lists, each searched front to back. The setters overwrite
 * a matching entry or append a new one, so a name stands at most once in a list and the first
 * match is the only one.
 */
#include "platform/render/material_property_block.h"

namespace gs {

void MaterialPropertyBlock::SetColor(std::string_view name, const glm::vec4& value) {
  for (auto& [key, color] : colors_) {
    if (key == name) {
      color = value;
      return;
    }
  }
  colors_.emplace_back(std::string(name), value);
}

glm::vec4 MaterialPropertyBlock::GetColor(std::string_view name) const {
  for (const auto& [key, color] : colors_)
    if (key == name) return color;
  return glm::vec4(0.f);
}

bool MaterialPropertyBlock::HasColor(std::string_view name) const {
  for (const auto& entry : colors_)
    if (entry.first == name) return true;
  return false;
}

// The lists are separate, so a number and a colour may share a name without touching each other.
void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
  for (auto& [key, number] : floats_) {
    if (key == name) {
      number = value;
      return;
    }
  }
  floats_.emplace_back(std::string(name), value);
}

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
  for (const auto& [key, number] : floats_)
    if (key == name) return number;
  return 0.f;
}

bool MaterialPropertyBlock::HasFloat(std::string_view name) const {
  for (const auto& entry : floats_)
    if (entry.first == name) return true;
  return false;
}

}  // namespace gs
