// Frames of the real game drawn on SDL's offscreen driver (Mesa's software
// renderer here): frame time (median and 90th percentile of the wall time of
// a step, a draw, glFinish and the swap), the main thread's CPU time per frame
// (simulation step plus draw submission), the whole process's (the GL driver's
// threads too: the steadiest figure on a busy machine), draw calls and instances per frame,
// and memory, at 540 x 960 and 1080 x 1920 on levels 1 and 200. Figures only.
//
//   render_bench                                 every configuration, each in a process of its own
//   render_bench --size 540x960 --level 200      one configuration, one line of figures
//   options: --frames N (timed, 300), --warmup N (60), --marks 1 (the colour
//   marks switched on, as "ColorMarks" = 1 does)
//
// Each configuration runs in a fresh process so that its memory figures are
// its own, not the sum of the configurations before it. The play button is
// pressed and the climb is held once the level runs (speed 0, as the pause
// bonus holds it; the catch-up still brings the camera to the lowest jewels),
// so every timed frame shows the level being played, never the game-over
// screen that follows a climb into the helix. A run that ends anyway says so.
#include <SDL2/SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/level/controller_script.h"
#include "game/progress/pref_keys.h"
#include "game/runner/game_session.h"
#include "platform/backend/sdl/desktop_options.h"
#include "platform/backend/sdl/sdl_window.h"
#include "platform/input/input_system.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_system.h"

namespace {

struct Config {
  int width = 540, height = 960, level = 1;
  int frames = 300, warmup = 60;
  int marks = 0;
};

double CpuSeconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
double ThreadCpuSeconds() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }
// All threads: the GL driver's own (llvmpipe shades pixels on a pool of them).
double ProcessCpuSeconds() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }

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

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

bool Running() {
  const gs::ControllerScript* c = gs::ControllerScript::Instance;
  return c && c->isGame && !c->IsLevelLost();
}

int RunOne(const Config& config) {
  const std::string data =
      (std::filesystem::temp_directory_path() / ("gemspire_render_bench_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(data);
  gs::RunnerOptions options;
  options.dataDir = data;
  options.seed = 1;
  options.level = config.level;
  options.skipTutorial = true;
  auto session = std::make_unique<gs::GameSession>(options);
  gs::World& world = session->GetWorld();
  world.GetLog().SetEcho(false);
  world.System<gs::InputSystem>();
  if (!session->Start()) {
    std::fprintf(stderr, "render_bench: %s\n", session->Error().c_str());
    return 1;
  }
  world.System<gs::Prefs>().SetInt(gs::pref_keys::kColorMarks, config.marks);
  const double gameMb = ResidentMegabytes();
  gs::DesktopOptions desktop;
  desktop.offscreen = true;
  desktop.windowWidth = config.width;
  desktop.windowHeight = config.height;
  std::string error;
  auto window = gs::SdlWindow::Open(desktop, error);
  if (!window) {
    std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    return 1;
  }
  auto renderer = gs::GlRenderer::Create(world, window->Gles());
  if (!renderer) {
    std::fprintf(stderr, "render_bench: the renderer's shaders did not build\n");
    return 1;
  }
  const glm::ivec2 size = window->DrawableSize();
  world.System<gs::UiSystem>().SetScreenSize(size.x, size.y);

  // Into the running level: the menu slides in, play is pressed, and the
  // climb is held as soon as the level runs.
  world.StepFrames(60);
  world.System<gs::InputSystem>().Queue().Push(gs::TouchEvent::Press(world.FrameCount(), "playButton"));
  for (int i = 0; i < config.warmup; ++i) {
    world.Step();
    if (Running()) gs::ControllerScript::Instance->speed = 0.f;
    renderer->Draw(world, size.x, size.y);
    glFinish();
    window->Swap();
  }

  std::vector<double> frameMs, cpuMs, drawCpuMs, processMs;
  int drawCalls = 0, instances = 0, particles = 0, triangles = 0, marked = 0;
  int playing = 0;
  for (int i = 0; i < config.frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds(), processStart = ProcessCpuSeconds();
    world.Step();
    const double drawStart = ThreadCpuSeconds();
    renderer->Draw(world, size.x, size.y);
    const double cpuEnd = ThreadCpuSeconds();
    glFinish();
    window->Swap();
    processMs.push_back((ProcessCpuSeconds() - processStart) * 1000.0);
    frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    cpuMs.push_back((cpuEnd - cpuStart) * 1000.0);
    drawCpuMs.push_back((cpuEnd - drawStart) * 1000.0);
    const gs::RenderStats& stats = renderer->Stats();
    drawCalls = std::max(drawCalls, stats.drawCalls);
    instances = std::max(instances, stats.meshInstances);
    particles = std::max(particles, stats.particles);
    triangles = std::max(triangles, stats.triangles);
    marked = std::max(marked, stats.markedInstances);
    playing += Running() ? 1 : 0;
  }
  std::printf(
      "size=%dx%d level=%d marks=%d frames=%d playing_frames=%d median_ms=%.2f p90_ms=%.2f cpu_ms=%.2f "
      "draw_cpu_ms=%.2f process_cpu_ms=%.2f "
      "draw_calls=%d instances=%d marked=%d triangles=%d particles=%d game_MB=%.1f drawing_MB=%.1f peak_MB=%.1f\n",
      size.x, size.y, config.level, config.marks, config.frames, playing, Percentile(frameMs, 0.5),
      Percentile(frameMs, 0.9), Percentile(cpuMs, 0.5), Percentile(drawCpuMs, 0.5), Percentile(processMs, 0.5),
      drawCalls, instances, marked, triangles, particles, gameMb, ResidentMegabytes(), PeakMegabytes());
  std::fflush(stdout);
  renderer.reset();
  window.reset();
  session.reset();
  std::filesystem::remove_all(data);
  return 0;
}

// Runs this program again for one configuration and waits for it.
int RunChild(const char* self, const Config& c) {
  const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
  const std::string level = std::to_string(c.level), frames = std::to_string(c.frames),
                    warmup = std::to_string(c.warmup), marks = std::to_string(c.marks);
  std::vector<const char*> args = {self,           "--size",   size.c_str(),   "--level", level.c_str(), "--frames",
                                   frames.c_str(), "--warmup", warmup.c_str(), "--marks", marks.c_str()};
  args.push_back(nullptr);
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    execv("/proc/self/exe", const_cast<char* const*>(args.data()));
    std::_Exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return 1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

bool ParseSize(const char* s, int& w, int& h) { return std::sscanf(s, "%dx%d", &w, &h) == 2 && w > 0 && h > 0; }

}  // namespace

int main(int argc, char** argv) {
  Config config;
  bool one = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!value) {
      std::fprintf(stderr, "render_bench: %s needs a value\n", a.c_str());
      return 2;
    }
    ++i;
    if (a == "--size" && ParseSize(value, config.width, config.height)) {
      one = true;
    } else if (a == "--level") {
      config.level = std::max(1, std::atoi(value));
      one = true;
    } else if (a == "--frames") {
      config.frames = std::max(1, std::atoi(value));
    } else if (a == "--warmup") {
      config.warmup = std::max(0, std::atoi(value));
    } else if (a == "--marks") {
      config.marks = std::atoi(value) == 1 ? 1 : 0;
    } else {
      std::fprintf(stderr, "render_bench: unknown option %s %s\n", a.c_str(), value);
      return 2;
    }
  }
  if (one) return RunOne(config);
  int status = 0;
  for (int level : {1, 200})
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
      Config c = config;
      c.width = size.x;
      c.height = size.y;
      c.level = level;
      status |= RunChild(argv[0], c);
    }
  return status;
}
