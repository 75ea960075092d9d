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

  // Whether the player wants sound at all (the game's sound switch; it gates
  // each sound itself). A device that the system can stop (a browser's audio
  // suspended by a call) is woken again only while this holds, so a game with
  // its sound off never takes the phone's audio from another app.
  void SetSoundWanted(bool wanted) { soundWanted_ = wanted; }
  bool SoundWanted() const { return soundWanted_; }

  void OnFrameEnd(World& world) override;

 private:
  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  HeadlessAudioBackend* recorder_ = nullptr;
  bool warnedNullClip_ = false;
  bool soundWanted_ = true;
};

}  // namespace gs
