// The cost of one frame of the engine core with a full scene's worth of work:
// 1,000 objects each with a per-frame step, and 1,000 frame tasks that wait one
// frame at a time. The target is under 50 microseconds a frame, and a warm
// frame should allocate nothing: every allocation is counted through the
// replaced global operator new below.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "allocation_counter.h"
#include "platform/core/world.h"

namespace gs {
namespace {

constexpr int kObjects = 1000;
constexpr int kTasks = 1000;

class Spinner : public Component<Spinner> {
 public:
  float angle = 0.f;
  int frames = 0;
  void Update() override {
    angle += 1.5f;
    ++frames;
  }
};

Task LoopEveryFrame(int* ticks) {
  for (;;) {
    co_await NextFrame{};
    ++*ticks;
  }
}

struct Scene {
  World world{42};
  int taskTicks = 0;
  Scene() {
    world.GetLog().SetEcho(false);
    std::vector<Spinner*> spinners;
    for (int i = 0; i < kObjects; ++i) {
      GameObject* obj = world.CreateObject("spinner");
      spinners.push_back(obj->AddComponent<Spinner>());
    }
    for (int i = 0; i < kTasks; ++i)
      spinners[static_cast<size_t>(i % kObjects)]->StartCoroutine(LoopEveryFrame(&taskTicks));
    world.StepFrames(120);  // warm: starts run, pools and lists reach their size
  }
};

void BM_WorldStep(benchmark::State& state) {
  Scene scene;
  const long long allocationsBefore = bench::AllocationCount();
  const int ticksBefore = scene.taskTicks;
  int64_t frames = 0;
  for (auto _ : state) {
    scene.world.Step();
    ++frames;
  }
  const long long allocations = bench::AllocationCount() - allocationsBefore;
  if (scene.taskTicks - ticksBefore != frames * kTasks) state.SkipWithError("a frame task did not resume every frame");
  state.counters["objects"] = kObjects;
  state.counters["tasks"] = kTasks;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_WorldStep)->Unit(benchmark::kMicrosecond);

// The same scene stepped outside the timer for a plain statement of the result.
void ReportSteadyStateAllocations() {
  const long long beforeSetup = bench::AllocationCount();
  Scene scene;
  if (bench::AllocationCount() == beforeSetup) {
    std::printf("allocation counting is not working: building the scene counted none\n");
    return;
  }
  constexpr int kFrames = 600;
  const long long before = bench::AllocationCount();
  scene.world.StepFrames(kFrames);
  const long long allocations = bench::AllocationCount() - before;
  std::printf(
      "steady-state frame (%d objects with a per-frame step, %d frame tasks): %s (%lld allocations in %d frames)\n",
      kObjects, kTasks, allocations == 0 ? "allocates nothing" : "ALLOCATES", allocations, kFrames);
}

}  // namespace
}  // namespace gs

int main(int argc, char** argv) {
  gs::ReportSteadyStateAllocations();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
