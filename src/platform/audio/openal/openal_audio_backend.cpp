/*
 * Plays clips through a fixed pool of OpenAL sources. Open sets up the device, context and
 * sources; Play finds or uploads the clip's buffer, chooses a source and starts it; the destructor
 * takes everything down. The source and buffer calls act on the current context, so the one Open
 * made current must stay so.
 */
#include "platform/audio/openal/openal_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gs {

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  // From here the backend owns both handles, so an early return releases them through its
  // destructor.
  std::unique_ptr<OpenAlAudioBackend> backend(new OpenAlAudioBackend());
  backend->device_ = device;
  backend->context_ = context;
  backend->sources_.resize(kVoices);
  alGenSources(kVoices, backend->sources_.data());
  if (alGetError() != AL_NO_ERROR) return nullptr;  // the destructor closes the device
  // Real start counts begin at 0, so -1 marks a source that has not played yet.
  backend->startedAt_.assign(kVoices, -1);
  for (unsigned s : backend->sources_) alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);  // no 3D placement
  return backend;
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
  auto* device = static_cast<ALCdevice*>(device_);
  auto* context = static_cast<ALCcontext*>(context_);
  if (!context) {
    if (device) alcCloseDevice(device);
    return;
  }
  alcMakeContextCurrent(context);
  // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached to
  // a source.
  if (!sources_.empty()) {
    for (unsigned s : sources_) alSourceStop(s);
    alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
  }
  for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
}

// The buffer is a copy of the samples as they were at the first upload; later changes to the clip
// aren't heard. Play turns away empty clips before calling this, so a clip not made yet is not
// cached as silence.
unsigned OpenAlAudioBackend::BufferFor(const AudioClipRef& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) return it->second.id;
  std::vector<int16_t> pcm(clip->samples.size());
  // Scaling by 32767 keeps both ends within 16 bits: -1 gives -32767, and 0.5 gives 16384 after
  // rounding.
  for (size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(clip->samples[i], -1.f, 1.f) * 32767.f));
  ALuint id = 0;
  alGenBuffers(1, &id);
  alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->sampleRate);
  buffers_[clip.get()] = {clip, id};
  return id;
}

void OpenAlAudioBackend::Play(const AudioClipRef& clip, float volume, int64_t /*frame*/) {
  if (!clip || clip->samples.empty() || clip->sampleRate <= 0 || volume <= 0.f) return;
  const unsigned buffer = BufferFor(clip);
  // A free voice, else the one that started longest ago.
  size_t pick = 0;
  int64_t oldest = INT64_MAX;
  // The first source not playing ends the search. With all busy, start counts of 30, 12 and 25
  // would pick the 12.
  for (size_t i = 0; i < sources_.size(); ++i) {
    ALint state = AL_STOPPED;
    alGetSourcei(sources_[i], AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
      pick = i;
      oldest = -1;
      break;
    }
    if (startedAt_[i] < oldest) {
      oldest = startedAt_[i];
      pick = i;
    }
  }
  const ALuint source = sources_[pick];
  // OpenAL rejects a new buffer on a source that is still playing, so a stolen voice has to stop
  // first.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(source, AL_GAIN, std::clamp(volume, 0.f, 1.f));
  alSourcePlay(source);
  startedAt_[pick] = plays_++;
}

int OpenAlAudioBackend::PlayingVoices() const {
  int n = 0;
  for (unsigned s : sources_) {
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    n += state == AL_PLAYING;
  }
  return n;
}

const char* OpenAlAudioBackend::DeviceName() const {
  const ALCchar* name = alcGetString(static_cast<ALCdevice*>(device_), ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

}  // namespace gs
