#pragma once
// Checks that a file or folder a run will write can be written, before the
// run starts, so that a slip in a path stops it at once with the path named
// instead of after the whole run has been played. Each returns an empty
// string, or the reason (naming the path or the folder that is wrong):
//   "there is no folder out", "out is not a folder", "it is a folder",
//   "cannot write in out (Permission denied)".
// Nothing is created or written here: a check that passes says only that
// the write should succeed (a full disk is found out when it is written).
#include <string>

namespace gs {

// A file to be created or replaced: not a folder, in a folder that exists and
// can be written; an existing file must be writable.
std::string CheckFileToWrite(const std::string& path);
// A folder to write files in, created with its parents when missing: an
// existing one must be a writable folder; for a missing one, the nearest
// part of the path that exists must be a writable folder.
std::string CheckFolderToWrite(const std::string& path);

}  // namespace gs
