#pragma once
// A world for unit tests: echo off (the log is read back instead), a fixed seed.
#include "platform/core/world.h"

namespace gs::test {

class TestWorld : public World {
 public:
  explicit TestWorld(uint32_t seed = 1) : World(seed) { GetLog().SetEcho(false); }
};

}  // namespace gs::test
