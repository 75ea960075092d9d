#include "platform/files/line_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/data_files.h"
#include "platform/files/save_first.h"

namespace gs {

LineFile::~LineFile() { Close(); }

void LineFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void LineFile::NoteIdentity() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return;
  device_ = static_cast<uint64_t>(st.st_dev);
  inode_ = static_cast<uint64_t>(st.st_ino);
}

bool LineFile::Replaced() const {
  struct stat open {
  }, named{};
  if (::fstat(fd_, &open) != 0 || open.st_nlink == 0) return true;
  if (::stat(path_.c_str(), &named) != 0) return true;
  return static_cast<uint64_t>(named.st_dev) != device_ || static_cast<uint64_t>(named.st_ino) != inode_;
}

std::string LineFile::Open(const std::string& path, int64_t limit) {
  Close();
  path_ = path;
  const size_t slash = path.rfind('/');
  folder_ = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  limit_ = limit > 0 ? limit : kDefaultLimit;
  std::string error;
  fd_ = OpenDataFileForAppend(path, error);
  if (fd_ < 0) return error;
  NoteIdentity();
  struct stat st {};
  size_ = ::fstat(fd_, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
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
  if (fd_ >= 0) NoteIdentity();
  return error;
}

LineWrite LineFile::Append(std::string_view line) {
  using Status = LineWrite::Status;
  if (path_.empty()) return {Status::Failed, "no file is open"};
  if (fd_ < 0 || Replaced()) {
    // Opened again by its name: the folder may have been moved or replaced.
    if (std::string error = Open(path_, limit_); !error.empty()) {
      if (errno == ENOENT) return {Status::Held, {}};  // no folder there now; it may come back
      return {Status::Failed, error};
    }
  }
  buffer_.assign(line);
  buffer_ += '\n';
  const int64_t bytes = static_cast<int64_t>(buffer_.size());
  if (saveFirst_ && !saveFirst_->LinesMayWrite(folder_, bytes)) return {Status::Held, {}};
  if (size_ > 0 && size_ + bytes > limit_) {
    if (std::string error = Rotate(); !error.empty()) return {Status::Failed, error};
  }
  if (!WriteAll(fd_, buffer_)) {
    const int e = errno;
    // Whole lines or none: what part of this one got written goes again.
    if (::ftruncate(fd_, size_) != 0) {
      // Left cut; the next open ends it with a newline.
    }
    if (e == ENOSPC || e == EDQUOT) {
      if (saveFirst_) saveFirst_->DiskFull();
      return {Status::Held, {}};
    }
    return {Status::Failed, "cannot write " + path_ + ": " + std::strerror(e)};
  }
  size_ += bytes;
  return {};
}

}  // namespace gs
