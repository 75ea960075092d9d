#include "platform/backend/web/run_web.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/openal/install_sound.h"
#include "platform/backend/frame_loop.h"
#include "platform/backend/web/web_canvas.h"
#include "platform/backend/web/web_haptic_device.h"
#include "platform/backend/web/web_input.h"
#include "platform/backend/web/web_page.h"
#include "platform/backend/web/web_storage.h"
#include "platform/core/notices.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/input/screen_input.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/services/haptics.h"
#include "platform/services/screen_wake.h"
#include "platform/store/prefs.h"

extern "C" {
void gemspire_web_unlock_audio(int (*wanted)(void*), void* userData);
void gemspire_web_back_answered(int taken);
void gemspire_web_wake_lock(int on);
}

namespace gs {

namespace {

// Everything a running page holds; made once and kept until the run ends.
struct WebRun {
  WebRun(World& w, const WebOptions& o) : world(w), options(o) {}
  World& world;
  WebOptions options;  // a copy: the loop and the input keep references to it
  std::unique_ptr<WebCanvas> canvas;
  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<FrameLoop> loop;
  std::unique_ptr<ScreenInput> input;
  std::unique_ptr<WebInput> events;
  double lastMs = -1.0;
  bool drew = false;
  bool wakeHeld = false;  // the wake lock last asked of the page
  bool held = false;
};

int SoundWanted(void* world) { return static_cast<World*>(world)->System<AudioMixer>().SoundWanted() ? 1 : 0; }

WebRun*& TheRun() {
  static WebRun* run = nullptr;
  return run;
}

void End(WebRun* run, int status, const std::string& error) {
  emscripten_cancel_main_loop();
  run->loop->Finish();
  WebStorage::Flush();
  if (run->options.ended) run->options.ended(status, error);
  // The page keeps its last frame; the run's objects stay with it, as the
  // page's hooks may still read the world.
}

void Tick(void* arg) {
  auto* run = static_cast<WebRun*>(arg);
  const double now = emscripten_get_now();
  const double seconds = run->lastMs < 0.0 ? 0.0 : (now - run->lastMs) / 1000.0;
  run->lastMs = now;
  run->canvas->Follow();
  bool going = false;
  std::string error;
  try {
    going = run->loop->Frame(seconds);
  } catch (const std::exception& e) {
    error = e.what();  // a later level's scene data is wrong
  }
  WebStorage::Flush();
  if (const bool wake = run->world.System<ScreenWake>().Wanted(); wake != run->wakeHeld) {
    run->wakeHeld = wake;
    gemspire_web_wake_lock(wake ? 1 : 0);
  }
  if (!run->drew) {
    run->drew = true;
    web::FirstFrameDrawn();
  }
  if (!going) End(run, error.empty() ? 0 : 1, error);
}

}  // namespace

WebStart RunWeb(World& world, const WebOptions& options) {
  Log& log = world.GetLog();
  auto* run = new WebRun(world, options);  // lives as long as the page
  TheRun() = run;
  std::string error;
  run->canvas = WebCanvas::Open(options.canvas, error);
  if (!run->canvas) {
    log.Write("Cannot draw: " + error);
    return WebStart::kNoWebGl2;
  }
  run->renderer = GlRenderer::Create(world, true);
  if (!run->renderer) {
    log.Write("Cannot draw: the renderer's shaders did not build");
    return WebStart::kNoShaders;
  }
  const glm::ivec2 size = run->canvas->PixelSize();
  const SafeAreaInsets safe = run->canvas->SafeArea();
  char line[160];
  std::snprintf(line, sizeof line,
                "%dx%d pixels, %.2f per CSS pixel, safe area %.0f %.0f %.0f %.0f (left top right bottom)", size.x,
                size.y, run->canvas->PixelRatio(), safe.left, safe.top, safe.right, safe.bottom);
  log.Write(std::string("Page: WebGL2 on ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " + line);

  // A browser starts (and, after an interruption, resumes) sound only from a
  // touch or a key: the page does so on each while the game wants sound.
  if (InstallSound(world, run->options.sound, "No sound in this browser: the game plays silently"))
    gemspire_web_unlock_audio(&SoundWanted, &world);
  world.System<Haptics>().SetDevice(std::make_unique<WebHapticDevice>());
  world.System<Prefs>().SetAfterSave([](const std::string& path) { WebStorage::SaveMade(path); });
  world.System<Notices>().SetListener([](const std::string& text) { web::ShowGameNotice(text); });
  WebStorage::Attach(world);

  run->loop = std::make_unique<FrameLoop>(world, run->options, *run->canvas, *run->renderer);
  if (!run->loop->Start()) return WebStart::kStartFailed;
  run->input = std::make_unique<ScreenInput>(world, run->options);
  run->events = std::make_unique<WebInput>(
      *run->input, *run->canvas, run->options.canvas,
      [run] {
        if (run->options.leaving) run->options.leaving(run->world);
        WebStorage::Flush(true);
      },
      [](bool taken) { gemspire_web_back_answered(taken ? 1 : 0); });
  world.System<InputSystem>().SetBackAnswered([](const TouchEvent& e, bool taken) {
    if (e.name == WebInput::kHistoryBack) gemspire_web_back_answered(taken ? 1 : 0);
  });
  // A lost context pauses the game (nobody sees it play) and takes the GL
  // objects with it; the frames after a new one is given make them again.
  run->canvas->OnContext(
      [run] {
        run->world.GetLog().Write("WebGL context lost: the game pauses until the browser gives a new one");
        run->renderer->Release();
        run->input->Unseen();
      },
      [run] { run->world.GetLog().Write("WebGL context restored: everything is drawn anew"); });
  // 0 frames per second: the browser's own display rate (requestAnimationFrame).
  emscripten_set_main_loop_arg(&Tick, run, 0, EM_FALSE);
  return WebStart::kRunning;
}

void HoldWeb(bool held) {
  WebRun* run = TheRun();
  if (!run || !run->loop || held == run->held) return;
  run->held = held;
  if (held) {
    emscripten_pause_main_loop();
    run->wakeHeld = false;  // nothing plays here now; the next frame asks again if it should
    gemspire_web_wake_lock(0);
    return;
  }
  run->lastMs = -1.0;  // the time held is no game time
  emscripten_resume_main_loop();
}

}  // namespace gs
