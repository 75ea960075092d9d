#pragma once
// A text file in the data folder that lines are appended to (the debug log,
// the analytics events). It is opened as data_files.h says (no symlink, no
// FIFO, only a regular file), and it is rotated so it never grows without
// bound: once a line would take it past its limit, the file becomes
// "<name>.1" (replacing the older one) and a fresh file is started. So at most
// twice the limit is ever on disk.
//
// A line is written whole or not at all: a write cut short (a full disk) is
// taken back to the end of the line before. With a SaveFirst set, a line is
// held back (Held, nothing written) while the save needs the room; the
// caller keeps it and tries again later. When the file's name no longer
// leads to the open file (the data folder was moved, deleted or replaced),
// the next line reopens it by its name, in the folder that is there now; a
// folder that is not there holds the lines until it is.
#include <cstdint>
#include <string>
#include <string_view>

namespace gs {

class SaveFirst;

struct LineWrite {
  enum class Status {
    Written,
    Held,    // nothing written: the save needs the room, or the folder is gone for now
    Failed,  // the file cannot be used (see `error`)
  };
  Status status = Status::Written;
  std::string error;
};

class LineFile {
 public:
  static constexpr int64_t kDefaultLimit = int64_t{1} << 20;  // 1 MB

  LineFile() = default;
  ~LineFile();
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;

  // Opens `path` for appending; a last line cut off by a killed run is ended
  // first, so the next line starts on its own. Returns an empty string, or
  // what went wrong (the file is then closed).
  std::string Open(const std::string& path, int64_t limit = kDefaultLimit);
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  void Close();

  // Appends `line` and a newline in one write.
  LineWrite Append(std::string_view line);
  void SetSaveFirst(SaveFirst* saveFirst) { saveFirst_ = saveFirst; }

 private:
  std::string Rotate();
  bool Replaced() const;
  void NoteIdentity();

  int fd_ = -1;
  std::string path_;
  std::string folder_;
  SaveFirst* saveFirst_ = nullptr;
  uint64_t device_ = 0, inode_ = 0;  // of the file open now
  int64_t limit_ = kDefaultLimit;
  int64_t size_ = 0;
  std::string buffer_;
};

}  // namespace gs
