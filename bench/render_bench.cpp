// Frames of the real game drawn on SDL's offscreen driver (Mesa's software
// renderer here): frame time (median and 95th percentile, the GL work
// finished each frame), the main thread's CPU time per frame (simulation
// step plus draw submission), draw calls per frame and the process's peak
// memory, at 540 x 960 and 1080 x 1920, on levels 1 and 200. Figures only.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/runner/game_session.h"
#include "platform/backend/sdl/desktop_options.h"
#include "platform/backend/sdl/sdl_window.h"
#include "platform/input/input_system.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/ui/ui_system.h"

namespace {

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Resident memory now, from /proc (Linux).
double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_GameFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int level = static_cast<int>(state.range(2));

  const std::string data =
      (std::filesystem::temp_directory_path() / ("gemspire_bench_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(data);
  gs::RunnerOptions options;
  options.dataDir = data;
  options.seed = 1;
  options.level = level;
  options.skipTutorial = true;
  auto session = std::make_unique<gs::GameSession>(options);
  gs::World& world = session->GetWorld();
  world.GetLog().SetEcho(false);
  world.System<gs::InputSystem>();
  if (!session->Start()) {
    state.SkipWithError(session->Error().c_str());
    return;
  }
  const double gameMb = ResidentMegabytes();
  gs::DesktopOptions desktop;
  desktop.offscreen = true;
  desktop.windowWidth = width;
  desktop.windowHeight = height;
  std::string error;
  auto window = gs::SdlWindow::Open(desktop, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  const double windowMb = ResidentMegabytes();
  auto renderer = gs::GlRenderer::Create(world, window->Gles());
  const double rendererMb = ResidentMegabytes();
  const glm::ivec2 size = window->DrawableSize();
  world.System<gs::UiSystem>().SetScreenSize(size.x, size.y);
  // Into the running level.
  world.StepFrames(60);  // the menu has slid in: the play button can be pressed
  world.System<gs::InputSystem>().Queue().Push(gs::TouchEvent::Press(world.FrameCount(), "playButton"));
  for (int i = 0; i < 60; ++i) {
    world.Step();
    renderer->Draw(world, size.x, size.y);
  }
  glFinish();

  std::vector<double> frames;
  double cpu = 0.0, drawCpu = 0.0;
  int drawCalls = 0, instances = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    world.Step();
    const double drawStart = ThreadCpuSeconds();
    renderer->Draw(world, size.x, size.y);
    const double cpuEnd = ThreadCpuSeconds();
    cpu += cpuEnd - cpuStart;
    drawCpu += cpuEnd - drawStart;
    glFinish();
    window->Swap();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    frames.push_back(seconds * 1000.0);
    drawCalls = std::max(drawCalls, renderer->Stats().drawCalls);
    instances = std::max(instances, renderer->Stats().meshInstances);
  }
  std::sort(frames.begin(), frames.end());
  const size_t n = frames.size();
  state.counters["median_ms"] = frames[n / 2];
  state.counters["p95_ms"] = frames[std::min(n - 1, n * 95 / 100)];
  state.counters["cpu_ms"] = cpu * 1000.0 / static_cast<double>(n);
  state.counters["draw_cpu_ms"] = drawCpu * 1000.0 / static_cast<double>(n);
  state.counters["draw_calls"] = drawCalls;
  // Resident memory: the game alone, then with the window and GL driver, then drawing.
  state.counters["game_MB"] = gameMb;
  state.counters["window_MB"] = windowMb;
  state.counters["renderer_MB"] = rendererMb;
  state.counters["drawing_MB"] = ResidentMegabytes();
  state.counters["instances"] = instances;
  state.counters["peak_MB"] = PeakMegabytes();
  renderer.reset();
  window.reset();
  session.reset();
  std::filesystem::remove_all(data);
}

BENCHMARK(BM_GameFrame)
    ->ArgNames({"w", "h", "level"})
    ->Args({540, 960, 1})
    ->Args({540, 960, 200})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 200})
    ->UseManualTime()
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond);

}  // namespace
