/*
 * Passes each one-shot to the single backend in use, clamping its volume and stamping it with the
 * world's frame count. The sound bank fills the clip in first when that backend reads samples.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>

#include "platform/audio/headless_audio_backend.h"
#include "platform/audio/sound_bank.h"

namespace gs {

AudioMixer::AudioMixer(World& world) : world_(world) { SetBackend(std::make_unique<HeadlessAudioBackend>()); }

AudioMixer::~AudioMixer() = default;

void AudioMixer::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) backend = std::make_unique<HeadlessAudioBackend>();
  // Taken while `backend` still holds the object, and null for any other kind, so Recorder() can't
  // keep pointing at a recorder that the next line destroys.
  recorder_ = dynamic_cast<HeadlessAudioBackend*>(backend.get());
  backend_ = std::move(backend);
}

void AudioMixer::PlayOneShot(const AudioClipRef& clip, float volume) {
  if (!clip) {
    if (!warnedNullClip_) world_.GetLog().Write("AudioMixer: a one-shot without a clip was dropped");
    warnedNullClip_ = true;
    return;
  }
  if (backend_->PlaysSamples()) world_.System<SoundBank>().Make(*clip);  // a clip asked for before it was made
  backend_->Play(clip, std::clamp(volume, 0.f, 1.f), world_.FrameCount());
}

void AudioMixer::OnFrameEnd(World& world) { backend_->Update(world.FrameCount()); }

}  // namespace gs
