#ifdef GEMSPIRE_HAS_DESKTOP
#include "app/desktop_main.h"

#include <cstdlib>
#include <iostream>
#include <memory>

#include "game/runner/auto_player.h"
#include "game/runner/game_session.h"
#include "game/runner/input_script.h"
#include "game/runner/play_stats.h"
#include "platform/backend/sdl/run_desktop.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_system.h"

namespace gs {

int RunDesktopGame(const RunnerOptions& options) {
  InputScript script;
  if (!options.inputFile.empty()) {
    auto loaded = LoadInputScript(options.inputFile);
    if (!loaded.error.empty()) {
      std::cerr << loaded.error << '\n';
      return 2;
    }
    script = std::move(loaded.script);
  }
  GameSession session(options);
  World& world = session.GetWorld();
  world.System<InputSystem>();
  if (!session.Start()) {
    std::cerr << session.Error() << '\n';
    return 1;
  }
  DesktopOptions d;
  d.windowWidth = options.windowWidth;
  d.windowHeight = options.windowHeight;
  d.fullscreen = options.fullscreen;
  d.screenshot = options.screenshot;
  for (const auto& s : options.screenshotsAt) d.screenshotsAt.push_back({s.frame, s.path});
  const bool scripted = options.autoplay || !options.inputFile.empty();
  d.pauseOnFocusLoss = !scripted;
  d.oneStepPerFrame = scripted || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"));
  if (options.framesGiven || scripted) d.maxFrames = options.frames;

  // Scripted touches are scaled from the size they were recorded at to the
  // window's drawable, which the input system reports in screen pixels.
  auto player = options.autoplay ? std::make_unique<AutoPlayer>(world) : nullptr;
  bool queued = false;
  d.beforeStep = [&](World& w) {
    if (!queued) {
      queued = true;
      const UiSystem& ui = w.System<UiSystem>();
      const glm::vec2 size(static_cast<float>(ui.ScreenWidth()), static_cast<float>(ui.ScreenHeight()));
      const glm::vec2 scale = script.screen ? size / *script.screen : glm::vec2(1.f);
      for (ScriptEvent e : script.events) {
        e.position *= scale;
        TouchEvent t = e.type == ScriptEvent::Type::Button ? TouchEvent::Press(e.frame, e.name)
                       : e.type == ScriptEvent::Type::Down ? TouchEvent::Down(e.frame, e.position)
                       : e.type == ScriptEvent::Type::Move ? TouchEvent::Move(e.frame, e.position)
                                                           : TouchEvent::Up(e.frame, e.position);
        w.System<InputSystem>().Queue().Push(t);
      }
    }
    if (player) player->Think();
  };
  if (options.untilEnd) {
    d.finished = [](World& w) {
      const PlayStats& s = w.System<PlayStats>();
      return s.finished || s.gameOver;
    };
  }
  return RunDesktop(world, d);
}

}  // namespace gs
#endif  // GEMSPIRE_HAS_DESKTOP
