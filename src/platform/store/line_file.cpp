/*
 * Appends whole lines through one descriptor and counts the file's bytes itself, so the limit is
 * checked without asking the system. Open takes the count from the file, Append advances it and
 * Rotate starts it again at zero.
 */
#include "platform/store/line_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/store/data_files.h"

namespace gs {

LineFile::~LineFile() { Close(); }

void LineFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string LineFile::Open(const std::string& path, int64_t limit) {
  Close();
  path_ = path;
  limit_ = limit > 0 ? limit : kDefaultLimit;
  std::string error;
  fd_ = OpenDataFileForAppend(path, error);
  if (fd_ < 0) return error;
  struct stat st {};
  size_ = ::fstat(fd_, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
  // Starting as a newline means an empty file or a failed read gets no extra line ending.
  char last = '\n';
  if (size_ > 0 && ::pread(fd_, &last, 1, size_ - 1) == 1 && last != '\n') {
    if (!WriteAll(fd_, "\n")) {
      error = "cannot write " + path + ": " + std::strerror(errno);
      Close();
      return error;
    }
    ++size_;
  }
  return {};
}

std::string LineFile::Rotate() {
  Close();
  const std::string older = path_ + ".1";
  // rename() replaces a name, never follows one: a link planted as the older
  // file is replaced, not written through.
  if (std::rename(path_.c_str(), older.c_str()) != 0)
    return "cannot rotate " + path_ + " to " + older + ": " + std::strerror(errno);
  std::string error;
  fd_ = OpenDataFileForAppend(path_, error);
  size_ = 0;
  return error;
}

std::string LineFile::Append(std::string_view line) {
  if (fd_ < 0) return path_ + " is not open";
  buffer_.assign(line);
  buffer_ += '\n';
  const int64_t bytes = static_cast<int64_t>(buffer_.size());
  // With a limit of 100 and 90 bytes present, a 10-character line needs 11 and rotates. An empty
  // file takes even an oversized line, since rotating would gain nothing.
  if (size_ > 0 && size_ + bytes > limit_) {
    if (std::string error = Rotate(); !error.empty()) return error;
  }
  if (!WriteAll(fd_, buffer_)) return "cannot write " + path_ + ": " + std::strerror(errno);
  size_ += bytes;
  return {};
}

}  // namespace gs
