#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_mixer.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gs {

// Like a switched-off speaker, a disabled source or one on an inactive object
// plays nothing.
void AudioSource::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
  if (!IsActiveAndEnabled()) return;
  world().System<AudioMixer>().PlayOneShot(clip, std::clamp(volume, 0.f, 1.f) * volumeScale);
}

}  // namespace gs
