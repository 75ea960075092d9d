#pragma once
// The sound a backend gives the game before its first scene: the device's,
// through OpenAL, where the run wants sound and a device opens; else
// silence (SilentAudioBackend), with `noDevice` in the log when a device was
// wanted and none opened. The desktop and the browser backends share it.
#include <string_view>

namespace gs {

class World;

// True when the sound plays through a device.
bool InstallSound(World& world, bool wanted, std::string_view noDevice);

}  // namespace gs
