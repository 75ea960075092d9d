#pragma once
// Sound through OpenAL: OpenAL Soft on the desktop, Emscripten's own OpenAL
// in the browser (the same API), so both backends share this one. Each clip
// becomes one 16-bit mono buffer the first time it is played and is kept for
// the run; one-shots play on a small pool of sources, so several sounds
// overlap and a new one steals the oldest voice only when all are busy.
//
// Open() returns null when there is no sound device (or OpenAL Soft was told
// to use none); the game then runs silently, which the caller says in one
// log line (SilentAudioBackend stands in). ALSOFT_DRIVERS=null opens a
// device that plays into nothing.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace gs {

class OpenAlAudioBackend : public AudioBackend {
 public:
  static constexpr int kVoices = 24;

  static std::unique_ptr<OpenAlAudioBackend> Open();
  ~OpenAlAudioBackend() override;

  void Play(const AudioClipRef& clip, float volume, int64_t frame) override;

  // Voices sounding right now.
  int PlayingVoices() const;
  // The device's name as OpenAL reports it.
  const char* DeviceName() const;

 private:
  OpenAlAudioBackend() = default;
  unsigned BufferFor(const AudioClipRef& clip);

  void* device_ = nullptr;   // ALCdevice*; kept opaque so this header needs no OpenAL
  void* context_ = nullptr;  // ALCcontext*
  std::vector<unsigned> sources_;
  std::vector<int64_t> startedAt_;  // per source, a running count, to find the oldest
  int64_t plays_ = 0;
  struct Buffer {
    AudioClipRef clip;  // keeps the clip alive, so its address is never reused
    unsigned id = 0;
  };
  std::unordered_map<const AudioClip*, Buffer> buffers_;
};

}  // namespace gs
