// The desktop loop. Each display frame: take the window's events, run as many
// fixed 1/60 s simulation steps as the wall clock owes (or exactly one in a
// run without a watcher), draw the newest state, save any screenshot due,
// swap. Vsync paces the loop where the display offers it; elsewhere a frame
// cap at the display's rate keeps it from spinning.
#include "platform/backend/sdl/run_desktop.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/backend/sdl/desktop_input.h"
#include "platform/backend/sdl/frame_pacer.h"
#include "platform/backend/sdl/gl/gl_renderer.h"
#include "platform/backend/sdl/openal_audio_backend.h"
#include "platform/backend/sdl/png_writer.h"
#include "platform/backend/sdl/sdl_haptic_device.h"
#include "platform/backend/sdl/sdl_window.h"
#include "platform/core/world.h"
#include "platform/services/haptics.h"
#include "platform/ui/ui_system.h"

namespace gs {
namespace {

void SaveScreenshot(World& world, const std::string& path, glm::ivec2 size) {
  std::vector<uint8_t> pixels;
  GlRenderer::ReadPixels(size.x, size.y, pixels);
  std::string error;
  if (WritePng(path, size.x, size.y, pixels, error))
    world.GetLog().Write("Screenshot saved: " + path);
  else
    world.GetLog().Write("Screenshot not saved: " + error);
}

void InstallSound(World& world, const DesktopOptions& options) {
  AudioMixer& mixer = world.System<AudioMixer>();
  if (options.sound) {
    if (auto device = OpenAlAudioBackend::Open()) {
      mixer.SetBackend(std::move(device));
      return;
    }
    world.GetLog().Write("No sound device: the game plays silently");
  }
  mixer.SetBackend(std::make_unique<SilentAudioBackend>());
}

}  // namespace

int RunDesktop(World& world, const DesktopOptions& options) {
  Log& log = world.GetLog();
  std::string error;
  std::unique_ptr<SdlWindow> window = SdlWindow::Open(options, error);
  if (!window) {
    log.Write("Cannot open the game window: " + error);
    return 1;
  }
  std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(world, window->Gles());
  if (!renderer) {
    log.Write("Cannot draw: the renderer's shaders did not build");
    return 1;
  }
  log.Write(std::string("Window: ") + (window->Gles() ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + (window->Offscreen() ? ", offscreen" : ""));

  UiSystem& ui = world.System<UiSystem>();
  glm::ivec2 size = window->DrawableSize();
  ui.SetScreenSize(size.x, size.y);
  InstallSound(world, options);
  Haptics& haptics = world.System<Haptics>();
  haptics.SetDevice(SdlHapticDevice::Open());
  if (options.startScene && !options.startScene(world)) return 1;

  DesktopInput input(world, options);
  FramePacer pacer;
  std::vector<bool> taken(options.screenshotsAt.size(), false);
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double frameCap = 1.0 / static_cast<double>(std::max(window->RefreshRate(), 30));
  Uint64 last = SDL_GetPerformanceCounter();
  bool running = true;
  bool drewOnce = false;

  while (running) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
        running = false;
      } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        size = window->DrawableSize();
        ui.SetScreenSize(size.x, size.y);
      } else {
        FeedSdlEvent(event, input, window->PointScale(), glm::vec2(size));
      }
    }
    if (!running) break;

    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - last) / frequency;
    last = now;
    const int steps = options.oneStepPerFrame ? 1 : pacer.Advance(elapsed);
    for (int i = 0; i < steps && running; ++i) {
      if (options.beforeStep) options.beforeStep(world);
      world.Step();
      if (options.finished && options.finished(world)) running = false;
      if (options.maxFrames > 0 && world.FrameCount() >= options.maxFrames) running = false;
    }

    renderer->Draw(world, size.x, size.y);
    drewOnce = true;
    for (size_t i = 0; i < options.screenshotsAt.size(); ++i)
      if (!taken[i] && world.FrameCount() >= options.screenshotsAt[i].frame) {
        SaveScreenshot(world, options.screenshotsAt[i].path, size);
        taken[i] = true;
      }
    if (options.screenshotNow) {
      const std::string path = options.screenshotNow(world);
      if (!path.empty()) SaveScreenshot(world, path, size);
    }
    if (window->Offscreen()) glFinish();
    window->Swap();

    if (!window->Vsync() && !options.oneStepPerFrame) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
      if (spent < frameCap) SDL_Delay(static_cast<Uint32>((frameCap - spent) * 1000.0));
    }
  }

  if (!options.screenshot.empty()) {
    // The back buffer is undefined after a swap: draw the last state once more.
    if (!drewOnce) world.GetLog().Write("Screenshot of a run that drew nothing: the first frame is drawn");
    renderer->Draw(world, size.x, size.y);
    SaveScreenshot(world, options.screenshot, size);
  }
  for (size_t i = 0; i < taken.size(); ++i)
    if (!taken[i])
      log.Write("Screenshot not saved: the run ended before frame " + std::to_string(options.screenshotsAt[i].frame) +
                " (" + options.screenshotsAt[i].path + ")");

  haptics.SetDevice(nullptr);
  world.System<AudioMixer>().SetBackend(std::make_unique<SilentAudioBackend>());
  renderer.reset();
  window.reset();
  SDL_Quit();
  return 0;
}

}  // namespace gs
