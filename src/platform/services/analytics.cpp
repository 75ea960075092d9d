/*
 * Keeps progression events in memory and mirrors them to a line file. An event opens the file if
 * nothing has yet, joins the in-memory list, then becomes a JSON line in a queue that is drained
 * in order until the file holds one back. A failure closes the file and ends writing for the run,
 * while the list goes on taking events.
 */
#include "platform/services/analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/files/data_dir.h"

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
  // Starts on the terminator strftime left at n, so the 19 characters of date and time run
  // straight into ".123Z".
  std::snprintf(buffer + n, sizeof buffer - n, ".%03dZ", static_cast<int>(millis));
  return buffer;
}

}  // namespace

std::string_view ToString(ProgressionStatus status) {
  return status == ProgressionStatus::Start ? "start" : "complete";
}

Analytics::Analytics(World& world) : world_(world) {}

void Analytics::SetFolder(std::string folder, int64_t rotateAt) {
  folder_ = std::move(folder);
  folderSet_ = true;
  rotateAt_ = rotateAt;
}

std::string Analytics::FilePath() const {
  return folder_.empty() ? std::string() : folder_ + "/" + std::string(kFileName);
}

void Analytics::Initialize() {
  if (initialized_) return;
  // Set before anything can fail, so a folder that cannot be used is tried, and logged, once.
  initialized_ = true;
  // An empty folder passed to SetFolder counts as set: it turns the file off instead of selecting
  // the default.
  if (!folderSet_) folder_ = DataDir::Path();
  if (folder_.empty()) return;  // nothing is persisted this run, and the store has said so
  if (!DataDir::Ensure(folder_)) return Fail("cannot create the folder " + folder_);
  file_.SetSaveFirst(&world_.GetSaveFirst());
  if (std::string error = file_.Open(FilePath(), rotateAt_); !error.empty()) return Fail(error);
  writing_ = true;
}

void Analytics::ProgressionEvent(ProgressionStatus status, std::string_view label) {
  Initialize();
  const int64_t frame = world_.FrameCount();
  // Dropping the older half now and then keeps the latest kKeptEvents at a
  // cost of one move per event.
  if (sent_.size() >= 2 * kKeptEvents) sent_.erase(sent_.begin(), sent_.begin() + kKeptEvents);
  // Recorded ahead of the quiet check, so replayed frames fill the list too.
  sent_.push_back({frame, status, std::string(label)});
  // A replay of frames already played sends nothing: the event went out then.
  if (!writing_ || world_.Quiet()) return;
  nlohmann::ordered_json line;
  line["time"] = WallClockUtc();
  line["frame"] = frame;
  line["event"] = "progression";
  line["status"] = ToString(status);
  line["label"] = label;
  if (pending_.size() >= kKeptEvents) pending_.pop_front();
  // The replace handler keeps a label with invalid UTF-8 from throwing.
  pending_.push_back(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  WritePending();
}

void Analytics::WritePending() {
  while (!pending_.empty()) {
    const LineWrite written = file_.Append(pending_.front());
    // The held line stays at the front; the next event that gets this far tries it again.
    if (written.status == LineWrite::Status::Held) return;
    if (written.status == LineWrite::Status::Failed) return Fail(written.error);
    pending_.pop_front();
  }
}

void Analytics::Fail(const std::string& what) {
  world_.GetLog().Write(std::string(kLogPrefix) + what + "; events are kept in memory only");
  file_.Close();
  pending_.clear();
  writing_ = false;
}

}  // namespace gs
