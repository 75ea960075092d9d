#pragma once
#include "game/runner/runner_options.h"

namespace gs {
// The game in a window, with the same scene, rules and input as the headless
// runner; --autoplay and --input drive it exactly as they drive the runner.
int RunDesktopGame(const RunnerOptions& options);
}  // namespace gs
