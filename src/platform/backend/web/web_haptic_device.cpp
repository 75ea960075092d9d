/*
 * Turns each impact into one vibration request; kinds other than Medium get kLightMs.
 */
#include "platform/backend/web/web_haptic_device.h"

extern "C" void gemspire_web_vibrate(int milliseconds);

namespace gs {

void WebHapticDevice::Impact(HapticKind kind) {
  gemspire_web_vibrate(kind == HapticKind::Medium ? kMediumMs : kLightMs);
}

}  // namespace gs
