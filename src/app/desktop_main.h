#pragma once
#include <chrono>

#include "game/runner/runner_options.h"

namespace gs {
// The game in a window, with the same scene, rules and input as the headless
// runner; --autoplay and --input drive it exactly as they drive the runner.
// `launched` is when the program began, for the log line of the first frame.
int RunDesktopGame(const RunnerOptions& options, std::chrono::steady_clock::time_point launched);
}  // namespace gs
