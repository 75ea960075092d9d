#pragma once
// The backend without a sound device: it records the plays, so tests and the
// headless runner can see which sound was played, how loud, and in which frame.
// It keeps a window of the latest plays (at least kKeptPlays), not every play
// ever made, so a headless run of any number of levels stays within bounds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace gs {

struct SoundPlay {
  std::string clip;  // the clip's name
  float volume = 0.f;
  int64_t frame = 0;  // World::FrameCount() of the frame that played it
  AudioClipRef clipRef;
};

class HeadlessAudioBackend : public AudioBackend {
 public:
  static constexpr size_t kKeptPlays = 4096;

  void Play(const AudioClipRef& clip, float volume, int64_t frame) override;
  bool PlaysSamples() const override { return false; }  // names are all it keeps

  // The kept plays, oldest first; CountOf counts among them.
  const std::vector<SoundPlay>& Plays() const { return plays_; }
  size_t CountOf(std::string_view clipName) const;
  void Clear() { plays_.clear(); }

 private:
  std::vector<SoundPlay> plays_;
};

}  // namespace gs
