#pragma once
// Replaces a file's contents so that a crash, a kill or a full disk at any
// moment leaves either the old contents or the new ones, never a mix: the new
// bytes go to a temporary file in the same folder, are flushed and synced,
// the temporary file is renamed over the target, and the folder is synced so
// the rename itself is on disk. The temporary file is always a new one
// (O_EXCL | O_NOFOLLOW), and the rename replaces the target's name, never what
// a symlink there points at: nothing outside the folder is ever written.
#include <string>
#include <string_view>

namespace gs {

struct AtomicWriteResult {
  bool ok = false;
  std::string error;    // what failed, for the log line, when !ok
  int errorNumber = 0;  // its errno
};

AtomicWriteResult AtomicWriteFile(const std::string& path, std::string_view contents);

// The prefix of the temporary files AtomicWriteFile leaves behind when it is
// killed mid-write ("<path>.tmp-"); callers sweep them when they load. The full
// name is "<path>.tmp-<process id>-<n>", n counting up from 0 past names that
// are taken, for at most kAtomicTempAttempts names.
std::string AtomicTempPrefix(const std::string& path);
inline constexpr int kAtomicTempAttempts = 16;

}  // namespace gs
