#pragma once
// Haptic impacts. Each request is recorded (kind and frame) for tests and the
// state dump, then played on the device if there is one; with no device the
// request is only recorded. The game decides whether to ask (its "Vibrate"
// switch); this facility never refuses.
#include <cstdint>
#include <deque>
#include <memory>

#include "platform/core/world.h"
#include "platform/services/haptic_device.h"

namespace gs {

struct HapticEvent {
  HapticKind kind;
  int64_t frame;
  bool operator==(const HapticEvent&) const = default;
};

class Haptics : public WorldSystem {
 public:
  static constexpr size_t kKeptEvents = 1000;

  explicit Haptics(World& world);

  void SetDevice(std::unique_ptr<HapticDevice> device) { device_ = std::move(device); }
  bool HasDevice() const { return device_ != nullptr; }

  void LightImpact() { Request(HapticKind::Light); }
  void MediumImpact() { Request(HapticKind::Medium); }

  // The most recent requests, oldest first.
  const std::deque<HapticEvent>& Recorded() const { return recorded_; }
  void ClearRecorded() { recorded_.clear(); }

 private:
  void Request(HapticKind kind);

  World& world_;
  std::unique_ptr<HapticDevice> device_;
  std::deque<HapticEvent> recorded_;
};

}  // namespace gs
