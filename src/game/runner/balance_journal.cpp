#include "game/runner/balance_journal.h"

#include <filesystem>
#include <unordered_set>

namespace gs {

namespace {

// Calls `row` with each complete line after the two header lines and the
// byte just past it; stops early when `row` returns false.
template <class F>
void ForEachRow(const std::string& text, F row) {
  size_t at = 0;
  for (int header = 0; header < 2; ++header) {
    const size_t nl = text.find('\n', at);
    if (nl == std::string::npos) return;
    at = nl + 1;
  }
  for (int line = 3;; ++line) {
    const size_t nl = text.find('\n', at);
    if (nl == std::string::npos) return;  // nothing, or a row cut short
    if (!row(text.substr(at, nl - at), line, nl + 1)) return;
    at = nl + 1;
  }
}

}  // namespace

std::string BalanceJournal::Open(const std::string& dir, const BalanceReport& head, std::vector<RunRecord>& done,
                                 std::string& note) {
  namespace fs = std::filesystem;
  Close();
  done.clear();
  note.clear();
  path_ = dir + "/runs.csv";
  std::error_code ec;
  fs::create_directories(dir, ec);
  for (const char* name : {"balance.json", "balance.csv", "balance.png"})
    if (fs::remove(dir + "/" + name, ec), ec) return dir + "/" + name + ": cannot remove the old report's file";
  std::string text;
  BalanceReport held;
  const bool had = ReadWholeFile(path_, text) && !text.empty();
  const size_t firstLine = text.find('\n');
  const bool same =
      had && firstLine != std::string::npos && ParseRunsHeader(text.substr(0, firstLine), held) &&
      held.SameHead(head) &&
      text.compare(firstLine + 1, std::string(RunsColumns()).size() + 1, std::string(RunsColumns()) + "\n") == 0;
  if (same) {
    // Resume: the rows whole and of this slice, each once.
    size_t kept = firstLine + std::string(RunsColumns()).size() + 2;
    std::string error;
    std::unordered_set<int64_t> seen;
    ForEachRow(text, [&](const std::string& line, int number, size_t end) {
      RunRecord r;
      const std::string where = path_ + ":" + std::to_string(number) + ": ";
      if (!ParseRunRow(line, r)) {
        error = where + "not a run's row";
      } else if (!IsRunOf(head.setup, head.shard, r)) {
        error = where + "not a run of this slice";
      } else if (!seen.insert(RunNumber(head.setup, r)).second) {
        error = where + "a run played twice";
      } else {
        done.push_back(r);
        kept = end;
        return true;
      }
      return false;
    });
    if (!error.empty()) return error + " (remove the folder to play the slice afresh)";
    // A row cut short by the stop is played again.
    if (kept < text.size()) fs::resize_file(path_, kept, ec);
    if (ec) return path_ + ": cannot cut the row left unfinished";
    file_ = std::fopen(path_.c_str(), "ab");
  } else {
    if (had) note = path_ + " held the runs of another report: playing the slice afresh";
    file_ = std::fopen(path_.c_str(), "wb");
    if (file_ && (std::fputs(RunsHeader(head).c_str(), file_) < 0 || std::fflush(file_) != 0)) Close();
  }
  if (!file_) return path_ + ": cannot write the report";
  return {};
}

std::string BalanceJournal::Add(const RunRecord& r) {
  const std::string row = FormatRunRow(r) + "\n";
  // One write for the row, so that a reader never meets half of it but at the end.
  if (!file_ || std::fwrite(row.data(), 1, row.size(), file_) != row.size() || std::fflush(file_) != 0)
    return path_ + ": cannot write the report";
  return {};
}

void BalanceJournal::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void BalanceJournal::ReadRows(const std::string& path, std::vector<RunRecord>& out) {
  out.clear();
  std::string text;
  if (!ReadWholeFile(path, text)) return;
  ForEachRow(text, [&out](const std::string& line, int, size_t) {
    RunRecord r;
    if (!ParseRunRow(line, r)) return false;
    out.push_back(r);
    return true;
  });
}

}  // namespace gs
