#pragma once
// The runs of a balancing report. A report covers every level of a range, each
// played from every seed of a range, at every skill asked for. One run is one
// level from fresh progress with the tutorial done: a world of its own seeded
// with the run's seed, the preferences in memory only, the built-in player at
// the run's skill, until the level is won or lost (or the frame bound). So a
// run of a report is the same game as
//   gemspire --headless --level L --seed S --skip-tutorial --autoplay --skill K --until-end
// and runs in any order, in any process, give the same records.
//
// The (level, seed) pairs are numbered level by level, seed by seed, from 0;
// the I-th of N slices holds the pairs whose number leaves I - 1 divided by N,
// so every slice gets its share of easy and hard levels.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/runner/balance_options.h"
#include "game/runner/player_skill.h"

namespace gs {

struct RunnerOptions;

// What a report covers.
struct BalanceSetup {
  int firstLevel = 1;
  int lastLevel = 1;
  uint32_t firstSeed = 1;
  int seeds = 1;
  std::vector<Skill> skills{Skill::kExpert};
  int64_t frames = 36000;  // the bound of each run's frames of play

  int64_t Pairs() const { return int64_t{lastLevel - firstLevel + 1} * seeds; }
  int64_t Runs() const { return Pairs() * static_cast<int64_t>(skills.size()); }
  // The pair's number, counted as above.
  int64_t PairNumber(int level, uint32_t seed) const {
    return int64_t{level - firstLevel} * seeds + static_cast<int64_t>(seed - firstSeed);
  }
  bool InShard(int level, uint32_t seed, Shard shard) const {
    return PairNumber(level, seed) % shard.count == shard.index - 1;
  }
  bool operator==(const BalanceSetup&) const = default;
};

// The setup the command line asks for (--balance, --seeds, --seed, --skill, --frames).
BalanceSetup SetupOf(const RunnerOptions& options);

// One run's raw record: what the report's figures are made from.
struct RunRecord {
  int level = 0;
  Skill skill = Skill::kExpert;
  uint32_t seed = 0;
  std::string result;  // won, lost, unfinished (the frame bound came first)
  std::string lostTo;  // jewel or ring when lost, else empty
  int throws = 0;
  int64_t frames = 0;  // frames of play, from the start of the level to its end
  int coins = 0;       // the chest's and the keys'
  int bonuses = 0;     // bonus pickups struck
  bool operator==(const RunRecord&) const = default;
};

// Plays one run. False, with the reason in `error`, when the scene data is wrong.
bool PlayBalanceRun(int level, uint32_t seed, Skill skill, int64_t frames, RunRecord& out, std::string& error);

// Plays every run of one slice, pair by pair and each pair at every skill,
// but those whose number (RunNumber) is in `skip`, handing each record to
// `done` as it ends. False (with `error`) as soon as one run cannot be played.
bool PlayShard(const BalanceSetup& setup, Shard shard, const std::unordered_set<int64_t>& skip,
               const std::function<void(const RunRecord&)>& done, std::string& error);

}  // namespace gs
