// The desktop loop: take the window's events, then let the frame loop do one
// display frame. Vsync paces the loop where the display offers it; elsewhere
// a frame cap at the display's rate keeps it from spinning.
#include "platform/backend/sdl/run_desktop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <functional>
#include <future>
#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/openal/openal_audio_backend.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/backend/frame_loop.h"
#include "platform/backend/sdl/sdl_haptic_device.h"
#include "platform/backend/sdl/sdl_input.h"
#include "platform/backend/sdl/sdl_window.h"
#include "platform/core/world.h"
#include "platform/input/screen_input.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/services/haptics.h"

namespace gs {
namespace {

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

bool IsClose(const SDL_Event& event) {
  return event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

// Runs the frames until the loop or the player ends the run; `shown` once
// the first frame is on screen.
void Play(FrameLoop& loop, SdlWindow& window, ScreenInput& input, const DesktopOptions& options,
          const std::function<void()>& shown) {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double frameCap = 1.0 / static_cast<double>(std::max(window.RefreshRate(), 30));
  Uint64 last = SDL_GetPerformanceCounter();
  bool wasShown = false;
  while (loop.Running()) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (IsClose(event))
        loop.Stop();
      else
        FeedSdlEvent(event, input, window.PointScale(), glm::vec2(window.DrawableSize()));
    }
    if (!loop.Running()) break;

    const Uint64 now = SDL_GetPerformanceCounter();
    loop.Frame(static_cast<double>(now - last) / frequency);
    last = now;
    if (!wasShown) {
      wasShown = true;
      shown();
    }

    if (!window.Vsync() && !options.oneStepPerFrame) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
      if (spent < frameCap) SDL_Delay(static_cast<Uint32>((frameCap - spent) * 1000.0));
    }
  }
}

}  // namespace

int RunDesktop(World& world, const DesktopOptions& options) {
  Log& log = world.GetLog();
  std::string error;
  // The font is read and its mip levels made on a worker while the window
  // and its GL context open, most of which is waiting on the driver.
  std::future<PreparedFont> font = std::async(std::launch::async, PrepareFont);
  std::unique_ptr<SdlWindow> window = SdlWindow::Open(options, error);
  if (!window) {
    log.Show("Cannot open the game window: " + error);
    return 1;
  }
  std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(world, window->Gles(), font.get());
  if (!renderer) {
    log.Show("Cannot draw: the renderer's shaders did not build");
    return 1;
  }
  log.Write(std::string("Window: ") + (window->Gles() ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + (window->Offscreen() ? ", offscreen" : ""));

  // The sound device and the haptics open once the first frame is on screen
  // (a few milliseconds sooner on screen): the first frame needs neither, and
  // a sound played before is dropped, as with no device.
  world.System<AudioMixer>().SetBackend(std::make_unique<SilentAudioBackend>());
  Haptics& haptics = world.System<Haptics>();
  {
    FrameLoop loop(world, options, *window, *renderer);
    if (!loop.Start()) return 1;
    ScreenInput input(world, options);
    Play(loop, *window, input, options, [&] {
      InstallSound(world, options);
      haptics.SetDevice(SdlHapticDevice::Open());
    });
    loop.Finish();
  }

  haptics.SetDevice(nullptr);
  world.System<AudioMixer>().SetBackend(std::make_unique<SilentAudioBackend>());
  renderer.reset();
  window.reset();
  SDL_Quit();
  return 0;
}

}  // namespace gs
