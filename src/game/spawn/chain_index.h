#pragma once
// Chain objects are named with their chain index in decimal ("0", "12"), and a
// contact learns where it struck by reading the name back. Only a plain
// decimal number counts: a name like "Jewel(Clone)", "-1" or "12a" is not an
// index and the contact that carries it is ignored.
//
// A name alone does not prove an object stands in the chain: one that has just
// left it (a pickup struck a moment ago, still there until the frame ends)
// keeps its old number while another object now holds that index. Whatever
// acts on an index read from a name checks StandsInChainAt first.
#include <optional>
#include <string_view>
#include <vector>

#include "game/level/controller_script.h"

namespace gs {

std::optional<int> ParseChainIndex(std::string_view name);

// Whether the chain's entry at index n is this very object.
bool StandsInChainAt(const std::vector<ControllerScript::BallsStruct>& chain, const GameObject& obj, int n);

}  // namespace gs
