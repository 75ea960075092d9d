#pragma once
// Sharing a text (a link) the device's way: a phone's share sheet, or the
// clipboard. A press asks (Request), during the frame; the app answers at the
// end of the frame with what to share (TakeRequest, Send), so the text can
// hold everything the frame did. Without a device (the desktop, headless, a
// replay being watched) there is nothing to ask, and the game shows no way to.
#include <functional>
#include <string>
#include <utility>

#include "platform/core/world.h"

namespace gs {

class Sharing : public WorldSystem {
 public:
  using Device = std::function<void(const std::string& text)>;

  explicit Sharing(World& world) : world_(world) {}
  void SetDevice(Device device) { device_ = std::move(device); }
  bool Available() const { return static_cast<bool>(device_); }

  // A frame already played, replayed quietly, asks for nothing.
  void Request() {
    if (device_ && !world_.Quiet()) requested_ = true;
  }
  bool TakeRequest() { return std::exchange(requested_, false); }
  void Send(const std::string& text) {
    if (device_) device_(text);
  }

 private:
  World& world_;
  Device device_;
  bool requested_ = false;
};

}  // namespace gs
