#include "platform/services/haptics.h"

namespace gs {

Haptics::Haptics(World& world) : world_(world) {}

void Haptics::Request(HapticKind kind) {
  if (world_.Quiet()) return;  // frames the player has already felt
  if (recorded_.size() >= kKeptEvents) recorded_.pop_front();
  recorded_.push_back({kind, world_.FrameCount()});
  if (device_) device_->Impact(kind);
}

}  // namespace gs
