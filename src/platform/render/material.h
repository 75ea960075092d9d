#pragma once
// A material shared by every renderer that draws with it: which shader kind
// draws it and its base colour ("_Color"). Renderers hold it by shared
// pointer, so changing the material changes every copy of a template at once;
// a per-copy colour goes into the renderer's property block instead.
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace gs {

struct Material {
  std::string name;            // for logs and the state dump
  std::string shader = "lit";  // a look in the world's LookRegistry: "lit", "unlit", "additive", ...
  glm::vec4 color{1.f};        // the "_Color" property
  std::string texture;         // optional named picture the renderer knows
};

using MaterialRef = std::shared_ptr<Material>;

inline MaterialRef MakeMaterial(std::string name, glm::vec4 color, std::string shader = "lit") {
  auto m = std::make_shared<Material>();
  m->name = std::move(name);
  m->color = color;
  m->shader = std::move(shader);
  return m;
}

}  // namespace gs
