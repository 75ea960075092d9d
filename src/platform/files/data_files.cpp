#include "platform/files/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace gs {

namespace {

// Opens `path` with O_NOFOLLOW | O_NONBLOCK and checks that it is a regular
// file; on refusal closes it and says why.
int OpenRegular(const std::string& path, int flags, bool& refused, std::string& error) {
  refused = false;
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int e = errno;
    if (e == ELOOP) {
      refused = true;
      error = path + " is a symbolic link; not followed";
    } else if (e == ENXIO) {
      // A FIFO or socket that cannot be opened without waiting.
      refused = true;
      error = path + " is not a regular file";
    } else {
      error = path + ": " + std::strerror(e);
    }
    errno = e;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    refused = true;
    error = path + " is not a regular file";
    return -1;
  }
  // A regular file never blocks; clear the flag so writes behave as usual.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

DataFileRead ReadDataFile(const std::string& path, size_t maxBytes) {
  DataFileRead r;
  bool refused = false;
  const int fd = OpenRegular(path, O_RDONLY, refused, r.error);
  if (fd < 0) {
    // No file there: the name or a folder on its way does not exist.
    if (!refused && (errno == ENOENT || errno == ENOTDIR)) {
      r.error.clear();
      r.status = DataFileRead::Status::Missing;
    } else {
      r.status = refused ? DataFileRead::Status::Refused : DataFileRead::Status::Failed;
    }
    return r;
  }
  r.status = DataFileRead::Status::Read;
  const size_t want = maxBytes + 1;
  r.bytes.resize(want);
  size_t got = 0;
  while (got < want) {
    const ssize_t n = ::read(fd, r.bytes.data() + got, want - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.status = DataFileRead::Status::Failed;
      r.error = path + ": " + std::strerror(errno);
      r.bytes.clear();
      break;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (r.status == DataFileRead::Status::Read) r.bytes.resize(got);
  ::close(fd);
  return r;
}

int OpenDataFileForAppend(const std::string& path, std::string& error) {
  bool refused = false;
  // Read as well as write, so the caller can look at the last byte.
  return OpenRegular(path, O_RDWR | O_APPEND | O_CREAT, refused, error);
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string MoveFileAside(const std::string& path, std::string_view label, std::string& error) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + "." + std::string(label) + "-" + stamp;
  std::string target;
  error.clear();
  for (int n = 1; n <= kAsideNameTries && target.empty() && error.empty(); ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0) continue;
    if (errno == ENOENT)
      target = name;
    else
      error = std::strerror(errno);
  }
  if (target.empty() && error.empty()) error = "no free name";
  if (error.empty() && std::rename(path.c_str(), target.c_str()) != 0) error = std::strerror(errno);
  return error.empty() ? target : std::string();
}

}  // namespace gs
