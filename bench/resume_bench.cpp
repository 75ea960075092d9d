// How long a kept level takes to come back: a level-200 game of about 11,000
// frames (three minutes; a level-200 level is won or lost within about
// 3,000 frames of play, so the built-in player's game is stretched by the
// pause menu, up for about 9 s after every 3 s of play, as a player who leaves and
// comes back would), kept as the game keeps it, then continued by a new
// session as the next start does: the record read and checked, the level
// replayed with nothing drawn, its checksum compared. Also the same for the
// whole of a won level-200 game without pauses, whose time per frame is that
// of play alone.
//
// With GEMSPIRE_WRITE_RUN=FILE set, the stretched game's input is written to
// FILE as an input script (--input), so that bench/web/resume_figures.js has
// the browser build play and keep the very same game.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/runner/auto_player.h"
#include "game/runner/input_script.h"
#include "game/runner/level_save.h"
#include "game/runner/session_driver.h"
#include "game/runner/session_record.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_system.h"

namespace {

namespace fs = std::filesystem;

std::string Folder(const std::string& tag) {
  const std::string dir = fs::temp_directory_path().string() + "/gemspire-resume-bench-" + tag;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

gs::RunnerOptions Options(const std::string& dir, bool first) {
  std::vector<std::string> args{"--headless", "--data-dir", dir, "--seed", "2"};
  if (first) args.insert(args.end(), {"--level", "200", "--skip-tutorial"});
  return gs::ParseRunnerOptions(args).options;
}

struct Kept {
  std::string prefs;   // prefs.json as the game left it
  std::string record;  // level-in-progress.run
  int64_t frames = 0;
  size_t events = 0;
};

// Plays level 200 as a person would, pausing when `stretch` says, and keeps it.
Kept Play(bool stretch) {
  const std::string dir = Folder(stretch ? "play-stretched" : "play");
  std::ostringstream out, err;
  gs::SessionDriver driver(Options(dir, true), gs::FrontEnd::kHeadless, out, err);
  gs::World& world = driver.GetWorld();
  world.GetLog().SetEcho(false);
  if (!driver.Ok() || !driver.Start()) return {};
  gs::AutoPlayer hand(world, gs::Skill::kExpert, 2);
  auto press = [&](const char* name) {
    world.System<gs::InputSystem>().Queue().Push(gs::TouchEvent::Press(world.FrameCount(), name));
  };
  constexpr int64_t kFrames = 11000, kPlay = 180, kPaused = 520;
  int64_t playing = 0, paused = 0;
  while (world.FrameCount() < kFrames) {
    const gs::ScreenState s = driver.State();
    if (s == gs::ScreenState::kFinished || s == gs::ScreenState::kGameOver) break;
    if (stretch && s == gs::ScreenState::kPlaying && ++playing % kPlay == 0) {
      press("pauseButton");
      paused = 0;
    } else if (stretch && s == gs::ScreenState::kPaused && ++paused == kPaused) {
      press("resumeButton");
    }
    if (s != gs::ScreenState::kPaused) hand.Think();
    driver.Step();
  }
  driver.SaveLevelNow();
  Kept k;
  std::ifstream p(dir + "/prefs.json", std::ios::binary),
      r(dir + "/" + std::string(gs::LevelSave::kFileName), std::ios::binary);
  std::stringstream ps, rs;
  ps << p.rdbuf();
  rs << r.rdbuf();
  k.prefs = ps.str();
  k.record = rs.str();
  const gs::RecordRead read = gs::DecodeRecord(k.record);
  if (read.record) {
    k.frames = read.record->frame - read.record->start.frame;
    k.events = read.record->events.size();
    if (const char* path = std::getenv("GEMSPIRE_WRITE_RUN"); path && stretch) {
      std::ofstream script(path);
      const gs::RecordedScreen& screen = read.record->screens.front().screen;
      script << gs::FormatScreenLine(glm::vec2(screen.size)) << '\n';
      for (const gs::TouchEvent& e : read.record->events) {
        gs::ScriptEvent se;
        se.frame = e.frame;
        se.position = e.position;
        se.name = e.name;
        using T = gs::TouchEvent::Type;
        using S = gs::ScriptEvent::Type;
        se.type = e.type == T::Down     ? S::Down
                  : e.type == T::Move   ? S::Move
                  : e.type == T::Up     ? S::Up
                  : e.type == T::Cancel ? S::Cancel
                  : e.type == T::Back   ? S::Back
                  : e.type == T::Away   ? S::Away
                                        : S::Button;
        script << gs::FormatScriptEvent(se) << '\n';
      }
    }
  }
  fs::remove_all(dir);
  return k;
}

void BM_ResumeLevel200(benchmark::State& state) {
  static const Kept stretched = Play(true), won = Play(false);
  const Kept& k = state.range(0) ? stretched : won;
  if (k.record.empty()) {
    state.SkipWithError("the level was not kept");
    return;
  }
  const std::string dir = Folder("resume");
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(dir + "/prefs.json", std::ios::binary) << k.prefs;
    std::ofstream(dir + "/" + std::string(gs::LevelSave::kFileName), std::ios::binary) << k.record;
    state.ResumeTiming();
    std::ostringstream out, err;
    gs::SessionDriver driver(Options(dir, false), gs::FrontEnd::kHeadless, out, err);
    driver.GetWorld().GetLog().SetEcho(false);
    if (!driver.Ok() || !driver.Start() || !driver.Resumed()) {
      state.SkipWithError("the level did not come back");
      break;
    }
  }
  state.counters["frames"] = static_cast<double>(k.frames);
  state.counters["events"] = static_cast<double>(k.events);
  state.counters["recordBytes"] = static_cast<double>(k.record.size());
  state.SetLabel(state.range(0) ? "11,000 frames, paused for 3/4 of them" : "a won game, every frame of play");
  fs::remove_all(dir);
}
BENCHMARK(BM_ResumeLevel200)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
