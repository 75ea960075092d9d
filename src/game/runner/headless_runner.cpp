#include "game/runner/headless_runner.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "game/level/play_stats.h"
#include "game/runner/auto_player.h"
#include "game/runner/game_session.h"
#include "game/runner/input_script.h"
#include "game/runner/state_dump.h"
#include "game/scene/tuning_reader.h"
#include "platform/input/input_system.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_system.h"

namespace gs {

namespace {
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;

TouchEvent ToTouch(const ScriptEvent& e, glm::vec2 scale) {
  const glm::vec2 p = e.position * scale;
  switch (e.type) {
    case ScriptEvent::Type::Down:
      return TouchEvent::Down(e.frame, p);
    case ScriptEvent::Type::Move:
      return TouchEvent::Move(e.frame, p);
    case ScriptEvent::Type::Up:
      return TouchEvent::Up(e.frame, p);
    case ScriptEvent::Type::Button:
      break;
  }
  return TouchEvent::Press(e.frame, e.name);
}

ScriptEvent ToScript(const TouchEvent& t) {
  ScriptEvent e;
  e.frame = t.frame;
  e.position = t.position;
  e.name = t.name;
  switch (t.type) {
    case TouchEvent::Type::Down:
      e.type = ScriptEvent::Type::Down;
      break;
    case TouchEvent::Type::Move:
      e.type = ScriptEvent::Type::Move;
      break;
    case TouchEvent::Type::Up:
      e.type = ScriptEvent::Type::Up;
      break;
    case TouchEvent::Type::NamedPress:
      e.type = ScriptEvent::Type::Button;
      break;
  }
  return e;
}

// Follows the levels as scenes come and go, for the summary lines.
class LevelTracker {
 public:
  LevelTracker(World& world, uint32_t seed) : world_(world), seed_(seed) { Begin(); }

  // Call after each frame: a new scene closes the summary of the old one.
  void AfterFrame() {
    if (world_.ScenesLoaded() != scenes_) {
      Finish(lastStats_);
      Begin();
    } else {
      lastStats_ = world_.System<PlayStats>();
    }
    ++frames_;
  }
  void End() { Finish(world_.System<PlayStats>()); }
  const std::vector<LevelSummary>& Levels() const { return levels_; }
  int Wins() const {
    int n = 0;
    for (const auto& l : levels_) n += l.result == "won";
    return n + (world_.System<PlayStats>().finished ? 1 : 0);
  }

 private:
  void Begin() {
    scenes_ = world_.ScenesLoaded();
    frames_ = 0;
    money_ = world_.System<Prefs>().GetInt("Money");
    lastStats_ = world_.System<PlayStats>();
  }
  void Finish(const PlayStats& s) {
    LevelSummary l;
    l.level = s.level;
    l.result = s.finished ? "won" : s.gameOver ? "lost" : "running";
    l.frames = frames_;
    l.throws = s.throws;
    l.runsRemoved = s.runsRemoved;
    l.coins = world_.System<Prefs>().GetInt("Money") - money_;
    l.seed = seed_;
    levels_.push_back(l);
  }

  World& world_;
  uint32_t seed_;
  int scenes_ = 0;
  int64_t frames_ = 0;
  int money_ = 0;
  PlayStats lastStats_{world_};
  std::vector<LevelSummary> levels_;
};

}  // namespace

std::string LevelSummary::ToJson() const {
  nlohmann::ordered_json j;
  j["level"] = level;
  j["result"] = result;
  j["frames"] = frames;
  j["throws"] = throws;
  j["runsRemoved"] = runsRemoved;
  j["coins"] = coins;
  j["seed"] = seed;
  return j.dump();
}

HeadlessResult RunHeadless(const RunnerOptions& options, std::ostream& out, std::ostream& err) {
  HeadlessResult result;
  InputScript script;
  if (!options.inputFile.empty()) {
    auto loaded = LoadInputScript(options.inputFile);
    if (!loaded.error.empty()) {
      err << loaded.error << '\n';
      result.exitCode = 2;
      return result;
    }
    script = std::move(loaded.script);
  }
  std::unique_ptr<std::ofstream> record;
  if (!options.recordFile.empty()) {
    record = std::make_unique<std::ofstream>(options.recordFile);
    if (!*record) {
      err << options.recordFile << ": cannot write the record file\n";
      result.exitCode = 2;
      return result;
    }
  }

  GameSession session(options);
  World& world = session.GetWorld();
  world.GetLog().SetEcho(false);
  world.System<UiSystem>().SetScreenSize(kScreenWidth, kScreenHeight);
  InputSystem& input = world.System<InputSystem>();
  const glm::vec2 scale = script.screen ? glm::vec2(kScreenWidth, kScreenHeight) / *script.screen : glm::vec2(1.f);
  for (const ScriptEvent& e : script.events) input.Queue().Push(ToTouch(e, scale));
  if (record) {
    *record << FormatScreenLine({kScreenWidth, kScreenHeight}) << '\n';
    input.SetObserver([&record](const TouchEvent& t) { *record << FormatScriptEvent(ToScript(t)) << '\n'; });
  }
  if (!session.Start()) {
    err << session.Error() << '\n';
    result.exitCode = 1;
    return result;
  }

  std::unique_ptr<AutoPlayer> player;
  if (options.autoplay) player = std::make_unique<AutoPlayer>(world);
  LevelTracker tracker(world, session.Seed());
  const int64_t bound = options.levels > 0 && !options.framesGiven ? options.frames * options.levels : options.frames;
  try {
    for (int64_t f = 0; f < bound; ++f) {
      if (player) player->Think();
      const int scenesBefore = world.ScenesLoaded();
      world.Step();
      tracker.AfterFrame();
      const PlayStats& stats = world.System<PlayStats>();
      if (options.untilEnd && options.levels == 0 && world.ScenesLoaded() == scenesBefore &&
          (stats.finished || stats.gameOver))
        break;
      if (options.levels > 0 && world.ScenesLoaded() != scenesBefore && tracker.Wins() >= options.levels) break;
    }
  } catch (const TuningError& e) {
    err << e.what() << '\n';
    result.exitCode = 1;
    return result;
  }
  tracker.End();
  result.levels = tracker.Levels();
  if (options.levels > 0 && !result.levels.empty() && result.levels.back().result == "running" &&
      result.levels.back().throws == 0 && result.levels.size() > 1)
    result.levels.pop_back();  // the fresh scene after the last win: nothing played in it yet

  if (!options.dumpState.empty()) {
    result.dump = DumpState(world);
    if (options.dumpState == "-") {
      std::cout << result.dump << '\n';
    } else {
      std::ofstream f(options.dumpState);
      f << result.dump << '\n';
      if (!f) {
        err << options.dumpState << ": cannot write the state dump\n";
        result.exitCode = 1;
      }
    }
  }
  for (const LevelSummary& l : result.levels) out << l.ToJson() << '\n';
  return result;
}

}  // namespace gs
