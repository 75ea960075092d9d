#pragma once
// A text file in the data folder that lines are appended to (the debug log,
// the analytics events). It is opened as data_files.h says (no symlink, no
// FIFO, only a regular file), and it is rotated so it never grows without
// bound: once a line would take it past its limit, the file becomes
// "<name>.1" (replacing the older one) and a fresh file is started. So at most
// twice the limit is ever on disk.
#include <cstdint>
#include <string>
#include <string_view>

namespace gs {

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

  // Appends `line` and a newline in one write. Returns an empty string, or
  // what went wrong (the file stays open; the caller decides).
  std::string Append(std::string_view line);

 private:
  std::string Rotate();

  int fd_ = -1;
  std::string path_;
  int64_t limit_ = kDefaultLimit;
  int64_t size_ = 0;
  std::string buffer_;
};

}  // namespace gs
