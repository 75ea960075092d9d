#pragma once
// Haptic impacts as short vibrations through navigator.vibrate, on the phones
// whose browsers have it (not iOS Safari): a light impact is a tick, a medium
// one a little longer. Where the browser has no vibration, or refuses it
// before the player's first touch, an impact does nothing, quietly.
#include "platform/services/haptic_device.h"

namespace gs {

class WebHapticDevice : public HapticDevice {
 public:
  static constexpr int kLightMs = 20;
  static constexpr int kMediumMs = 40;

  void Impact(HapticKind kind) override;
};

}  // namespace gs
