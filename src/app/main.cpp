// The gemspire executable: the game in a window, or with --headless the same
// game scene at full speed for scripted play, replays and balancing.
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "app/balance_main.h"
#include "game/runner/headless_runner.h"
#include "game/runner/runner_options.h"
#include "game/runner/session_driver.h"

#ifdef GEMSPIRE_HAS_DESKTOP
#include "app/desktop_main.h"
#endif

int main(int argc, char** argv) {
  [[maybe_unused]] const auto launched = std::chrono::steady_clock::now();
  std::vector<std::string> args(argv + 1, argv + argc);
  gs::ParseResult parsed = gs::ParseRunnerOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "gemspire: " << parsed.error << '\n';
    return gs::SessionDriver::kRefused;
  }
  const gs::RunnerOptions& options = parsed.options;
  if (options.help) {
    std::cout << gs::RunnerUsage();
    return 0;
  }
  if (options.balance.Balancing() || options.balance.Merging())
    return gs::RunBalance(options, argc > 0 ? argv[0] : "gemspire", std::cout, std::cerr);
#ifdef GEMSPIRE_HAS_DESKTOP
  if (!options.headless) return gs::RunDesktopGame(options, launched);
#endif
  return gs::RunHeadless(options, std::cout, std::cerr).exitCode;
}
