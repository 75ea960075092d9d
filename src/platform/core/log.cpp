/*
 * Keeps the newest log lines in memory and passes them on to a file when one is open. Each line
 * enters recent_ through Keep, while unfiled_ counts the newest lines the file has yet to take.
 * WriteUnfiled drains that count oldest first, so OpenFile also writes lines logged before it.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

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
  // Keep may just have dropped the oldest line, so the count is capped: with 1000 kept and
  // unfiled, 1001 becomes 1000 and WriteUnfiled's index stays within recent_.
  unfiled_ = std::min(unfiled_ + 1, recent_.size());
  if (fileOpened_ && !fileFailed_) WriteUnfiled();
}

void Log::WriteUnfiled() {
  while (unfiled_ > 0) {
    const LineWrite written = file_.Append(recent_[recent_.size() - unfiled_]);
    if (written.status == LineWrite::Status::Held) return;  // kept for later
    if (written.status == LineWrite::Status::Failed) {
      // Said once; the lines go on being kept in memory.
      fileFailed_ = true;
      unfiled_ = 0;
      // Keep, unlike Write, does not try the file again.
      Keep("Log: " + written.error + "; the log is kept in memory only");
      return;
    }
    --unfiled_;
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
    fileOpened_ = false;
    Keep("Log: " + error + "; the log is kept in memory only");
    return false;
  }
  fileOpened_ = true;
  WriteUnfiled();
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
