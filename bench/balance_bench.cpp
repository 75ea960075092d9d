// Runs of a balancing report per second: one level played from fresh progress
// to its end by the built-in player, at each skill, at levels 10, 50 and 150
// (4, 5 and 6 colours). Each iteration is one whole run with its own world, so
// the figure is what a report of that many levels costs a process.
#include <benchmark/benchmark.h>

#include "game/runner/balance_run.h"

namespace {

void BM_BalanceRun(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const auto skill = static_cast<gs::Skill>(state.range(1));
  uint32_t seed = 1;
  int64_t frames = 0;
  for (auto _ : state) {
    gs::RunRecord r;
    std::string error;
    if (!gs::PlayBalanceRun(level, seed++, skill, 36000, r, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    frames += r.frames;
  }
  state.SetLabel(gs::SkillName(skill));
  state.counters["runs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["frames/run"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BalanceRun)
    ->ArgsProduct({{10, 50, 150}, {0, 1, 2}})
    ->ArgNames({"level", "skill"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
