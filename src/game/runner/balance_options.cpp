/*
 * Turns the command-line arguments for the built-in player's skill and the balancing report into a
 * BalanceOptions, in two stages. ParseBalanceOption takes one option at a time, judges its value
 * without regard to other options, and moves the caller's index past what it used.
 * CheckBalanceOptions runs once the whole line is read, because a clash such as --seeds without
 * --balance depends on options that may come later. The Given flags link the two stages: they tell
 * a default from a value the user typed.
 */
#include "game/runner/balance_options.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "game/level/difficulty_curve.h"
#include "game/runner/runner_options.h"

namespace gs {

namespace {

constexpr int kMostSeeds = 1000000;
constexpr int kMostJobs = 1024;

// from_chars takes no leading space or plus sign, and the test on p refuses trailing text, so 12x
// fails. out is written only once the value is in range; a refused value leaves the old one in
// place.
bool Number(std::string_view s, int& out, int min, int max) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < min || v > max) return false;
  out = v;
  return true;
}

// A lone number N means N-N, so it is parsed into both ends. With a dash, first becomes the lower
// bound of last: 5-3 fails because 3 is below 5, while 5-5 is one level. In -5 nothing stands
// before the dash, which fails too.
bool ParseRange(std::string_view s, int& first, int& last) {
  const size_t dash = s.find('-');
  if (dash == std::string_view::npos) return Number(s, first, 1, kLevelCeiling) && Number(s, last, 1, kLevelCeiling);
  return Number(s.substr(0, dash), first, 1, kLevelCeiling) && Number(s.substr(dash + 1), last, first, kLevelCeiling);
}

// Clears the list first, so that --skill replaces the default instead of adding to it. A skill
// named twice is refused, since a run is known by its level, skill and seed and would be asked for
// twice.
bool ParseSkills(std::string_view s, std::vector<Skill>& out) {
  out.clear();
  while (true) {
    const size_t comma = s.find(',');
    const std::optional<Skill> skill = ParseSkill(s.substr(0, comma));
    if (!skill || std::find(out.begin(), out.end(), *skill) != out.end()) return false;
    out.push_back(*skill);
    if (comma == std::string_view::npos) return true;
    s.remove_prefix(comma + 1);
  }
}

}  // namespace

std::string BalanceUsage() {
  return R"(
The built-in player's skill and the balancing report:
  --skill S               how the built-in player plays: expert (plans two throws,
                          exact), casual (plans one, a person's pace and aim) or
                          novice (takes what it sees in front of it, slower); with
                          --balance a list like expert,casual,novice (default expert)
  --balance A-B           play every level from A to B from each seed, with fresh
                          progress and the tutorial skipped, and write a report
  --seeds N               seeds per level: --seed (default 1) and the N-1 after it;
                          --frames bounds each run's frames of play, from the
                          start of its level (default 36000)
  --jobs J                processes to play in (default 1; 0: one for each CPU this
                          process may use, by its affinity and its cgroup's quota)
  --shard I/N             play only the I-th of N slices of the (level, seed) pairs
  --report DIR            write DIR/balance.csv, balance.json, runs.csv and the plot
                          balance.png (made by tools/plot_balance.py with matplotlib);
                          runs.csv gains each run as it ends, and the same command
                          again into DIR plays only the runs it lacks
  --merge DIR...          combine the reports of slices into the --report folder
  --no-plot               write no plot
  --worker                (for --jobs) print each run's row instead of a report
)";
}

bool ParseBalanceOption(const std::vector<std::string>& args, size_t& i, BalanceOptions& o, std::string& error) {
  const std::string& a = args[i];
  const bool hasValue = i + 1 < args.size() && !args[i + 1].empty();
  const std::string_view v = hasValue ? std::string_view(args[i + 1]) : std::string_view();
  // Ends an option that takes a value. The value is stepped over even when it is bad, and the
  // result is true either way: true means the option was recognised, and error tells whether it
  // was well formed.
  auto take = [&](bool good, const char* message) {
    if (hasValue) ++i;
    if (!good) error = message;
    return true;
  };
  if (a == "--skill") {
    o.skillGiven = true;
    return take(hasValue && ParseSkills(v, o.skills),
                "--skill needs expert, casual or novice, or a list of them like expert,casual");
  }
  if (a == "--balance")
    return take(hasValue && ParseRange(v, o.firstLevel, o.lastLevel),
                "--balance needs levels like 1-200 (from 1 to 1000000, the first not above the last)");
  if (a == "--seeds") {
    o.seedsGiven = true;
    return take(hasValue && Number(v, o.seeds, 1, kMostSeeds), "--seeds needs a whole number from 1 to 1000000");
  }
  if (a == "--jobs") {
    o.jobsGiven = true;
    return take(hasValue && Number(v, o.jobs, 0, kMostJobs),
                "--jobs needs a whole number from 0 (one per CPU it may use) to 1024");
  }
  if (a == "--shard") {
    o.shardGiven = true;
    const size_t slash = v.find('/');
    // The count is parsed before the index because it is the index's upper limit: 2/8 sets the
    // count to 8 and then accepts 2, while 9/8 fails on the index.
    const bool good = hasValue && slash != std::string_view::npos &&
                      Number(v.substr(slash + 1), o.shard.count, 1, std::numeric_limits<int>::max()) &&
                      Number(v.substr(0, slash), o.shard.index, 1, o.shard.count);
    return take(good, "--shard needs I/N with 1 <= I <= N, like 2/8");
  }
  if (a == "--report") {
    if (hasValue) o.report = v;
    return take(hasValue, "--report needs a folder");
  }
  if (a == "--merge") {
    // Every following argument up to the next option is a folder.
    while (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1].rfind("--", 0) != 0) o.merge.push_back(args[++i]);
    if (o.merge.empty()) error = "--merge needs one or more report folders";
    return true;
  }
  if (a == "--no-plot") {
    o.plot = false;
    return true;
  }
  if (a == "--worker") {
    o.worker = true;
    return true;
  }
  return false;
}

std::string CheckBalanceOptions(const RunnerOptions& r) {
  const BalanceOptions& o = r.balance;
  if (o.Balancing() && o.Merging()) return "--balance and --merge cannot be used together";
  if (o.Balancing() || o.Merging()) {
    // Each run of a report sets its own level, progress and input.
    const char* own = r.level                    ? "--level"
                      : r.levels > 0             ? "--levels"
                      : !r.inputFile.empty()     ? "--input"
                      : !r.recordFile.empty()    ? "--record"
                      : !r.dumpState.empty()     ? "--dump-state"
                      : !r.screenshot.empty()    ? "--screenshot"
                      : !r.screenshotsAt.empty() ? "--screenshot-at"
                      : !r.screenshotsOn.empty() ? "--screenshot-on"
                                                 : nullptr;
    const char* what = o.Balancing() ? "--balance" : "--merge";
    if (own) return std::string(what) + " plays its own runs: " + own + " cannot be used with it";
    // A worker prints its rows instead of writing a report, so it needs no folder.
    if (o.report.empty() && !o.worker) return std::string(what) + " needs --report DIR";
    if (o.Merging() && (o.seedsGiven || o.jobsGiven || o.shardGiven || o.skillGiven || o.worker))
      return "--merge takes its levels, seeds and skills from the reports: only --report goes with it";
    // The sum is made in 64 bits so that it cannot wrap: --seed 4294967295 with --seeds 2 gives
    // 4294967296 and is refused, while --seeds 1 passes. Without --seed there is nothing to test,
    // as the default start of 1 plus at most a million seeds stays far below the limit.
    if (o.Balancing() && r.seed && o.seedsGiven && uint64_t{*r.seed} + uint64_t(o.seeds) - 1 > 0xffffffffull)
      return "--seeds runs past the last seed, 4294967295";
    return {};
  }
  // Neither --balance nor --merge was given from here on, so an option that would have no effect
  // is refused rather than ignored.
  for (const auto& [given, name] : {std::pair{o.seedsGiven, "--seeds"}, std::pair{o.jobsGiven, "--jobs"},
                                    std::pair{o.shardGiven, "--shard"}, std::pair{o.worker, "--worker"}})
    if (given) return std::string(name) + " goes with --balance";
  if (!o.report.empty()) return "--report goes with --balance or --merge";
  if (!o.plot) return "--no-plot goes with --balance or --merge";
  if (o.skillGiven && !r.autoplay) return "--skill goes with --autoplay or --balance";
  if (o.skills.size() > 1) return "--skill takes one skill outside --balance";
  return {};
}

}  // namespace gs
