#include "platform/store/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/store/data_files.h"

namespace gs {

namespace {

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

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
  if (fd < 0) return {false, Errno(("cannot create " + temp).c_str())};
  std::string error;
  if (!WriteAll(fd, contents)) {
    error = Errno(("cannot write " + temp).c_str());
  } else if (::fsync(fd) != 0) {
    error = Errno(("cannot sync " + temp).c_str());
  }
  // close() can report a delayed write error too.
  if (::close(fd) != 0 && error.empty()) error = Errno(("cannot close " + temp).c_str());
  if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0)
    error = Errno(("cannot rename " + temp + " to " + path).c_str());
  if (!error.empty()) {
    ::unlink(temp.c_str());
    return {false, error};
  }
  // The rename is durable only once the folder's entry is on disk.
  const std::string folder = FolderOf(path);
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return {false, Errno(("cannot open folder " + folder).c_str())};
  const bool synced = ::fsync(dfd) == 0;
  const std::string syncError = synced ? std::string() : Errno(("cannot sync folder " + folder).c_str());
  ::close(dfd);
  if (!synced) return {false, syncError};
  return {true, {}};
}

}  // namespace gs
