#pragma once
// The debug log: UTF-8 lines to standard error, the recent lines kept in memory
// for tests and the state dump, and optionally a log file.
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

namespace gs {

class Log {
 public:
  static constexpr size_t kKeptLines = 1000;
  ~Log();
  void Write(std::string_view line);
  const std::deque<std::string>& Recent() const { return recent_; }
  bool Contains(std::string_view line) const;
  size_t Count(std::string_view line) const;
  void Clear() { recent_.clear(); }
  void SetEcho(bool echo) { echo_ = echo; }
  bool OpenFile(const std::string& path);

 private:
  std::deque<std::string> recent_;
  bool echo_ = true;
  std::FILE* file_ = nullptr;
};

// Writes to the current world's log (or standard error when there is none).
void DebugLog(std::string_view line);

}  // namespace gs
