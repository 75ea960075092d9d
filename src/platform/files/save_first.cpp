#include "platform/files/save_first.h"

#include <sys/statvfs.h>

#include <limits>

namespace gs {

namespace {

uint64_t StatFreeSpace(const std::string& folder) {
  struct statvfs fs {};
  // A folder whose room cannot be told is not held back on a guess.
  if (::statvfs(folder.c_str(), &fs) != 0) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(fs.f_bavail) * static_cast<uint64_t>(fs.f_frsize);
}

}  // namespace

void SaveFirst::SaveLanded() {
  saveFailing_ = false;
  sinceCheck_ = kCheckEvery;  // look again at the next line
}

void SaveFirst::DiskFull() {
  lowSpace_ = true;
  sinceCheck_ = 0;
}

bool SaveFirst::LinesMayWrite(const std::string& folder, int64_t bytes) {
  sinceCheck_ += bytes;
  if (sinceCheck_ >= kCheckEvery) {
    sinceCheck_ = 0;
    lowSpace_ = (freeSpace_ ? freeSpace_(folder) : StatFreeSpace(folder)) < kMinFreeBytes;
  }
  return !saveFailing_ && !lowSpace_;
}

}  // namespace gs
