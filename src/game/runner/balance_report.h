#pragma once
// A balancing report: the raw records of its runs, and the figures made from
// them. A report folder holds
//   runs.csv       one row per run (level, skill, seed, result, what lost it,
//                  throws, frames of play, coins, bonuses), in a fixed order;
//   balance.csv    one row per (level, skill): the clear rate, how often the
//                  level was lost to a ring and to a jewel, the median and
//                  90th-percentile throws and seconds of play over all runs,
//                  the mean coins and bonuses, and the level's parameters from
//                  the difficulty curve;
//   balance.json   what the report covers (levels, seeds, skills, frame bound,
//                  slice) and the same rows.
// Figures come only from the records, sorted first, so a report made in one
// process, in many, or merged from slices is the same, byte for byte; and
// nothing in it depends on the machine or the time. Medians and percentiles
// are by nearest rank: the value at rank ceil(p * n) of the n sorted values.
#include <string>
#include <vector>

#include "game/runner/balance_run.h"

namespace gs {

struct BalanceReport {
  BalanceSetup setup;
  Shard shard;
  std::vector<RunRecord> runs;
};

// A record as a row of runs.csv (no line end), and back; false for a line
// that is not a row.
std::string FormatRunRow(const RunRecord& r);
bool ParseRunRow(const std::string& line, RunRecord& out);

// Puts the runs in the report's order: by level, then skill (in the order the
// report lists them), then seed.
void SortRuns(const BalanceSetup& setup, std::vector<RunRecord>& runs);
// Empty when the sorted runs are exactly the runs of the setup's slice `shard`,
// else one line naming the first run that is missing, doubled or foreign.
std::string CheckRuns(const BalanceSetup& setup, Shard shard, const std::vector<RunRecord>& runs);

std::string RunsCsv(const BalanceReport& report);
std::string BalanceCsv(const BalanceReport& report);
std::string BalanceJson(const BalanceReport& report);

// Writes the three files into `dir`, creating it; empty, or what failed.
std::string WriteReport(const std::string& dir, const BalanceReport& report);
// Reads a report folder back and checks its runs; empty, or what is wrong.
std::string ReadReport(const std::string& dir, BalanceReport& out);
// The report of every run of the slices `parts` (read from `dirs`, in the
// same order): empty, or why they do not make one report.
std::string MergeReports(const std::vector<BalanceReport>& parts, const std::vector<std::string>& dirs,
                         BalanceReport& out);

// "levels 1-200, seeds 1-20, casual,novice": what a setup covers, for messages.
std::string DescribeSetup(const BalanceSetup& setup);

}  // namespace gs
