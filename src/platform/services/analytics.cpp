#include "platform/services/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/store/data_dir.h"

namespace gs {

namespace {

constexpr const char* kLogPrefix = "Analytics: ";

std::string WallClockUtc() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buffer[40];
  const size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(buffer + n, sizeof buffer - n, ".%03dZ", static_cast<int>(millis));
  return buffer;
}

}  // namespace

std::string_view ToString(ProgressionStatus status) {
  return status == ProgressionStatus::Start ? "start" : "complete";
}

Analytics::Analytics(World& world) : world_(world) {}

Analytics::~Analytics() {
  if (file_) std::fclose(file_);
}

void Analytics::SetFolder(std::string folder) {
  folder_ = std::move(folder);
  folderSet_ = true;
}

std::string Analytics::FilePath() const {
  return folder_.empty() ? std::string() : folder_ + "/" + std::string(kFileName);
}

void Analytics::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  if (!folderSet_) folder_ = DataDir::Path();
  if (folder_.empty()) return Fail("no data folder found");
  if (!DataDir::Ensure(folder_)) return Fail("cannot create the folder " + folder_);
  const std::string path = FilePath();
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return Fail("cannot open " + path + ": " + std::strerror(errno));
  // A run that was killed mid-line leaves the file without its last newline;
  // end that line so the next event starts on its own.
  const off_t size = ::lseek(fd, 0, SEEK_END);
  char last = '\n';
  if (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n') {
    if (::write(fd, "\n", 1) != 1) {
      ::close(fd);
      return Fail("cannot write " + path + ": " + std::strerror(errno));
    }
  }
  file_ = ::fdopen(fd, "a");
  if (!file_) {
    ::close(fd);
    return Fail("cannot open " + path + ": " + std::strerror(errno));
  }
}

void Analytics::ProgressionEvent(ProgressionStatus status, std::string_view label) {
  Initialize();
  const int64_t frame = world_.FrameCount();
  sent_.push_back({frame, status, std::string(label)});
  if (!file_) return;
  nlohmann::ordered_json line;
  line["time"] = WallClockUtc();
  line["frame"] = frame;
  line["event"] = "progression";
  line["status"] = ToString(status);
  line["label"] = label;
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
    Fail("cannot write " + FilePath() + ": " + std::strerror(errno));
}

void Analytics::Fail(const std::string& what) {
  world_.GetLog().Write(std::string(kLogPrefix) + what + "; events are kept in memory only");
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace gs
