#pragma once
// The state dump: one JSON object describing the running game scene, for
// tests, bug reports and balancing. Field order is fixed so dumps of the same
// run compare byte for byte.
#include <string>

namespace gs {

class World;

std::string DumpState(World& world);

}  // namespace gs
