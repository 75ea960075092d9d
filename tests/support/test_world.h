#pragma once
// A world for unit tests: echo off (the log is read back instead), a fixed seed,
// and the data folder pointed at a temporary folder of this test process, so
// nothing a test runs (the store, the analytics log) ever reaches the player's
// folder. Tests that need a fresh folder give the store their own.
#include "platform/core/world.h"
#include "platform/files/data_dir.h"
#include "support/temp_dir.h"

namespace gs::test {

class TestWorld : public World {
 public:
  explicit TestWorld(uint32_t seed = 1) : World(seed) {
    GetLog().SetEcho(false);
    static TempDir processDataDir;
    DataDir::Use(processDataDir.Path());
  }
};

}  // namespace gs::test
