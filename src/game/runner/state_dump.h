#pragma once
// The state dump: one JSON object describing the running game scene, for
// tests, bug reports and balancing. Field order is fixed so dumps of the same
// run compare byte for byte.
#include <nlohmann/json.hpp>
#include <string>

namespace gs {

class World;

std::string DumpState(World& world);
nlohmann::ordered_json StateJson(World& world);  // the same, unformatted

}  // namespace gs
