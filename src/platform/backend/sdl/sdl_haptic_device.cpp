/*
 * Opens device 0 through SDL, readies it for rumble, and holds the handle until destruction.
 */
#include "platform/backend/sdl/sdl_haptic_device.h"

#include <SDL2/SDL.h>

namespace gs {

std::unique_ptr<SdlHapticDevice> SdlHapticDevice::Open() {
  if (!SDL_WasInit(SDL_INIT_HAPTIC) && SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
  if (SDL_NumHaptics() < 1) return nullptr;
  SDL_Haptic* haptic = SDL_HapticOpen(0);
  if (!haptic) return nullptr;
  // SDL needs rumble initialised before Impact can play it; no object owns the handle yet, so
  // failure closes it here.
  if (SDL_HapticRumbleSupported(haptic) != SDL_TRUE || SDL_HapticRumbleInit(haptic) != 0) {
    SDL_HapticClose(haptic);
    return nullptr;
  }
  return std::unique_ptr<SdlHapticDevice>(new SdlHapticDevice(haptic));
}

// Must run before SDL_Quit shuts the haptic subsystem down.
SdlHapticDevice::~SdlHapticDevice() { SDL_HapticClose(haptic_); }

void SdlHapticDevice::Impact(HapticKind kind) {
  const Rumble r = kind == HapticKind::Light ? kLight : kMedium;
  SDL_HapticRumblePlay(haptic_, r.strength, r.milliseconds);
}

}  // namespace gs
