#pragma once
// The debug log: UTF-8 lines kept in memory for tests and the state dump, and
// optionally in a log file in the data folder; echoed to standard error while
// the echo is on (the front ends turn it on only with --verbose). Show() is for
// the few lines a person running the game must see whatever the echo: an error
// that ends the run, an output asked for that could not be written.
// The file is opened as data_files.h says (a symlink or a FIFO under its name is
// refused with a line in the log, never followed or waited on) and rotated at
// 1 MB into "<name>.1", so it never fills the disk. Lines written before it
// opens (the window's and the sound device's, which come before the data
// folder is touched) are written into it as it opens.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/files/line_file.h"

namespace gs {

class Log {
 public:
  static constexpr size_t kKeptLines = 1000;
  void Write(std::string_view line);
  // Writes `line` like Write, and to standard error even with the echo off.
  void Show(std::string_view line);
  const std::deque<std::string>& Recent() const { return recent_; }
  bool Contains(std::string_view line) const;
  size_t Count(std::string_view line) const;
  void Clear() {
    recent_.clear();
    unfiled_ = 0;
  }
  void SetEcho(bool echo) { echo_ = echo; }
  // False, with a line in the log saying why, when the file cannot be used.
  bool OpenFile(const std::string& path, int64_t rotateAt = LineFile::kDefaultLimit);
  void SetSaveFirst(SaveFirst* saveFirst) { file_.SetSaveFirst(saveFirst); }

 private:
  void Keep(std::string_view line);
  void WriteUnfiled();  // to the file, oldest first, as far as it takes them

  std::deque<std::string> recent_;
  bool echo_ = true;
  LineFile file_;
  bool fileFailed_ = false;
  bool fileOpened_ = false;
  size_t unfiled_ = 0;  // the latest lines of recent_ not in the file yet
};

// Writes to the current world's log (or standard error when there is none).
void DebugLog(std::string_view line);

}  // namespace gs
