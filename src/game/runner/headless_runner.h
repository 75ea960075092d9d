#pragma once
// The headless runner: the real game scene with headless backends at full
// speed, driven by scripted input or the built-in player, for tests,
// benchmarks, bug reports and balancing.
#include <iosfwd>
#include <string>
#include <vector>

#include "game/runner/runner_options.h"

namespace gs {

struct LevelSummary {
  int level = 0;
  std::string result;  // won, lost, running
  int64_t frames = 0;
  int throws = 0;
  int runsRemoved = 0;
  int coins = 0;
  uint32_t seed = 0;
  std::string ToJson() const;
};

struct HeadlessResult {
  int exitCode = 0;
  std::vector<LevelSummary> levels;
  std::string dump;  // the state dump's JSON, when asked for
};

// Runs the game as the options say. Summary lines go to `out` (the caller
// passes standard error when the dump goes to standard output).
HeadlessResult RunHeadless(const RunnerOptions& options, std::ostream& out, std::ostream& err);

}  // namespace gs
