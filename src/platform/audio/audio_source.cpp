#include "platform/audio/audio_source.h"

// Filled in by the mixer work: until then a one-shot is dropped.
namespace gs {
void AudioSource::PlayOneShot(const AudioClipRef&, float) {}
}  // namespace gs
