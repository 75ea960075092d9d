#include "platform/files/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files/data_dir.h"
#include "platform/files/data_files.h"

namespace gs {

DataFolderLock::~DataFolderLock() { Release(); }

void DataFolderLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor lets the lock go
  fd_ = -1;
}

DataFolderLock::Result DataFolderLock::Take(const std::string& folder) {
  Release();
  holder_.clear();
  error_.clear();
  if (!DataDir::Ensure(folder)) {
    error_ = "cannot create the folder " + folder;
    return Result::Failed;
  }
  const std::string path = folder + "/" + std::string(kFileName);
  const int fd = OpenDataFileForAppend(path, error_);
  if (fd < 0) return Result::Failed;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    if (e == EWOULDBLOCK) {
      char pid[32] = {};
      const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
      holder_ = n > 0 && std::atol(pid) > 0 ? "process " + std::to_string(std::atol(pid)) : "another process";
      ::close(fd);
      return Result::InUse;
    }
    error_ = path + ": " + std::strerror(e);
    ::close(fd);
    return Result::Failed;
  }
  // Ours now: say who holds it. A write that fails only loses the message.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || !WriteAll(fd, pid)) {
    // the lock holds all the same
  }
  fd_ = fd;
  return Result::Taken;
}

}  // namespace gs
