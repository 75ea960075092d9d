#pragma once
// While a template is being copied, handles copied along with the components
// that point into the template's own tree are redirected to the fresh copy, so a
// spawned object's references to its own children point at its own children.
#include <cstdint>
#include <utility>
#include <vector>

namespace gs {
class GameObject;
class ObjectRef;
namespace detail {

using CloneMap = std::vector<std::pair<uint32_t, GameObject*>>;  // original slot -> copy

class CloneRemapScope {
 public:
  explicit CloneRemapScope(const CloneMap& map);
  ~CloneRemapScope();

 private:
  const CloneMap* previous_;
};

GameObject* RemapDuringClone(const ObjectRef& ref);

}  // namespace detail
}  // namespace gs
