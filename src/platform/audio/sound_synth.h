#pragma once
// A small synthesiser for sound effects made in code at start-up, so the game
// ships no audio files. A sound is a sum of voices laid into one buffer; each
// voice is an oscillator or noise with a pitch sweep, a gain and an ADSR
// envelope, starting at its own offset:
//
//   SoundSynth synth;
//   synth.Add({.wave = Waveform::Sine, .start = 0.f, .duration = 0.2f,
//              .frequency = 880.f, .endFrequency = 1320.f, .envelope = {0.005f, 0.05f, 0.4f, 0.1f}});
//   AudioClipRef chime = synth.Build("chime");
//
// Noise comes from the synth's own seeded generator, so a recipe gives the same
// samples every run and never touches the game's random sources.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/random.h"

namespace gs {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// Attack, decay and release in seconds, sustain as a level in 0..1. The release
// starts `release` seconds before the voice's end, so a voice never outlasts
// its duration; a voice shorter than attack + decay + release is scaled down.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;
  float LevelAt(float t, float duration) const;
};

struct Voice {
  Waveform wave = Waveform::Sine;
  float start = 0.f;         // seconds into the sound
  float duration = 0.1f;     // seconds
  float frequency = 440.f;   // Hz at the start (for Noise: the low-pass cut-off; 0 = white)
  float endFrequency = 0.f;  // Hz at the end; 0 keeps `frequency`. The sweep is exponential (even in pitch)
  float gain = 0.5f;
  Envelope envelope = Envelope{};  // an explicit default keeps -Wextra quiet when callers leave it out
  float vibratoDepth = 0.f;        // fraction of the frequency
  float vibratoRate = 0.f;         // Hz
};

class SoundSynth {
 public:
  explicit SoundSynth(int sampleRate = 44100, uint32_t noiseSeed = 7);

  // Adds one voice into the buffer, growing it to the voice's end.
  SoundSynth& Add(const Voice& voice);
  // Makes the sound at least `seconds` long (silence after the last voice).
  SoundSynth& PadTo(float seconds);
  float Length() const;

  // The clip so far, scaled so its loudest sample reaches `peak` (when it is
  // louder, or `normalize`), then the buffer starts empty again.
  AudioClipRef Build(std::string name, float peak = 0.9f, bool normalize = true);

 private:
  int sampleRate_;
  Random noise_;
  std::vector<float> buffer_;
};

// Mixes clips into a new clip, each at its offset (seconds) and gain; the
// result is clamped to -1..1. It takes the first clip's sample rate and leaves
// out layers of another rate rather than play them at the wrong pitch.
struct ClipLayer {
  AudioClipRef clip;
  float offset = 0.f;
  float gain = 1.f;
};
AudioClipRef MixClips(std::string name, const std::vector<ClipLayer>& layers);

}  // namespace gs
