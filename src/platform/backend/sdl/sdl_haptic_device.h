#pragma once
// Haptic impacts on SDL's first haptic device (a controller's rumble, a
// phone's motor), as short rumbles: a light impact is weak and brief, a
// medium one stronger. Open() returns null when SDL has no haptic device;
// the game then only records its requests.
#include <memory>

#include "platform/services/haptic_device.h"

struct _SDL_Haptic;

namespace gs {

class SdlHapticDevice : public HapticDevice {
 public:
  struct Rumble {
    float strength;
    unsigned milliseconds;
  };
  static constexpr Rumble kLight{0.35f, 25};
  static constexpr Rumble kMedium{0.7f, 45};

  static std::unique_ptr<SdlHapticDevice> Open();
  ~SdlHapticDevice() override;
  void Impact(HapticKind kind) override;

 private:
  explicit SdlHapticDevice(_SDL_Haptic* haptic) : haptic_(haptic) {}
  _SDL_Haptic* haptic_;
};

}  // namespace gs
