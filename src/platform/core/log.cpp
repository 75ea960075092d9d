#include "platform/core/log.h"

#include <algorithm>
#include <iostream>

#include "platform/core/world.h"

namespace gs {

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::Write(std::string_view line) {
  if (recent_.size() >= kKeptLines) recent_.pop_front();
  recent_.emplace_back(line);
  if (echo_) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (file_) {
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
  }
}

bool Log::Contains(std::string_view line) const { return Count(line) > 0; }

size_t Log::Count(std::string_view line) const {
  return static_cast<size_t>(std::count(recent_.begin(), recent_.end(), line));
}

bool Log::OpenFile(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "a");
  return file_ != nullptr;
}

void DebugLog(std::string_view line) {
  if (World* w = World::Current()) {
    w->GetLog().Write(line);
  } else {
    std::cerr << line << '\n';
  }
}

}  // namespace gs
