#pragma once
// The product-analytics client. Each progression event is kept in memory and
// appended as one JSON line to "analytics.jsonl" in the data folder:
//   {"time":"2026-12-22T20:30:00.123Z","frame":412,"event":"progression","status":"start","label":"3"}
// The wall-clock time is only in the file; what tests and the state dump read
// back (Sent) is frame, status and label, so two runs of the same input compare
// equal. When the folder cannot be written the client logs one line and goes on
// keeping the events in memory; with no data folder at all it says nothing
// (the preferences store has said so). The file is opened as data_files.h says
// and rotated at 1 MB into "analytics.jsonl.1"; the events kept in memory are
// the latest kKeptEvents at least, so a run of any length stays within bounds.
// While the save needs the disk's room (platform/files/save_first.h) the lines
// wait in memory, the latest kKeptEvents of them, and are written in order,
// each whole, once there is room again.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"
#include "platform/files/line_file.h"

namespace gs {

enum class ProgressionStatus { Start, Complete };
std::string_view ToString(ProgressionStatus status);  // "start", "complete"

struct AnalyticsEvent {
  int64_t frame;
  ProgressionStatus status;
  std::string label;
  bool operator==(const AnalyticsEvent&) const = default;
};

class Analytics : public WorldSystem {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";
  static constexpr size_t kKeptEvents = 1000;

  explicit Analytics(World& world);

  // Before Initialize; otherwise DataDir::Path(). `rotateAt` is the file's
  // size limit (tests make it small).
  void SetFolder(std::string folder, int64_t rotateAt = LineFile::kDefaultLimit);
  std::string FilePath() const;

  // Opens the event file. Called at every scene start; only the first call
  // does anything. An event sent before it initialises the client itself.
  void Initialize();
  bool Initialized() const { return initialized_; }

  void ProgressionEvent(ProgressionStatus status, std::string_view label);

  // The events this run sent, oldest first: all of them, or at least the
  // latest kKeptEvents of a long run.
  const std::vector<AnalyticsEvent>& Sent() const { return sent_; }
  // Forgets the events after the first `count` (a replay that went wrong).
  void ForgetAfter(size_t count) {
    if (count < sent_.size()) sent_.resize(count);
  }
  // Whether events are reaching the file.
  bool Writing() const { return writing_; }

 private:
  void Fail(const std::string& what);

  World& world_;
  std::string folder_;
  bool folderSet_ = false;
  bool initialized_ = false;
  int64_t rotateAt_ = LineFile::kDefaultLimit;
  void WritePending();

  LineFile file_;
  bool writing_ = false;
  std::deque<std::string> pending_;  // lines not in the file yet, oldest first
  std::vector<AnalyticsEvent> sent_;
};

}  // namespace gs
