#pragma once
// The product-analytics client. Each progression event is kept in memory and
// appended as one JSON line to "analytics.jsonl" in the data folder:
//   {"time":"2026-12-22T20:30:00.123Z","frame":412,"event":"progression","status":"start","label":"3"}
// The wall-clock time is only in the file; what tests and the state dump read
// back (Sent) is frame, status and label, so two runs of the same input compare
// equal. When the folder cannot be written the client logs one line and goes on
// keeping the events in memory.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"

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

  explicit Analytics(World& world);
  ~Analytics() override;

  // Before Initialize; otherwise DataDir::Path().
  void SetFolder(std::string folder);
  std::string FilePath() const;

  // Opens the event file. Called at every scene start; only the first call
  // does anything. An event sent before it initialises the client itself.
  void Initialize();
  bool Initialized() const { return initialized_; }

  void ProgressionEvent(ProgressionStatus status, std::string_view label);

  const std::vector<AnalyticsEvent>& Sent() const { return sent_; }
  // Whether events are reaching the file.
  bool Writing() const { return file_ != nullptr; }

 private:
  void Fail(const std::string& what);

  World& world_;
  std::string folder_;
  bool folderSet_ = false;
  bool initialized_ = false;
  std::FILE* file_ = nullptr;
  std::vector<AnalyticsEvent> sent_;
};

}  // namespace gs
