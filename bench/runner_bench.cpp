// What a frame of the headless game costs, two ways, at levels 1, 50, 500 and
// 5000 (35, 147, 341 and 790 jewels; 0, 3, 33 and 330 rings):
//
//  - BM_PlayFrame/level:N/drawn:D: frames of play of level N alone, from the
//    frame after PLAY is pressed to the frame the level is won (the chest
//    opened) or lost. Each frame is the built-in player's decision and one
//    World::Step. A level that ends is played again from the next seed (1, 2,
//    3...) in a fresh session, outside the measurement, so no menu, finish
//    screen or scene load is counted. `drawn` 0 skips the effects nobody sees,
//    as the headless runner does; 1 simulates them, as a window does before it
//    draws. Heap allocations are counted per frame of play.
//  - BM_HeadlessRunFrame/from_level:N: every frame of one --headless --autoplay
//    run that starts at level N and goes on as the run does, through the
//    session driver: the menus, finish screens and scene loads of the levels
//    after it included. The "levels" counter says how many levels the frames
//    reached.
//
// Under valgrind --tool=callgrind --toggle-collect='*MeasuredFrame(*' only
// the measured frames are counted (bench/simulator_figures.py does that).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "allocation_counter.h"
#include "game/level/controller_script.h"
#include "game/level/play_stats.h"
#include "game/runner/auto_player.h"
#include "game/runner/game_session.h"
#include "game/runner/session_driver.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_system.h"

namespace {

// A headless run of `level` from `seed` past the tutorial, in a fresh data
// folder named after `tag`, the level and this process (runs side by side
// never share one).
gs::RunnerOptions BenchRun(int level, uint32_t seed, const std::string& tag) {
  gs::RunnerOptions o;
  o.headless = true;
  o.dataDir = std::filesystem::temp_directory_path().string() + "/gemspire-bench-" + tag + std::to_string(level) + "-" +
              std::to_string(getpid());
  std::filesystem::remove_all(o.dataDir);
  o.seed = seed;
  o.level = level;
  o.skipTutorial = true;
  return o;
}

bool Playing() { return gs::ControllerScript::Instance && gs::ControllerScript::Instance->isGame; }

// The frames that are measured, kept out of line so that callgrind can count
// them alone.
[[gnu::noinline]] void MeasuredFrame(gs::AutoPlayer& player, gs::World& world) {
  player.Think();
  world.Step();
}
[[gnu::noinline]] bool MeasuredFrame(gs::SessionDriver& driver) { return driver.Step(); }

// Level N from one seed, stepped up to its first frame of play.
class LevelGame {
 public:
  LevelGame(int level, uint32_t seed, bool drawn) : options_(BenchRun(level, seed, "play-")), session_(options_) {
    gs::World& world = session_.GetWorld();
    world.SetNothingDrawn(!drawn);
    world.GetLog().SetEcho(false);
    world.System<gs::UiSystem>().SetScreenSize(1080, 1920);
    world.System<gs::InputSystem>();
    if (!session_.Start()) {
      error_ = session_.Error();
      return;
    }
    player_ = std::make_unique<gs::AutoPlayer>(world);
    // The menu and the press of PLAY; a bound in case the level never starts.
    for (int i = 0; i < 6000 && !Playing(); ++i) {
      player_->Think();
      world.Step();
    }
    if (!Playing()) error_ = "level " + std::to_string(level) + " never started";
  }
  ~LevelGame() { std::filesystem::remove_all(options_.dataDir); }
  const std::string& Error() const { return error_; }
  void Frame() { MeasuredFrame(*player_, session_.GetWorld()); }
  int Jewels() const { return static_cast<int>(gs::ControllerScript::Instance->ballsList.size()); }

 private:
  gs::RunnerOptions options_;
  gs::GameSession session_;
  std::unique_ptr<gs::AutoPlayer> player_;
  std::string error_;
};

void BM_PlayFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const bool drawn = state.range(1) != 0;
  uint32_t seed = 1;
  auto game = std::make_unique<LevelGame>(level, seed, drawn);
  if (!game->Error().empty()) {
    state.SkipWithError(game->Error().c_str());
    return;
  }
  const int jewels = game->Jewels();
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = bench::AllocationCount();
    game->Frame();
    allocations += bench::AllocationCount() - before;
    if (Playing()) continue;
    state.PauseTiming();
    game.reset();  // the old world goes before the next one is made
    game = std::make_unique<LevelGame>(level, ++seed, drawn);
    state.ResumeTiming();
    if (!game->Error().empty()) {
      state.SkipWithError(game->Error().c_str());
      return;
    }
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["jewels"] = jewels;
  state.counters["games"] = seed;
}
BENCHMARK(BM_PlayFrame)
    ->ArgNames({"level", "drawn"})
    ->ArgsProduct({{1, 50, 500, 5000}, {0, 1}})
    ->Iterations(6000)
    ->Unit(benchmark::kMicrosecond);

void BM_HeadlessRunFrame(benchmark::State& state) {
  gs::RunnerOptions o = BenchRun(static_cast<int>(state.range(0)), 1, "run-");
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
  const int first = world.System<gs::PlayStats>().level;
  for (auto _ : state) MeasuredFrame(driver);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["levels"] = world.System<gs::PlayStats>().level - first + 1;
  driver.Finish();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessRunFrame)
    ->ArgName("from_level")
    ->Arg(1)
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->Iterations(6000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
