#pragma once
// A sound player on an object. PlayOneShot hands the clip to the world's mixer
// at volume × the source's volume.
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"

namespace gs {

class AudioSource : public Component<AudioSource> {
 public:
  float volume = 1.f;  // 0..1
  void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.f);
};

}  // namespace gs
