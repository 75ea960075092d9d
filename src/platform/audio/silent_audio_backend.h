#pragma once
// Plays nothing: the backend when there is no sound device, or the player's
// run asked for none.
#include "platform/audio/audio_backend.h"

namespace gs {

class SilentAudioBackend : public AudioBackend {
 public:
  void Play(const AudioClipRef&, float, int64_t) override {}
  bool PlaysSamples() const override { return false; }
};

}  // namespace gs
