/*
 * Replaces the mixer's default recorder with a device or with silence, so the run stops storing
 * its plays.
 */
#include "platform/audio/openal/install_sound.h"

#include <memory>
#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/openal/openal_audio_backend.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/core/world.h"

namespace gs {

bool InstallSound(World& world, bool wanted, std::string_view noDevice) {
  AudioMixer& mixer = world.System<AudioMixer>();
  if (wanted) {
    if (auto device = OpenAlAudioBackend::Open()) {
      mixer.SetBackend(std::move(device));
      return true;
    }
    world.GetLog().Write(std::string(noDevice));
  }
  // Reached with sound unwanted or with no device opened; only the second has written to the log.
  mixer.SetBackend(std::make_unique<SilentAudioBackend>());
  return false;
}

}  // namespace gs
