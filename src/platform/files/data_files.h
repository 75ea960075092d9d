#pragma once
// How the game opens the files it keeps in its data folder (preferences, log,
// analytics). A planted symbolic link must not make the game read or write a
// file outside the folder, and a FIFO or device under one of these names must
// not hang it: every open refuses to follow a symlink (O_NOFOLLOW), never waits
// (O_NONBLOCK), and goes on only with a regular file.
#include <cstddef>
#include <string>
#include <string_view>

namespace gs {

struct DataFileRead {
  enum class Status {
    Read,     // `bytes` holds the file (up to the limit asked for, plus one byte to tell it is longer)
    Missing,  // no such file: a first run
    Refused,  // a symlink or not a regular file: left alone, never followed
    Failed,   // exists but cannot be read (permission, I/O error)
  };
  Status status = Status::Missing;
  std::string bytes;
  std::string error;  // for Refused and Failed: what is wrong, for a log line
};

// Reads at most maxBytes + 1 bytes, so a caller can tell a file over its
// limit without loading all of it.
DataFileRead ReadDataFile(const std::string& path, size_t maxBytes);

// Opens (creating it if missing) a regular file for appending and reading
// back; returns the descriptor, or -1 with the reason in `error`.
int OpenDataFileForAppend(const std::string& path, std::string& error);

// Writes all of `data` to `fd`, going on after interrupted or partial writes;
// false (errno set) when a write fails.
bool WriteAll(int fd, std::string_view data);

// Keeps a file that will not be read again where a person can still look at
// it: renames `path` to the first free "<path>.<label>-YYYYMMDD-HHMMSS" (local
// time; "-2", "-3"... after it within one second, up to kAsideNameTries).
// Returns the new name, or empty with the reason in `error` (no free name,
// or any answer but "no such file" while looking: the file then stays).
inline constexpr int kAsideNameTries = 100;
std::string MoveFileAside(const std::string& path, std::string_view label, std::string& error);

}  // namespace gs
