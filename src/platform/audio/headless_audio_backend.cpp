#include "platform/audio/headless_audio_backend.h"

#include <algorithm>

namespace gs {

void HeadlessAudioBackend::Play(const AudioClipRef& clip, float volume, int64_t frame) {
  // Dropping the older half now and then keeps the latest kKeptPlays at a
  // cost of one move per play.
  if (plays_.size() >= 2 * kKeptPlays) plays_.erase(plays_.begin(), plays_.begin() + kKeptPlays);
  plays_.push_back(SoundPlay{clip ? clip->name : std::string(), volume, frame, clip});
}

size_t HeadlessAudioBackend::CountOf(std::string_view clipName) const {
  return static_cast<size_t>(
      std::count_if(plays_.begin(), plays_.end(), [&](const SoundPlay& p) { return p.clip == clipName; }));
}

}  // namespace gs
