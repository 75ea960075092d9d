#pragma once
// The world's sound system: audio sources hand their one-shots to it, and it
// passes them on to one backend. Until a backend is set it uses the headless
// recorder, so tests and the simulation need no setup:
//   auto& mixer = world.System<AudioMixer>();
//   ... mixer.Recorder()->Plays() ...
// The desktop sets its device backend once at start with SetBackend.
#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/core/world.h"

namespace gs {

class HeadlessAudioBackend;

class AudioMixer : public WorldSystem {
 public:
  explicit AudioMixer(World& world);
  ~AudioMixer() override;

  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() { return *backend_; }
  // The recording backend when it is the one in use, else null.
  HeadlessAudioBackend* Recorder() const { return recorder_; }

  // One playback at `volume`, clamped to 0..1. A null clip is dropped (logged the first time).
  void PlayOneShot(const AudioClipRef& clip, float volume);

  void OnFrameEnd(World& world) override;

 private:
  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  HeadlessAudioBackend* recorder_ = nullptr;
  bool warnedNullClip_ = false;
};

}  // namespace gs
