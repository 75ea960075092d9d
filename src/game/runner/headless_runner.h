#pragma once
// The headless runner: the real game scene with headless backends at full
// speed on a 1080 by 1920 screen, driven by scripted input or the built-in
// player, for tests, benchmarks, bug reports and balancing. The session
// driver does the work; this front end only pumps frames.
#include <iosfwd>
#include <string>
#include <vector>

#include "game/runner/level_tracker.h"
#include "game/runner/runner_options.h"

namespace gs {

struct HeadlessResult {
  int exitCode = 0;
  std::vector<LevelSummary> levels;
  std::string dump;  // the state dump's JSON, when asked for
};

// Runs the game as the options say. `out` is standard output: the summary
// lines and a dump asked for on '-' (the summary lines then go to `err`).
// With no data folder named (--data-dir, GEMSPIRE_DATA_DIR) the run keeps
// everything in memory, as a balancing run does, and says so (a notice,
// on `err`).
HeadlessResult RunHeadless(const RunnerOptions& options, std::ostream& out, std::ostream& err);

}  // namespace gs
