// How long building a level takes: the controller's CreateLevel (difficulty
// curve, column, helix slots, the chain's jewels and bonus objects) at levels
// 1, 50, 500 and 5000 (35, 147, 341 and 790 jewels). Each iteration builds a
// fresh level in a fresh level scene; only CreateLevel itself is timed, and
// its heap allocations are counted. Under valgrind --tool=callgrind
// --toggle-collect='*MeasuredBuild(*' only the timed builds are counted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "allocation_counter.h"
#include "game/level/controller_script.h"
#include "game/scene/level_scene.h"
#include "game/scene/level_tuning.h"
#include "game/spawn/spawn_script.h"
#include "platform/core/game_object.h"
#include "platform/store/prefs.h"

namespace gs {
namespace {

// The timed build, out of line so that callgrind can count it alone.
[[gnu::noinline]] void MeasuredBuild(ControllerScript& control) { control.CreateLevel(); }

void BM_CreateLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  // A folder of this process and level: runs side by side never share one.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("gemspire-level-bench-" + std::to_string(getpid()) + "-" + std::to_string(level));
  std::filesystem::create_directories(dir);
  const LevelTuning tuning = LoadLevelTuning();
  int jewels = 0;
  long long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh world and level scene each time; its scene-start step has built
    // one level already, and the timed call builds the level once more.
    auto world = std::make_unique<World>(1);
    world->GetLog().SetEcho(false);
    world->System<Prefs>().SetFolder(dir.string());
    world->System<Prefs>().SetInt("Level", level);
    LevelScene scene;
    world->RegisterScene("Level", [&](World& w) {
      LevelSceneCamera cam;
      cam.node = w.CreateObject("Camera");
      cam.firstBallPos = {0.f, -0.2f, 1.5f};
      cam.secondBallPos = {0.3f, -0.5f, 1.1f};
      cam.maxDistanceFromBalls = 5.f;
      scene = BuildLevelScene(w, tuning, cam);
    });
    world->LoadScene(0);
    ControllerScript* control = scene.controller;
    control->ballsList.clear();
    state.ResumeTiming();
    const long long before = bench::AllocationCount();
    MeasuredBuild(*control);
    allocations = bench::AllocationCount() - before;
    benchmark::DoNotOptimize(control->ballsList.data());
    jewels = control->countOfBalls;
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["countOfBalls"] = jewels;
  state.counters["allocations"] = static_cast<double>(allocations);
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_CreateLevel)->Arg(1)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gs
