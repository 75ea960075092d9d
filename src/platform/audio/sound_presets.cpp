/*
 * Builds each effect by adding a few short layers to one synthesiser and rendering them with
 * Build. For most effects the variant gives a pitch factor and a seed; multiplying a layer's start
 * and end frequencies by the same factor shifts it without changing its intervals. Chime instead
 * turns its step into a scale note and uses the step only for the seed besides.
 */
#include "platform/audio/sound_presets.h"

#include <cmath>

#include "platform/audio/sound_synth.h"

namespace gs::sound_presets {

namespace {
// Variants move the pitch by up to a semitone either way and reseed the noise.
float VariantPitch(int variant) {
  // Counted in quarter tones, 24 to the octave: 2 is a semitone up, a factor of about 1.059, and
  // -1 gives about 0.972.
  const int steps[] = {0, 2, -2, 1, -1};
  // The remainder of a negative number is negative in C++, so 5 is added before the second one: -1
  // becomes 4, and 7 becomes 2. The index stays within 0..4 for any variant.
  const int v = ((variant % 5) + 5) % 5;
  return std::pow(2.f, static_cast<float>(steps[v]) / 24.f);
}
// Pitches repeat every five variants but seeds don't: variants 0 and 5 share a pitch and differ in
// seed. The unsigned arithmetic lets negative or large variants wrap instead of overflowing.
uint32_t VariantSeed(int variant) { return 0x5EED0000u + static_cast<uint32_t>(variant) * 7919u; }

// Equal temperament around A4 at 440 Hz: 12 gives 880 Hz, -12 gives 220 Hz and 3 gives about 523
// Hz.
float Note(float semitonesFromA4) { return 440.f * std::pow(2.f, semitonesFromA4 / 12.f); }

// A struck bell: a fundamental and a few quickly fading partials.
void Bell(SoundSynth& synth, float start, float frequency, float duration, float gain) {
  // The layers get shorter and quieter as they go up: a 0.5 s bell has partials of 0.5, 0.3 and
  // 0.15 s, at 1, 0.35 and 0.15 of `gain`.
  synth.Add({.wave = Waveform::Sine,
             .start = start,
             .duration = duration,
             .frequency = frequency,
             .gain = gain,
             .envelope = {0.002f, 0.08f, 0.35f, duration * 0.6f}});
  synth.Add({.wave = Waveform::Sine,
             .start = start,
             .duration = duration * 0.6f,
             .frequency = frequency * 2.f,
             .gain = gain * 0.35f,
             .envelope = {0.002f, 0.05f, 0.2f, duration * 0.3f}});
  // At 2.76 times the fundamental this partial is not a whole multiple, which gives the metallic
  // colour of something struck.
  synth.Add({.wave = Waveform::Sine,
             .start = start,
             .duration = duration * 0.3f,
             .frequency = frequency * 2.76f,
             .gain = gain * 0.15f,
             .envelope = {0.001f, 0.03f, 0.1f, duration * 0.15f}});
}
}  // namespace

AudioClipRef Whoosh(std::string name, int variant) {
  SoundSynth synth(44100, VariantSeed(variant));
  const float p = VariantPitch(variant);
  synth.Add({.wave = Waveform::Noise,
             .duration = 0.26f,
             .frequency = 350.f * p,
             .endFrequency = 2600.f * p,
             .gain = 1.f,
             .envelope = {0.10f, 0.06f, 0.55f, 0.10f}});
  // A fainter, higher sweep that enters 0.04 s late and runs to 0.22 s, inside the main layer's
  // 0.26 s, so it brightens the middle of the swish.
  synth.Add({.wave = Waveform::Noise,
             .start = 0.04f,
             .duration = 0.18f,
             .frequency = 1500.f * p,
             .endFrequency = 5000.f * p,
             .gain = 0.35f,
             .envelope = {0.08f, 0.03f, 0.4f, 0.07f}});
  synth.Add({.wave = Waveform::Sine,
             .duration = 0.22f,
             .frequency = 180.f * p,
             .endFrequency = 360.f * p,
             .gain = 0.12f,
             .envelope = {0.08f, 0.05f, 0.5f, 0.08f}});
  return synth.Build(std::move(name), 0.8f);
}

AudioClipRef Click(std::string name, int variant) {
  SoundSynth synth(44100, VariantSeed(variant));
  const float p = VariantPitch(variant);
  // The snap: a 25 ms fall from 2100 to 1100 Hz at variant 0. The longer sine after it, dropping
  // an octave from 220 Hz, is the low knock and sets the length.
  synth.Add({.wave = Waveform::Triangle,
             .duration = 0.025f,
             .frequency = 2100.f * p,
             .endFrequency = 1100.f * p,
             .gain = 0.6f,
             .envelope = {0.0005f, 0.01f, 0.3f, 0.012f}});
  synth.Add({.wave = Waveform::Sine,
             .duration = 0.09f,
             .frequency = 220.f * p,
             .endFrequency = 110.f * p,
             .gain = 0.8f,
             .envelope = {0.001f, 0.025f, 0.35f, 0.05f}});
  // The frequency is not multiplied by `p`, so this burst keeps its place while the pitched layers
  // move with the variant.
  synth.Add({.wave = Waveform::Noise,
             .duration = 0.012f,
             .frequency = 6000.f,
             .gain = 0.5f,
             .envelope = {0.0005f, 0.004f, 0.3f, 0.006f}});
  return synth.Build(std::move(name), 0.85f);
}

AudioClipRef Chime(std::string name, int step) {
  static const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
  // Negative steps play the lowest note, as step 0 does.
  const int s = std::max(step, 0);
  // Seven scale notes make an octave, then the pattern repeats 12 semitones higher: step 9 is
  // kMajor[2] + 12, or 16 semitones above step 0.
  const int semis = kMajor[s % 7] + 12 * (s / 7);
  SoundSynth synth(44100, VariantSeed(step));
  const float f = Note(7.f + static_cast<float>(semis));  // from E5
  Bell(synth, 0.f, f, 0.5f, 0.6f);
  synth.Add({.wave = Waveform::Triangle,
             .start = 0.f,
             .duration = 0.25f,
             .frequency = f * 2.f,
             .gain = 0.08f,
             .envelope = {0.002f, 0.05f, 0.3f, 0.15f}});
  return synth.Build(std::move(name), 0.8f);
}

AudioClipRef Jingle(std::string name, int variant) {
  SoundSynth synth(44100, VariantSeed(variant));
  const float p = VariantPitch(variant);
  const float notes[] = {3.f, 7.f, 10.f, 15.f, 19.f};  // C6 up an arpeggio
  // Bells start 0.07 s apart but last 0.35 s, so they ring over each other; the fifth enters at
  // 0.28 s, before the first has ended.
  for (int i = 0; i < 5; ++i) Bell(synth, 0.07f * static_cast<float>(i), Note(notes[i]) * p, 0.35f, 0.45f);
  synth.Add({.wave = Waveform::Noise,
             .start = 0.02f,
             .duration = 0.6f,
             .frequency = 0.f,
             .gain = 0.05f,
             .envelope = {0.05f, 0.1f, 0.4f, 0.3f}});
  // By start plus duration the last bell ends at 0.63 s and the noise at 0.62 s, so 0.7 s lies
  // past both.
  synth.PadTo(0.7f);
  return synth.Build(std::move(name), 0.8f);
}

AudioClipRef Knock(std::string name, int variant) {
  SoundSynth synth(44100, VariantSeed(variant));
  const float p = VariantPitch(variant);
  synth.Add({.wave = Waveform::Sine,
             .duration = 0.16f,
             .frequency = 150.f * p,
             .endFrequency = 70.f * p,
             .gain = 0.9f,
             .envelope = {0.001f, 0.04f, 0.3f, 0.1f}});
  synth.Add({.wave = Waveform::Noise,
             .duration = 0.04f,
             .frequency = 900.f,
             .gain = 0.7f,
             .envelope = {0.001f, 0.01f, 0.4f, 0.02f}});
  // Starts at 0.1 s, while the 0.16 s thump is still fading, and runs to 0.3 s. Its vibrato is
  // five times as deep as the one in Fanfare and much faster, so it roughens the tone into a
  // creak.
  synth.Add({.wave = Waveform::Saw,
             .start = 0.1f,
             .duration = 0.2f,
             .frequency = 210.f * p,
             .endFrequency = 170.f * p,
             .gain = 0.07f,
             .envelope = {0.03f, 0.05f, 0.6f, 0.08f},
             .vibratoDepth = 0.03f,
             .vibratoRate = 23.f});
  return synth.Build(std::move(name), 0.85f);
}

AudioClipRef Fanfare(std::string name, int variant) {
  SoundSynth synth(44100, VariantSeed(variant));
  const float p = VariantPitch(variant);
  const float notes[] = {3.f, 7.f, 10.f, 15.f};  // C5 E5 G5 C6 from A4 + 3
  const float starts[] = {0.f, 0.12f, 0.24f, 0.36f};
  const float lengths[] = {0.14f, 0.14f, 0.14f, 0.54f};
  // The first three notes last 0.14 s but start 0.12 s apart, so each overlaps the next by 0.02 s
  // and leaves no gap. The last is held to 0.9 s and alone has vibrato.
  for (int i = 0; i < 4; ++i) {
    // Taking off 12 lowers the table by an octave: the first triangle is near 262 Hz at variant 0,
    // and the quiet square doubles it at 523 Hz.
    const float f = Note(notes[i] - 12.f) * p;
    synth.Add({.wave = Waveform::Triangle,
               .start = starts[i],
               .duration = lengths[i],
               .frequency = f,
               .gain = 0.5f,
               .envelope = {0.005f, 0.04f, 0.7f, 0.06f},
               .vibratoDepth = i == 3 ? 0.006f : 0.f,
               .vibratoRate = 6.f});
    synth.Add({.wave = Waveform::Square,
               .start = starts[i],
               .duration = lengths[i],
               .frequency = f * 2.f,
               .gain = 0.08f,
               .envelope = {0.005f, 0.04f, 0.5f, 0.06f}});
  }
  return synth.Build(std::move(name), 0.8f);
}

AudioClipRef Coin(std::string name, int variant) {
  SoundSynth synth(44100, VariantSeed(variant));
  const float p = VariantPitch(variant);
  synth.Add({.wave = Waveform::Square,
             .duration = 0.07f,
             .frequency = 988.f * p,
             .gain = 0.3f,
             .envelope = {0.002f, 0.02f, 0.8f, 0.01f}});
  // Begins exactly where the first note's 0.07 s ends, about a fourth higher, and is held four
  // times as long.
  synth.Add({.wave = Waveform::Square,
             .start = 0.07f,
             .duration = 0.28f,
             .frequency = 1319.f * p,
             .gain = 0.3f,
             .envelope = {0.002f, 0.05f, 0.6f, 0.2f}});
  return synth.Build(std::move(name), 0.7f);
}

AudioClipRef Tap(std::string name, int variant) {
  SoundSynth synth(44100, VariantSeed(variant));
  const float p = VariantPitch(variant);
  // The body of the tap falls by a fifth, from 1320 to 880 Hz at variant 0. It outlasts the two
  // layers below, which start with it and colour only its front.
  synth.Add({.wave = Waveform::Sine,
             .duration = 0.05f,
             .frequency = 1320.f * p,
             .endFrequency = 880.f * p,
             .gain = 0.8f,
             .envelope = {0.001f, 0.012f, 0.35f, 0.03f}});
  synth.Add({.wave = Waveform::Triangle,
             .duration = 0.02f,
             .frequency = 2640.f * p,
             .gain = 0.15f,
             .envelope = {0.0005f, 0.006f, 0.2f, 0.01f}});
  synth.Add({.wave = Waveform::Noise,
             .duration = 0.006f,
             .frequency = 5000.f,
             .gain = 0.12f,
             .envelope = {0.0005f, 0.002f, 0.2f, 0.003f}});
  return synth.Build(std::move(name), 0.6f);
}

}  // namespace gs::sound_presets
