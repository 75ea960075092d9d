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
//                  slice), what made it (the fingerprints of the tuning files
//                  and of the build), then the same rows.
// runs.csv's first line says what the report covers and what made it too, so
// a slice's runs.csv, appended to as each run ends, tells a resumed slice
// which runs it holds. The files are each written under a temporary name and
// renamed, balance.json last: a folder with a balance.json holds a whole
// report.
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
  std::string tuning;  // the tuning files' fingerprint (TuningFiles::Fingerprint)
  std::string build;   // the build's (the executable's build ID)
  std::vector<RunRecord> runs;

  // The same report: what it covers and what made it, whatever its runs.
  bool SameHead(const BalanceReport& o) const {
    return setup == o.setup && shard == o.shard && tuning == o.tuning && build == o.build;
  }
};

// A record as a row of runs.csv (no line end), and back; false for a line
// that is not a row.
std::string FormatRunRow(const RunRecord& r);
bool ParseRunRow(const std::string& line, RunRecord& out);

// runs.csv's two header lines (each ending in a line end): what the report
// covers and what made it, then the columns.
std::string RunsHeader(const BalanceReport& head);
// Reads the first header line (no line end) into `head`'s setup, slice and
// fingerprints; false for a line that is not one.
bool ParseRunsHeader(const std::string& line, BalanceReport& head);
// The column header, runs.csv's second line (no line end).
const char* RunsColumns();

// Puts the runs in the report's order: by level, then skill (in the order the
// report lists them), then seed.
void SortRuns(const BalanceSetup& setup, std::vector<RunRecord>& runs);
// Empty when the sorted runs are exactly the runs of the setup's slice `shard`,
// else one line naming the first run that is missing, doubled or foreign. Its
// time grows with the slice's runs, not the whole setup's.
std::string CheckRuns(const BalanceSetup& setup, Shard shard, const std::vector<RunRecord>& runs);
// Whether `r` is one of the runs of the setup's slice `shard`.
bool IsRunOf(const BalanceSetup& setup, Shard shard, const RunRecord& r);
// The number a run has among the setup's runs (pair by pair, each pair at
// every skill): a key for a set of runs.
int64_t RunNumber(const BalanceSetup& setup, const RunRecord& r);

std::string RunsCsv(const BalanceReport& report);
std::string BalanceCsv(const BalanceReport& report);
std::string BalanceJson(const BalanceReport& report);

// Writes the three files into `dir`, creating it, each under a temporary name
// then renamed, balance.json last; empty, or what failed.
std::string WriteReport(const std::string& dir, const BalanceReport& report);
// Reads a report folder back (of balance.json only what comes before its
// rows) and checks its runs against its own slice; empty, or what is wrong.
std::string ReadReport(const std::string& dir, BalanceReport& out);
// The report of every run of the slices `parts` (read from `dirs`, in the
// same order): empty, or why they do not make one report (other levels,
// seeds or skills, other tuning files or another build, runs missing or
// doubled).
std::string MergeReports(const std::vector<BalanceReport>& parts, const std::vector<std::string>& dirs,
                         BalanceReport& out);

// The whole of the file at `path`; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out);

// "levels 1-200, seeds 1-20, casual,novice": what a setup covers, for messages.
std::string DescribeSetup(const BalanceSetup& setup);

}  // namespace gs
