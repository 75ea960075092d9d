#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <vector>

#include "platform/core/world.h"

namespace gs {

void Log::Keep(std::string_view line) {
  if (recent_.size() >= kKeptLines) recent_.pop_front();
  recent_.emplace_back(line);
  if (echo_) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
}

void Log::Write(std::string_view line) {
  Keep(line);
  if (!file_.IsOpen()) {
    unfiled_ = std::min(unfiled_ + 1, recent_.size());
    return;
  }
  if (!fileFailed_) Append(line);
}

void Log::Append(std::string_view line) {
  if (std::string error = file_.Append(line); !error.empty()) {
    // Said once; the lines go on being kept in memory.
    fileFailed_ = true;
    Keep("Log: " + error + "; the log is kept in memory only");
  }
}

void Log::Show(std::string_view line) {
  Write(line);
  if (!echo_) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
}

bool Log::Contains(std::string_view line) const { return Count(line) > 0; }

size_t Log::Count(std::string_view line) const {
  return static_cast<size_t>(std::count(recent_.begin(), recent_.end(), line));
}

bool Log::OpenFile(const std::string& path, int64_t rotateAt) {
  fileFailed_ = false;
  if (std::string error = file_.Open(path, rotateAt); !error.empty()) {
    Keep("Log: " + error + "; the log is kept in memory only");
    return false;
  }
  // Copied first: Append may keep a line of its own.
  const std::vector<std::string> earlier(recent_.end() - static_cast<std::ptrdiff_t>(unfiled_), recent_.end());
  unfiled_ = 0;
  for (const std::string& line : earlier)
    if (!fileFailed_) Append(line);
  return true;
}

void DebugLog(std::string_view line) {
  if (World* w = World::Current()) {
    w->GetLog().Write(line);
  } else {
    std::cerr << line << '\n';
  }
}

}  // namespace gs
