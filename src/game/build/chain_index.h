#pragma once
// Chain objects are named with their chain index in decimal ("0", "12"), and a
// contact learns where it struck by reading the name back. Only a plain
// decimal number counts: a name like "Jewel(Clone)", "-1" or "12a" is not an
// index and the contact that carries it is ignored.
#include <optional>
#include <string_view>

namespace gs {

std::optional<int> ParseChainIndex(std::string_view name);

}  // namespace gs
