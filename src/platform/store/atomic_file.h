#pragma once
// Replaces a file's contents so that a crash, a kill or a full disk at any
// moment leaves either the old contents or the new ones, never a mix: the new
// bytes go to a temporary file in the same folder, are flushed and synced,
// the temporary file is renamed over the target, and the folder is synced so
// the rename itself is on disk.
#include <string>
#include <string_view>

namespace gs {

struct AtomicWriteResult {
  bool ok = false;
  std::string error;  // what failed, for the log line, when !ok
};

AtomicWriteResult AtomicWriteFile(const std::string& path, std::string_view contents);

// The prefix of the temporary files AtomicWriteFile leaves behind when it is
// killed mid-write ("<path>.tmp-"); callers sweep them when they load.
std::string AtomicTempPrefix(const std::string& path);

}  // namespace gs
