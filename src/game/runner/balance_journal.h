#pragma once
// A slice's runs.csv while the slice is played: its header (what the report
// covers and what made it), then each run's row as the run ends, in the order
// they end. A slice stopped part way (a process killed, a batch task ended at
// its time limit or re-queued) resumes where it stopped when it is played
// again into the same folder, and ends in the same report, byte for byte: the
// finished report writes runs.csv again in the report's order.
#include <cstdio>
#include <string>
#include <vector>

#include "game/runner/balance_report.h"

namespace gs {

class BalanceJournal {
 public:
  BalanceJournal() = default;
  BalanceJournal(const BalanceJournal&) = delete;
  BalanceJournal& operator=(const BalanceJournal&) = delete;
  ~BalanceJournal() { Close(); }

  // Opens DIR/runs.csv (making DIR) for the report `head`. The report's other
  // files (balance.json first, then balance.csv and balance.png) are removed,
  // so that the folder holds no finished report until it is written again.
  // When runs.csv's first line is `head`'s, the runs it holds go into `done`
  // (a last row cut short is dropped); else it is begun again, and `note`
  // says why when it held the runs of another report. Empty, or what failed.
  std::string Open(const std::string& dir, const BalanceReport& head, std::vector<RunRecord>& done, std::string& note);
  // Appends the run's row and hands it to the system; empty, or what failed.
  std::string Add(const RunRecord& r);
  void Close();

  // The rows of a runs.csv that Open has made ready, after its header, up to
  // a last row cut short (for the --jobs workers of the same slice).
  static void ReadRows(const std::string& path, std::vector<RunRecord>& out);

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
};

}  // namespace gs
