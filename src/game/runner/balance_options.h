#pragma once
// The command line of the built-in player's skill and of the balancing report:
//   --skill expert|casual|novice[,...]   the built-in player's skill (a list with --balance)
//   --balance A-B --seeds N              play levels A to B from seeds --seed .. --seed + N - 1
//   --jobs J --shard I/N --report DIR    in J processes, the I-th of N slices, written to DIR
//   --merge DIR... --report DIR          combine the reports of slices into one
// Parsed by ParseRunnerOptions, which hands each of these options here.
#include <cstdint>
#include <string>
#include <vector>

#include "game/runner/player_skill.h"

namespace gs {

struct RunnerOptions;

// The I-th of N slices of a report's (level, seed) pairs, I from 1.
struct Shard {
  int index = 1;
  int count = 1;
  bool operator==(const Shard&) const = default;
};

struct BalanceOptions {
  // The built-in player's skills; an ordinary run plays the first.
  std::vector<Skill> skills{Skill::kExpert};
  bool skillGiven = false;
  int firstLevel = 0;  // --balance: 0 when not asked
  int lastLevel = 0;
  int seeds = 0;  // 0: not given (one seed)
  bool seedsGiven = false;
  int jobs = 1;  // 0: one per CPU this process may use
  bool jobsGiven = false;
  Shard shard;
  bool shardGiven = false;
  std::string report;
  std::vector<std::string> merge;
  bool worker = false;  // print each run's row on standard output, for the parent process
  bool plot = true;

  bool Balancing() const { return firstLevel > 0; }
  bool Merging() const { return !merge.empty(); }
};

// If args[i] is one of the options above, parses it (and its values, moving
// `i` past them) and returns true, with `error` set when it is bad.
bool ParseBalanceOption(const std::vector<std::string>& args, size_t& i, BalanceOptions& o, std::string& error);
// Checks how these options go with the rest of the command line, once it is
// all read: empty, or the one line saying what is wrong.
std::string CheckBalanceOptions(const RunnerOptions& o);
std::string BalanceUsage();

}  // namespace gs
