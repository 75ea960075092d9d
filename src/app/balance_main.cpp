// The balancing report's processes. One mechanism serves a single machine and
// many: the work is sliced (--shard I/N), a slice's runs are played by --jobs
// copies of this executable, each given a finer slice of it (the j-th of J
// copies of slice I/N plays slice I + N * j of N * J), and their rows are
// merged as --merge merges reports: by sorting the raw records and making
// every figure from them. Each row is added to the slice's runs.csv as its
// run ends (balance_journal.h), so that a slice played again into its folder
// plays only the runs it lacks; each copy skips the runs the folder holds.
// Every copy says first which tuning files and build it plays with, and the
// sweep stops if one is not the parent's: one sweep, one tuning.
#include "app/balance_main.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <unordered_set>

#include "app/build_id.h"
#include "app/child_process.h"
#include "game/runner/balance_journal.h"
#include "game/runner/balance_report.h"
#include "game/runner/balance_run.h"
#include "game/runner/game_session.h"
#include "game/runner/run_paths.h"
#include "game/runner/session_driver.h"
#include "game/runner/usable_cpus.h"
#include "game/scene/tuning_files.h"

#ifndef GEMSPIRE_TOOLS_DIR
#define GEMSPIRE_TOOLS_DIR "tools"
#endif

namespace gs {

namespace {

using Clock = std::chrono::steady_clock;

std::string Duration(double seconds) {
  const long s = static_cast<long>(seconds + 0.5);
  char buffer[32];
  if (s >= 3600) {
    std::snprintf(buffer, sizeof buffer, "%ldh%02ldm", s / 3600, s / 60 % 60);
  } else {
    std::snprintf(buffer, sizeof buffer, "%ldm%02lds", s / 60, s % 60);
  }
  return buffer;
}

// A bar on standard error: redrawn in place on a terminal, a few times a
// second at most; elsewhere (a log file, a batch system) a line every tenth.
class ProgressBar {
 public:
  ProgressBar(std::ostream& err, int64_t total, int64_t done)
      : err_(err), total_(total), done_(done), first_(done), tty_(::isatty(STDERR_FILENO) == 1) {}

  void Add() {
    ++done_;
    const auto now = Clock::now();
    if (tty_) {
      if (done_ < total_ && now - drawn_ < std::chrono::milliseconds(200)) return;
      drawn_ = now;
      Draw(now, '\r');
      if (done_ == total_) err_ << '\n';
    } else if (total_ > 0 && done_ * 10 / total_ != tenth_) {
      tenth_ = done_ * 10 / total_;
      Draw(now, '\0');
      err_ << '\n';
    }
    err_.flush();
  }
  double Seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

 private:
  void Draw(Clock::time_point now, char lead) {
    constexpr int kWidth = 30;
    const int filled = total_ > 0 ? static_cast<int>(done_ * kWidth / total_) : kWidth;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    std::string line;
    if (lead) line += lead;
    line += "balance [" + std::string(static_cast<size_t>(filled), '#') +
            std::string(static_cast<size_t>(kWidth - filled), ' ') + "] " + std::to_string(done_) + "/" +
            std::to_string(total_) + " runs";
    if (done_ > first_ && done_ < total_)
      line += ", " + Duration(elapsed / static_cast<double>(done_ - first_) * static_cast<double>(total_ - done_)) +
              " left  ";
    err_ << line;
  }

  std::ostream& err_;
  int64_t total_;
  int64_t done_;
  int64_t first_;  // runs done before this process began
  int64_t tenth_ = 0;
  bool tty_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point drawn_{};
};

int64_t PairsIn(const BalanceSetup& setup, Shard shard) {
  const int64_t first = shard.index - 1;
  return first < setup.Pairs() ? (setup.Pairs() - first + shard.count - 1) / shard.count : 0;
}

// The line a worker prints first: what it plays with.
std::string FingerprintLine(const BalanceReport& r) { return "# tuning=" + r.tuning + " build=" + r.build; }

std::vector<std::string> WorkerArgs(const BalanceSetup& s, Shard shard, const std::string& report) {
  return {"--headless",
          "--balance",
          std::to_string(s.firstLevel) + "-" + std::to_string(s.lastLevel),
          "--seeds",
          std::to_string(s.seeds),
          "--seed",
          std::to_string(s.firstSeed),
          "--skill",
          SkillList(s.skills),
          "--frames",
          std::to_string(s.frames),
          "--shard",
          std::to_string(shard.index) + "/" + std::to_string(shard.count),
          "--report",
          report,
          "--worker"};
}

// Plays the slice of `report` in `jobs` child processes, adding each run to
// `runs` and `journal`; false with `error` when one fails.
bool PlayInChildren(const BalanceReport& report, const std::string& dir, int jobs, const std::string& self,
                    BalanceJournal& journal, ProgressBar& bar, std::vector<RunRecord>& runs, std::string& error) {
  const Shard shard = report.shard;
  std::vector<std::unique_ptr<ChildProcess>> owned;
  std::vector<ChildProcess*> children;
  for (int j = 0; j < jobs; ++j) {
    const Shard part{shard.index + shard.count * j, shard.count * jobs};
    owned.push_back(ChildProcess::Start(self, WorkerArgs(report.setup, part, dir), ChildProcess::Output::kRead, error));
    if (!owned.back()) return false;
    children.push_back(owned.back().get());
  }
  const std::string fingerprints = FingerprintLine(report);
  std::vector<std::vector<std::string>> lines(children.size());
  std::vector<bool> open(children.size(), true), introduced(children.size(), false);
  while (std::find(open.begin(), open.end(), true) != open.end()) {
    ChildProcess::ReadLines(children, lines, open);
    for (size_t j = 0; j < lines.size(); ++j) {
      for (const std::string& line : lines[j]) {
        if (!introduced[j]) {
          introduced[j] = true;
          if (line != fingerprints) {
            error = "worker " + std::to_string(j + 1) + " plays with " + line.substr(line.find(' ') + 1) +
                    ", but the sweep began with " + fingerprints.substr(2) +
                    ": the tuning files or the executable changed as it started (playing it again resumes it)";
            return false;  // the others are stopped as `owned` goes
          }
          continue;
        }
        RunRecord r;
        if (!ParseRunRow(line, r)) {
          error = "a worker printed what is not a run's row: " + line;
          return false;
        }
        if (std::string e = journal.Add(r); !e.empty()) {
          error = e;
          return false;
        }
        runs.push_back(r);
        bar.Add();
      }
      lines[j].clear();
    }
  }
  for (size_t j = 0; j < children.size(); ++j)
    if (const int status = children[j]->Wait(); status != 0) {
      error = "worker " + std::to_string(j + 1) + " of " + std::to_string(jobs) + " failed (status " +
              std::to_string(status) + ")";
      return false;
    }
  return true;
}

// Has tools/plot_balance.py draw DIR/balance.png, or says how to; false when
// the script ran and failed.
bool Plot(const std::string& dir, std::ostream& err) {
  const std::string script = std::string(GEMSPIRE_TOOLS_DIR) + "/plot_balance.py";
  const std::string how = "python3 " + script + " " + dir;
  if (!std::filesystem::exists(script)) {
    err << "balance: no plot: " << script << " is not here; with the source tree and matplotlib: " << how << '\n';
    return true;
  }
  // The python3 on the path if it has matplotlib, else Debian's, which
  // python3-matplotlib serves, where the path leads to another python (a
  // virtual environment, pyenv).
  auto run = [](const std::string& python, const std::vector<std::string>& args, ChildProcess::Output output) {
    std::string error;
    auto child = ChildProcess::Start(python, args, output, error);
    return child ? child->Wait() : 127;
  };
  int status = 127;
  for (const char* python : {"python3", "/usr/bin/python3"})
    if (run(python, {"-c", "import matplotlib"}, ChildProcess::Output::kQuiet) == 0) {
      status = run(python, {script, dir}, ChildProcess::Output::kInherit);
      break;
    }
  // The script itself ends with 3 when matplotlib is missing.
  if (status == 127 || status == 3) {
    err << "balance: no plot: it needs python3 with matplotlib (Debian: python3-matplotlib), then: " << how << '\n';
    return true;
  }
  if (status != 0) {
    err << "balance: the plot script failed (status " << status << "): " << how << '\n';
    return false;
  }
  err << "balance: plot " << dir << "/balance.png\n";
  return true;
}

int Write(const std::string& dir, const BalanceReport& report, bool plot, std::ostream& err) {
  if (std::string e = WriteReport(dir, report); !e.empty()) {
    err << "gemspire: " << e << '\n';
    return 1;
  }
  err << "balance: report in " << dir << " (" << report.runs.size() << " runs of " << DescribeSetup(report.setup)
      << ")\n";
  return plot && !Plot(dir, err) ? 1 : 0;
}

int Merge(const RunnerOptions& o, std::ostream& err) {
  std::vector<BalanceReport> parts(o.balance.merge.size());
  for (size_t i = 0; i < parts.size(); ++i)
    if (std::string e = ReadReport(o.balance.merge[i], parts[i]); !e.empty()) {
      err << "gemspire: --merge: " << e << '\n';
      return 2;
    }
  BalanceReport merged;
  if (std::string e = MergeReports(parts, o.balance.merge, merged); !e.empty()) {
    err << "gemspire: --merge: " << e << '\n';
    return 2;
  }
  return Write(o.balance.report, merged, o.balance.plot, err);
}

// A worker's part: its runs' rows on standard output, after the line saying
// what it plays with, less the runs its report folder already holds.
int PlayAsWorker(const BalanceReport& report, const std::string& dir, std::ostream& out, std::ostream& err) {
  std::unordered_set<int64_t> skip;
  if (!dir.empty()) {
    std::vector<RunRecord> held;
    BalanceJournal::ReadRows(dir + "/runs.csv", held);
    for (const RunRecord& r : held)
      if (IsRunOf(report.setup, report.shard, r)) skip.insert(RunNumber(report.setup, r));
  }
  out << FingerprintLine(report) << std::endl;
  std::string error;
  const bool ok = PlayShard(
      report.setup, report.shard, skip, [&](const RunRecord& r) { out << FormatRunRow(r) << std::endl; }, error);
  if (!ok) err << "gemspire: " << error << '\n';
  return ok ? 0 : 1;
}

}  // namespace

int RunBalance(const RunnerOptions& o, const std::string& argv0, std::ostream& out, std::ostream& err) {
  // The report's folder and the tuning files are checked before the first
  // run, not found wrong once every run has been played (a worker's parent
  // has checked them).
  if (!o.balance.worker) {
    std::string refused = CheckRunPaths(o, "");
    if (refused.empty() && o.balance.Balancing()) refused = GameSession::CheckSceneData();
    if (!refused.empty()) {
      err << "gemspire: " << refused << '\n';
      return SessionDriver::kRefused;
    }
  }
  if (o.balance.Merging()) return Merge(o, err);
  BalanceReport report;
  report.setup = SetupOf(o);
  report.shard = o.balance.shard;
  report.build = BuildId();
  try {
    // Read once for the whole process: every run plays with these files.
    report.tuning = TuningFiles::Fingerprint();
  } catch (const TuningError& e) {
    err << "gemspire: " << e.what() << '\n';
    return o.balance.worker ? 1 : SessionDriver::kRefused;
  }
  const std::string& dir = o.balance.report;
  if (o.balance.worker) return PlayAsWorker(report, dir, out, err);

  BalanceJournal journal;
  std::string note;
  if (std::string e = journal.Open(dir, report, report.runs, note); !e.empty()) {
    err << "gemspire: " << e << '\n';
    return 1;
  }
  if (!note.empty()) err << "balance: " << note << '\n';
  const int64_t pairs = PairsIn(report.setup, report.shard);
  const int64_t total = pairs * static_cast<int64_t>(report.setup.skills.size());
  const int64_t held = static_cast<int64_t>(report.runs.size());
  if (held > 0) err << "balance: resuming " << dir << ": " << held << " of " << total << " runs played already\n";
  int64_t jobs = o.balance.jobs > 0 ? o.balance.jobs : UsableCpus::Count();
  jobs = std::max<int64_t>(1, std::min(jobs, pairs));
  ProgressBar bar(err, total, held);
  std::string error;
  bool ok = true;
  if (held == total) {
    // Nothing left to play.
  } else if (jobs == 1) {
    std::unordered_set<int64_t> skip;
    for (const RunRecord& r : report.runs) skip.insert(RunNumber(report.setup, r));
    ok = PlayShard(
        report.setup, report.shard, skip,
        [&](const RunRecord& r) {
          if (!ok) return;
          if (std::string e = journal.Add(r); !e.empty()) {
            error = e;
            ok = false;
          }
          report.runs.push_back(r);
          bar.Add();
        },
        error);
    ok = ok && error.empty();
  } else {
    ok = PlayInChildren(report, dir, static_cast<int>(jobs), ChildProcess::SelfPath(argv0), journal, bar, report.runs,
                        error);
  }
  journal.Close();
  if (!ok) {
    err << "gemspire: " << error << '\n';
    return 1;
  }
  SortRuns(report.setup, report.runs);
  if (std::string e = CheckRuns(report.setup, report.shard, report.runs); !e.empty()) {
    err << "gemspire: the runs played do not make the report: " << e << '\n';
    return 1;
  }
  err << "balance: played in " << Duration(bar.Seconds()) << " with " << jobs
      << (jobs == 1 ? " process\n" : " processes\n");
  return Write(dir, report, o.balance.plot, err);
}

}  // namespace gs
