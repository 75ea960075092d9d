#pragma once
// Where the mixer sends sounds: the headless recorder in tests and the
// simulation, a sound device on the desktop. A backend only plays; choosing
// whether a sound should be heard at all is the game's business.
#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace gs {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts one playback of the clip at `volume` (0..1) during game frame `frame`.
  virtual void Play(const AudioClipRef& clip, float volume, int64_t frame) = 0;
  // Called once at the end of every frame (release finished voices and so on).
  virtual void Update(int64_t /*frame*/) {}
  // Whether Play reads the clip's samples; the mixer makes a clip the sound
  // bank has not made yet before it hands it to such a backend.
  virtual bool PlaysSamples() const { return true; }
};

}  // namespace gs
