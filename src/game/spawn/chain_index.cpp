/*
 * Reads a chain index from a name, and checks by address who stands there.
 */
#include "game/spawn/chain_index.h"

#include <charconv>

namespace gs {

std::optional<int> ParseChainIndex(std::string_view name) {
  if (name.empty() || name.size() > 9) return std::nullopt;  // 9 digits always fit an int
  for (char c : name)
    if (c < '0' || c > '9') return std::nullopt;
  int value = 0;
  // Cannot fail here, with one to nine digits: "007" gives 7.
  std::from_chars(name.data(), name.data() + name.size(), value);
  return value;
}

bool StandsInChainAt(const std::vector<ControllerScript::BallsStruct>& chain, const GameObject& obj, int n) {
  return n >= 0 && n < static_cast<int>(chain.size()) && chain[static_cast<size_t>(n)].ball == &obj;
}

}  // namespace gs
