#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/data_files.h"

namespace gs {

namespace {

// What failed, with errno's text and number, read before anything can change it.
AtomicWriteResult Failure(const std::string& what) {
  const int e = errno;
  return {false, what + ": " + std::strerror(e), e};
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::string AtomicTempPrefix(const std::string& path) { return path + ".tmp-"; }

AtomicWriteResult AtomicWriteFile(const std::string& path, std::string_view contents) {
  // A fresh temporary file of this process: O_EXCL never opens a file that is
  // already there (a planted symlink included, which O_EXCL refuses to
  // follow), and the process id keeps two processes apart. A name that is
  // taken (left by a killed writer, or planted) is passed over for the next.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < kAtomicTempAttempts && fd < 0; ++attempt) {
    temp = AtomicTempPrefix(path) + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Failure("cannot create " + temp);
  AtomicWriteResult failed;
  if (!WriteAll(fd, contents)) {
    failed = Failure("cannot write " + temp);
  } else if (::fsync(fd) != 0) {
    failed = Failure("cannot sync " + temp);
  }
  // close() can report a delayed write error too.
  if (::close(fd) != 0 && failed.error.empty()) failed = Failure("cannot close " + temp);
  if (failed.error.empty() && ::rename(temp.c_str(), path.c_str()) != 0)
    failed = Failure("cannot rename " + temp + " to " + path);
  if (!failed.error.empty()) {
    ::unlink(temp.c_str());
    return failed;
  }
  // The rename is durable only once the folder's entry is on disk.
  const std::string folder = FolderOf(path);
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return Failure("cannot open folder " + folder);
  if (::fsync(dfd) != 0) failed = Failure("cannot sync folder " + folder);
  ::close(dfd);
  if (!failed.error.empty()) return failed;
  return {true, {}};
}

}  // namespace gs
