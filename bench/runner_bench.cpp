// Frames per second of the headless game with the built-in player, at levels
// 1, 50 and 500 (35, 147 and 341 jewels). Each benchmark iteration is one
// frame: the player's decision plus World::Step. Scene reloads after a won or
// lost level are part of the cost, as in a real run of many levels. `drawn`
// 0 skips the effects nobody sees, as the headless runner does; 1 simulates
// them, as a window does before it draws. The same frames through the session
// driver (what --headless runs) show what its bookkeeping adds: the level
// tracker and the screen state. Heap allocations are counted per frame, scene
// reloads included.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "allocation_counter.h"
#include "game/level/controller_script.h"
#include "game/runner/auto_player.h"
#include "game/runner/game_session.h"
#include "game/runner/session_driver.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_system.h"

namespace {

// A headless run of `level` from seed 1 past the tutorial, in a fresh data
// folder named after `tag` and the level.
gs::RunnerOptions BenchRun(int level, const std::string& tag) {
  gs::RunnerOptions o;
  o.headless = true;
  o.dataDir = std::filesystem::temp_directory_path().string() + "/gemspire-bench-" + tag + std::to_string(level);
  std::filesystem::remove_all(o.dataDir);
  o.seed = 1;
  o.level = level;
  o.skipTutorial = true;
  return o;
}

void BM_AutoplayFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const bool drawn = state.range(1) != 0;
  const gs::RunnerOptions o = BenchRun(level, "");
  const std::string& dir = o.dataDir;
  gs::GameSession session(o);
  gs::World& world = session.GetWorld();
  world.SetNothingDrawn(!drawn);
  world.GetLog().SetEcho(false);
  world.System<gs::UiSystem>().SetScreenSize(1080, 1920);
  world.System<gs::InputSystem>();
  if (!session.Start()) {
    state.SkipWithError(session.Error().c_str());
    return;
  }
  gs::AutoPlayer player(world);
  // Into the level before measuring: the menu and the first throws.
  for (int i = 0; i < 120; ++i) {
    player.Think();
    world.Step();
  }
  size_t jewels = gs::ControllerScript::Instance ? gs::ControllerScript::Instance->ballsList.size() : 0;
  const long long allocations = bench::AllocationCount();
  for (auto _ : state) {
    player.Think();
    world.Step();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - allocations) / static_cast<double>(state.iterations());
  state.counters["jewels"] = static_cast<double>(jewels);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplayFrame)
    ->ArgNames({"level", "drawn"})
    ->ArgsProduct({{1, 50, 500}, {0, 1}})
    ->Iterations(6000)
    ->Unit(benchmark::kMicrosecond);

void BM_DriverFrame(benchmark::State& state) {
  gs::RunnerOptions o = BenchRun(static_cast<int>(state.range(0)), "driver-");
  const std::string dir = o.dataDir;
  o.autoplay = true;
  o.frames = int64_t{1} << 40;
  o.framesGiven = true;
  std::ostringstream out, err;
  gs::SessionDriver driver(o, gs::FrontEnd::kHeadless, out, err);
  gs::World& world = driver.GetWorld();
  world.GetLog().SetEcho(false);
  world.System<gs::UiSystem>().SetScreenSize(1080, 1920);
  if (!driver.Start()) {
    state.SkipWithError(err.str().c_str());
    return;
  }
  for (int i = 0; i < 120; ++i) driver.Step();
  for (auto _ : state) driver.Step();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  driver.Finish();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DriverFrame)->Arg(1)->Arg(50)->Arg(500)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace
