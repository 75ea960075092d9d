#include "platform/files/path_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace gs {

namespace {

// The folder a path's last part lives in, as the path names it.
std::string FolderOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

// Empty when `folder` is a folder this process may add files to.
std::string WritableFolder(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? "there is no folder " + folder : folder + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return folder + " is not a folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return "cannot write in " + folder + " (" + std::strerror(errno) + ")";
  return {};
}

}  // namespace

std::string CheckFileToWrite(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (::access(path.c_str(), W_OK) != 0) return std::strerror(errno);
    return {};
  }
  return WritableFolder(FolderOf(path));
}

std::string CheckFolderToWrite(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) return "it is not a folder";
    if (::access(path.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return {};
  }
  // Missing: it is made with its parents from the nearest part that exists.
  std::string existing = FolderOf(path);
  while (::stat(existing.c_str(), &st) != 0 && existing != "." && existing != "/") existing = FolderOf(existing);
  return WritableFolder(existing);
}

}  // namespace gs
