#pragma once
// A device that can play a short haptic impact: a phone's vibration motor, a
// game controller's rumble. The desktop backend supplies one; tests may supply
// their own.

namespace gs {

enum class HapticKind { Light, Medium };

class HapticDevice {
 public:
  virtual ~HapticDevice() = default;
  virtual void Impact(HapticKind kind) = 0;
};

}  // namespace gs
