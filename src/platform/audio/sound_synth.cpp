/*
 * Renders sound effects as float samples. Each Add sums one voice into the shared buffer, taking
 * its waveform from Oscillator or the noise generator and its loudness from Envelope::LevelAt.
 * PadTo can lengthen the buffer with silence, and Build scales it, moves it into a clip and leaves
 * the synth empty for the next sound. The noise generator is not reset by Build, so the order of
 * Add calls affects the samples of noise voices. MixClips works on finished clips and needs no
 * synth.
 */
#include "platform/audio/sound_synth.h"

#include <algorithm>
#include <cmath>

namespace gs {

namespace {
constexpr double kTwoPi = 6.283185307179586;

float Oscillator(Waveform wave, double phase) {  // phase in cycles, 0..1
  switch (wave) {
    case Waveform::Sine:
      return static_cast<float>(std::sin(kTwoPi * phase));
    case Waveform::Square:
      return phase < 0.5 ? 1.f : -1.f;
    case Waveform::Triangle:
      // Starts at 1, crosses 0 at phase 0.25, reaches -1 at 0.5 and climbs back.
      return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
    case Waveform::Saw:
      return static_cast<float>(2.0 * phase - 1.0);
    case Waveform::Noise:
      break;
  }
  return 0.f;
}
}  // namespace

float Envelope::LevelAt(float t, float duration) const {
  if (t < 0.f || t >= duration || duration <= 0.f) return 0.f;
  float a = std::max(attack, 0.f), d = std::max(decay, 0.f), r = std::max(release, 0.f);
  const float total = a + d + r;
  if (total > duration) {  // squeeze the stages into a short voice
    // With stages of 0.05, 0.05 and 0.1 s in a 0.1 s voice, k is 0.5: the release then starts at
    // 0.05 s, just as the decay ends.
    const float k = duration / total;
    a *= k;
    d *= k;
    r *= k;
  }
  const float s = std::clamp(sustain, 0.f, 1.f);
  // A stage of zero length never passes its test, so neither division can be by zero.
  auto beforeRelease = [&](float x) {
    if (x < a) return x / a;
    if (x < a + d) return 1.f - (1.f - s) * (x - a) / d;
    return s;
  };
  const float releaseStart = duration - r;
  if (t < releaseStart || r <= 0.f) return beforeRelease(t);
  return beforeRelease(releaseStart) * (1.f - (t - releaseStart) / r);
}

SoundSynth::SoundSynth(int sampleRate, uint32_t noiseSeed) : sampleRate_(std::max(sampleRate, 1)), noise_(noiseSeed) {}

SoundSynth& SoundSynth::Add(const Voice& v) {
  if (v.duration <= 0.f) return *this;
  const auto begin = static_cast<size_t>(std::lround(std::max(v.start, 0.f) * sampleRate_));
  const auto count = static_cast<size_t>(std::lround(v.duration * sampleRate_));
  // Only ever grows: voices may be added in any order of start time, and overlapping ones sum.
  if (buffer_.size() < begin + count) buffer_.resize(begin + count, 0.f);

  const double f0 = std::max(v.frequency, 0.f);
  const double f1 = v.endFrequency > 0.f ? v.endFrequency : f0;
  const double rate = sampleRate_;
  double phase = 0.0;
  float lowPassed = 0.f;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double u = t / v.duration;
    // Exponential sweep: equal steps of pitch in equal time, as the ear hears it.
    double f = (f0 > 0.0 && f1 > 0.0) ? f0 * std::pow(f1 / f0, u) : f0 + (f1 - f0) * u;
    if (v.vibratoDepth != 0.f) f *= 1.0 + v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t);
    float sample;
    if (v.wave == Waveform::Noise) {
      const float white = noise_.Range(-1.f, 1.f);
      if (f > 0.0) {  // one-pole low-pass at the swept cut-off
        // A cut-off of 4410 Hz at 44100 Hz gives an alpha of about 0.47, so each sample moves
        // nearly half way to the new noise value.
        const float alpha = static_cast<float>(1.0 - std::exp(-kTwoPi * std::min(f, rate * 0.45) / rate));
        lowPassed += alpha * (white - lowPassed);
        sample = lowPassed;
      } else {
        sample = white;
      }
    } else {
      sample = Oscillator(v.wave, phase);
      // Phase is accumulated rather than computed as f * t, so the wave stays continuous while the
      // sweep and vibrato change f.
      phase += f / rate;
      phase -= std::floor(phase);
    }
    buffer_[begin + i] += sample * v.gain * v.envelope.LevelAt(static_cast<float>(t), v.duration);
  }
  return *this;
}

SoundSynth& SoundSynth::PadTo(float seconds) {
  const auto n = static_cast<size_t>(std::lround(std::max(seconds, 0.f) * sampleRate_));
  if (buffer_.size() < n) buffer_.resize(n, 0.f);
  return *this;
}

float SoundSynth::Length() const { return static_cast<float>(buffer_.size()) / static_cast<float>(sampleRate_); }

AudioClipRef SoundSynth::Build(std::string name, float peak, bool normalize) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = sampleRate_;
  float loudest = 0.f;
  for (float s : buffer_) loudest = std::max(loudest, std::abs(s));
  const float target = std::clamp(peak, 0.f, 1.f);
  // A loudest sample of 0.45 with a peak of 0.9 is doubled when normalizing and left alone
  // otherwise. A silent buffer keeps scale 1, which avoids dividing by zero.
  const float scale = loudest > 0.f && (normalize || loudest > target) ? target / loudest : 1.f;
  for (float& s : buffer_) s *= scale;
  clip->samples = std::move(buffer_);
  buffer_.clear();
  return clip;
}

AudioClipRef MixClips(std::string name, const std::vector<ClipLayer>& layers) {
  auto out = std::make_shared<AudioClip>();
  out->name = std::move(name);
  for (const ClipLayer& layer : layers) {
    if (!layer.clip) continue;
    out->sampleRate = layer.clip->sampleRate;
    break;
  }
  for (const ClipLayer& layer : layers) {
    if (!layer.clip || layer.clip->sampleRate != out->sampleRate) continue;
    const auto begin = static_cast<size_t>(std::lround(std::max(layer.offset, 0.f) * out->sampleRate));
    const std::vector<float>& in = layer.clip->samples;
    if (out->samples.size() < begin + in.size()) out->samples.resize(begin + in.size(), 0.f);
    for (size_t i = 0; i < in.size(); ++i) out->samples[begin + i] += in[i] * layer.gain;
  }
  // Clamped once, after every layer is in: 0.8 + 0.7 - 0.6 gives 0.9, where clamping after each
  // layer would give 0.4.
  for (float& s : out->samples) s = std::clamp(s, -1.f, 1.f);
  return out;
}

}  // namespace gs
