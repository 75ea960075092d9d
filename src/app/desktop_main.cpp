#ifdef GEMSPIRE_HAS_DESKTOP
#include "app/desktop_main.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include "game/level/play_stats.h"
#include "game/runner/auto_player.h"
#include "game/runner/game_session.h"
#include "game/runner/input_script.h"
#include "game/runner/state_dump.h"
#include "platform/backend/sdl/run_desktop.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_system.h"

namespace gs {

namespace {
constexpr int64_t kSettled = 70;  // frames: a screen's slides take up to 1 s
constexpr int64_t kLinger = 90;   // frames the built-in player looks at a screen before pressing on
}  // namespace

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
  std::unique_ptr<std::ofstream> record;
  if (!options.recordFile.empty()) {
    record = std::make_unique<std::ofstream>(options.recordFile);
    if (!*record) {
      std::cerr << options.recordFile << ": cannot write the record file\n";
      return 2;
    }
  }
  GameSession session(options);
  World& world = session.GetWorld();
  InputSystem& input = world.System<InputSystem>();
  if (record) {
    // Touches are written in the window's pixels, after a line giving its size,
    // so the headless runner scales them to its own screen on replay.
    input.SetObserver([&record, &world, screenWritten = false](const TouchEvent& t) mutable {
      if (!screenWritten) {
        const UiSystem& ui = world.System<UiSystem>();
        *record << FormatScreenLine({static_cast<float>(ui.ScreenWidth()), static_cast<float>(ui.ScreenHeight())})
                << '\n';
        screenWritten = true;
      }
      ScriptEvent e;
      e.frame = t.frame;
      e.position = t.position;
      e.name = t.name;
      e.type = t.type == TouchEvent::Type::Down   ? ScriptEvent::Type::Down
               : t.type == TouchEvent::Type::Move ? ScriptEvent::Type::Move
               : t.type == TouchEvent::Type::Up   ? ScriptEvent::Type::Up
                                                  : ScriptEvent::Type::Button;
      *record << FormatScriptEvent(e) << '\n';
      record->flush();
    });
  }
  DesktopOptions d;
  d.startScene = [&session](World&) {
    if (session.Start()) return true;
    std::cerr << session.Error() << '\n';
    return false;
  };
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
  // The screen state and how long it has shown, for the state screenshots and
  // so the built-in player lingers on a screen the way a person would.
  std::string state;
  int64_t stateFrames = 0;
  std::vector<bool> taken(options.screenshotsOn.size(), false);
  auto follow = [&](World& w) {
    const std::string now = ScreenState(w);
    stateFrames = now == state ? stateFrames + 1 : 0;
    state = now;
  };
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
    follow(w);
    const bool onScreen = state == "menu" || state == "tutorial" || state == "finished" || state == "gameOver";
    if (player && (!onScreen || stateFrames >= kLinger)) player->Think();
  };
  if (!options.screenshotsOn.empty()) {
    d.screenshotNow = [&](World&) {
      for (size_t i = 0; i < taken.size(); ++i) {
        if (!taken[i] && options.screenshotsOn[i].state == state && stateFrames >= kSettled) {
          taken[i] = true;
          return options.screenshotsOn[i].path;
        }
      }
      return std::string();
    };
  }
  int wins = 0;
  bool wonThisScene = false;
  int scenes = world.ScenesLoaded();
  d.finished = [&](World& w) {
    const PlayStats& s = w.System<PlayStats>();
    if (options.untilEnd && options.levels == 0 && (s.finished || s.gameOver)) return true;
    if (w.ScenesLoaded() != scenes) {
      scenes = w.ScenesLoaded();
      if (options.levels > 0 && wins >= options.levels) return true;
    }
    if (s.finished && !wonThisScene) {
      wonThisScene = true;
      ++wins;
    }
    if (!s.finished) wonThisScene = false;
    return !taken.empty() && std::all_of(taken.begin(), taken.end(), [](bool t) { return t; });
  };
  const int code = RunDesktop(world, d);
  if (!options.dumpState.empty()) {
    const std::string dump = DumpState(world);
    if (options.dumpState == "-") {
      std::cout << dump << '\n';
    } else if (!(std::ofstream(options.dumpState) << dump << '\n')) {
      std::cerr << options.dumpState << ": cannot write the state dump\n";
      return code == 0 ? 1 : code;
    }
  }
  return code;
}

}  // namespace gs
#endif  // GEMSPIRE_HAS_DESKTOP
