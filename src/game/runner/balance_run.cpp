#include "game/runner/balance_run.h"

#include <sstream>

#include "game/level/controller_script.h"
#include "game/runner/runner_options.h"
#include "game/runner/session_driver.h"
#include "platform/ui/ui_system.h"

namespace gs {

namespace {
// The headless runner's screen, on which the built-in player's drags are made.
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
// A run's bound counts frames of play, as its row does: the menu before the
// level (55 frames: the player's press of PLAY and the level's start) has a
// bound of its own, far past what it takes.
constexpr int64_t kMenuFrames = 600;
}  // namespace

BalanceSetup SetupOf(const RunnerOptions& o) {
  BalanceSetup s;
  s.firstLevel = o.balance.firstLevel;
  s.lastLevel = o.balance.lastLevel;
  s.firstSeed = o.seed ? *o.seed : 1;
  s.seeds = o.balance.seedsGiven ? o.balance.seeds : 1;
  s.skills = o.balance.skills;
  s.frames = o.frames;
  return s;
}

bool PlayBalanceRun(int level, uint32_t seed, Skill skill, int64_t frames, RunRecord& out, std::string& error) {
  RunnerOptions o;
  o.headless = true;
  o.noDataDir = true;
  o.seed = seed;
  o.level = level;
  o.skipTutorial = true;
  o.autoplay = true;
  o.untilEnd = true;
  o.frames = frames + kMenuFrames;
  o.framesGiven = true;
  o.balance.skills = {skill};
  std::ostringstream lines;
  SessionDriver driver(o, FrontEnd::kHeadless, lines, lines);
  World& world = driver.GetWorld();
  world.GetLog().SetEcho(false);
  world.System<UiSystem>().SetScreenSize(kScreenWidth, kScreenHeight);
  int64_t startFrame = -1;
  if (driver.Start()) {
    for (bool over = false; !over;) {
      over = driver.Step();
      if (startFrame < 0 && ControllerScript::Instance && ControllerScript::Instance->isGame)
        startFrame = world.FrameCount();
      over = over || (startFrame >= 0 && world.FrameCount() - startFrame >= frames);
    }
  }
  const int64_t endFrame = world.FrameCount();
  if (driver.Finish() != 0 || driver.Levels().empty()) {
    error = "level " + std::to_string(level) + " could not be played: " + lines.str();
    while (!error.empty() && error.back() == '\n') error.pop_back();
    return false;
  }
  const LevelSummary& l = driver.Levels().front();
  out = RunRecord();
  out.level = level;
  out.skill = skill;
  out.seed = seed;
  out.result = l.result == "running" ? "unfinished" : l.result;
  out.lostTo = l.lostTo;
  out.throws = l.throws;
  out.frames = startFrame < 0 ? 0 : endFrame - startFrame;
  out.coins = l.coins;
  out.bonuses = l.bonuses;
  return true;
}

bool PlayShard(const BalanceSetup& setup, Shard shard, const std::unordered_set<int64_t>& skip,
               const std::function<void(const RunRecord&)>& done, std::string& error) {
  const int64_t skills = static_cast<int64_t>(setup.skills.size());
  // The first pair of the slice, then every N-th.
  for (int64_t p = shard.index - 1; p < setup.Pairs(); p += shard.count) {
    const int level = setup.firstLevel + static_cast<int>(p / setup.seeds);
    const uint32_t seed = setup.firstSeed + static_cast<uint32_t>(p % setup.seeds);
    for (int64_t k = 0; k < skills; ++k) {
      const Skill skill = setup.skills[static_cast<size_t>(k)];
      if (skip.count(p * skills + k)) continue;
      RunRecord r;
      if (!PlayBalanceRun(level, seed, skill, setup.frames, r, error)) return false;
      done(r);
    }
  }
  return true;
}

}  // namespace gs
