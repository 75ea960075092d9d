// The synthesiser and the effect recipes: the right length, really audible,
// at the pitch asked for, within -1..1 and free of clicks at their ends.
#include "platform/audio/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/audio/sound_presets.h"

namespace gs {
namespace {

// The window is the half-open range [from, to), cut to the clip's length. An empty one, or one
// starting past the end, gives 0, which also keeps the size_t subtraction below from wrapping and
// the division from being by zero.
float Rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  if (to <= from) return 0.f;
  double sum = 0.0;
  // Summed in double, so that thousands of small squares don't lose precision as the total grows.
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

// The largest distance from zero on either side; an empty clip gives 0.
float Peak(const std::vector<float>& s) {
  float m = 0.f;
  for (float v : s) m = std::max(m, std::abs(v));
  return m;
}

// Upward zero crossings per second between two times: the pitch of a plain tone.
float CrossingRate(const AudioClip& c, float from, float to) {
  const auto a = static_cast<size_t>(from * c.sampleRate), b = static_cast<size_t>(to * c.sampleRate);
  int n = 0;
  // Starts at a + 1 because each sample is compared with the one before. A sample of exactly zero
  // counts as positive, so the run -0.1, 0, 0.1 is one crossing, not two.
  for (size_t i = a + 1; i < b && i < c.samples.size(); ++i) n += c.samples[i - 1] < 0.f && c.samples[i] >= 0.f;
  // Counts are whole, so the rate moves in steps of 1 / (to - from): 10 Hz for a window of 0.1 s.
  // The tolerances in the tests allow for that.
  return static_cast<float>(n) / (to - from);
}

class WaveformTest : public ::testing::TestWithParam<Waveform> {};

TEST_P(WaveformTest, VoiceFillsItsDurationAudiblyAtItsPitchAndEndsSilent) {
  SoundSynth synth(8000);
  synth.Add({.wave = GetParam(),
             .duration = 0.5f,
             .frequency = 200.f,
             .gain = 0.5f,
             .envelope = {0.01f, 0.05f, 0.8f, 0.05f}});
  const AudioClipRef clip = synth.Build("tone");
  EXPECT_EQ(clip->name, "tone");
  EXPECT_EQ(clip->sampleRate, 8000);
  EXPECT_EQ(clip->samples.size(), 4000u);
  EXPECT_NEAR(clip->Length(), 0.5f, 1e-6f);
  // The voice's gain is only 0.5, so a peak of 0.9 shows that Build scaled the mix up.
  EXPECT_NEAR(Peak(clip->samples), 0.9f, 1e-5f);  // normalised
  EXPECT_GT(Rms(clip->samples), 0.1f);
  EXPECT_LT(std::abs(clip->samples.front()), 0.01f);
  // The last sample lies 1/8000 s before the end, where the release has come down to 0.8 *
  // 0.000125 / 0.05 = 0.002 before scaling: small, but not exactly zero.
  EXPECT_LT(std::abs(clip->samples.back()), 0.02f);
  // Noise has no single pitch for the crossings to measure.
  if (GetParam() != Waveform::Noise) {
    // The window keeps clear of the attack and the release. It holds about 60 crossings, and 7 Hz
    // lets the count be off by two (2 / 0.3 = 6.7).
    EXPECT_NEAR(CrossingRate(*clip, 0.1f, 0.4f), 200.f, 7.f);
  }
}

INSTANTIATE_TEST_SUITE_P(All, WaveformTest,
                         ::testing::Values(Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw,
                                           Waveform::Noise));

TEST(SoundSynthTest, SweepMovesThePitchFromStartToEnd) {
  SoundSynth synth(16000);
  synth.Add({.wave = Waveform::Sine,
             .duration = 1.f,
             .frequency = 200.f,
             .endFrequency = 800.f,
             .gain = 0.5f,
             .envelope = {0.01f, 0.f, 1.f, 0.01f}});
  const AudioClipRef clip = synth.Build("sweep");
  // The pitch at time t is 200 * 4^t, and the expected value is taken at the middle of the window:
  // 0.07 s gives about 220 Hz.
  EXPECT_NEAR(CrossingRate(*clip, 0.02f, 0.12f), 200.f * std::pow(4.f, 0.07f), 15.f);
  // The middle is 0.55 s, about 429 Hz. A linear sweep would be at 530 Hz there and fail.
  EXPECT_NEAR(CrossingRate(*clip, 0.5f, 0.6f), 400.f * std::pow(4.f, 0.05f), 20.f);  // exponential: 400 at half
  EXPECT_NEAR(CrossingRate(*clip, 0.88f, 0.98f), 800.f * std::pow(4.f, -0.07f), 30.f);
}

TEST(SoundSynthTest, VoicesAtOffsetsMixAndTheSoundLastsToTheLastOne) {
  SoundSynth synth(8000);
  synth.Add({.wave = Waveform::Sine, .duration = 0.1f, .frequency = 300.f, .gain = 0.4f});
  // At 8000 Hz the first voice fills samples 0 to 799 and this one 2400 to 3199; the windows below
  // follow from that.
  synth.Add({.wave = Waveform::Sine, .start = 0.3f, .duration = 0.1f, .frequency = 300.f, .gain = 0.4f});
  EXPECT_NEAR(synth.Length(), 0.4f, 1e-6f);
  // Adds 0.1 s of silence after the last voice, so the clip has 4000 samples instead of 3200.
  synth.PadTo(0.5f);
  const AudioClipRef clip = synth.Build("two", 0.9f, false);
  EXPECT_EQ(clip->samples.size(), 4000u);
  EXPECT_GT(Rms(clip->samples, 0, 800), 0.1f);
  EXPECT_EQ(Rms(clip->samples, 900, 2300), 0.f);  // the gap between them
  EXPECT_GT(Rms(clip->samples, 2400, 3200), 0.1f);
  EXPECT_LE(Peak(clip->samples), 0.4f + 1e-6f);  // not normalised, and not too loud to scale down
  EXPECT_EQ(synth.Length(), 0.f);                // Build starts afresh
}

TEST(SoundSynthTest, NoiseIsTheSameForTheSameSeedOnly) {
  // Each call has a synth of its own, so the seed is the only thing that can differ between two
  // results.
  auto make = [](uint32_t seed) {
    SoundSynth synth(8000, seed);
    synth.Add({.wave = Waveform::Noise, .duration = 0.05f, .frequency = 0.f});
    return synth.Build("n")->samples;
  };
  EXPECT_EQ(make(3), make(3));
  EXPECT_NE(make(3), make(4));
}

struct EnvelopeCase {
  float t;
  float duration;
  float level;
};

class EnvelopeTest : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeTest, AttackDecaySustainRelease) {
  // Attack 0.1 s, decay 0.1 s, sustain level 0.5, release 0.2 s. In a voice of 1 s, t = 0.15 is
  // halfway down from 1 to 0.5, so 0.75, and t = 0.9 is halfway through the release, so 0.25.
  const Envelope env{0.1f, 0.1f, 0.5f, 0.2f};
  EXPECT_NEAR(env.LevelAt(GetParam().t, GetParam().duration), GetParam().level, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnvelopeTest,
                         ::testing::Values(EnvelopeCase{0.f, 1.f, 0.f}, EnvelopeCase{0.05f, 1.f, 0.5f},
                                           EnvelopeCase{0.1f, 1.f, 1.f}, EnvelopeCase{0.15f, 1.f, 0.75f},
                                           EnvelopeCase{0.5f, 1.f, 0.5f}, EnvelopeCase{0.9f, 1.f, 0.25f},
                                           EnvelopeCase{1.f, 1.f, 0.f}, EnvelopeCase{-0.1f, 1.f, 0.f},
                                           // a 0.2 s voice squeezes the stages to 0.05, 0.05, 0.1
                                           EnvelopeCase{0.05f, 0.2f, 1.f}, EnvelopeCase{0.15f, 0.2f, 0.25f}));

TEST(SoundSynthTest, MixClipsLaysClipsAtTheirOffsetsClampsAndSkipsOtherRates) {
  auto flat = [](float value, int rate, size_t n) {
    auto c = std::make_shared<AudioClip>();
    c->sampleRate = rate;
    c->samples.assign(n, value);
    return AudioClipRef(c);
  };
  // At 100 Hz an offset of 0.05 s is 5 samples: the first clip covers 0 to 9, the second 5 to 14,
  // and they overlap from 5 to 9. The 200 Hz clip and the null one must add neither sound nor
  // length.
  const AudioClipRef mixed = MixClips("m", {{flat(0.5f, 100, 10), 0.f, 1.f},
                                            {flat(0.8f, 100, 10), 0.05f, 1.f},
                                            {flat(0.9f, 200, 50), 0.f, 1.f},
                                            {nullptr, 0.f, 1.f}});
  EXPECT_EQ(mixed->sampleRate, 100);
  ASSERT_EQ(mixed->samples.size(), 15u);
  EXPECT_FLOAT_EQ(mixed->samples[0], 0.5f);
  EXPECT_FLOAT_EQ(mixed->samples[7], 1.f);  // 1.3 clamped
  EXPECT_FLOAT_EQ(mixed->samples[12], 0.8f);
}

// The name is both the clip's expected name and the test's suffix, so it must be unique and hold
// only letters, digits and underscores. The lengths are in seconds.
struct PresetCase {
  const char* name;
  std::function<AudioClipRef()> make;
  float minLength;
  float maxLength;
};

class PresetTest : public ::testing::TestWithParam<PresetCase> {};

TEST_P(PresetTest, AudibleOfTheExpectedLengthInRangeAndClickFree) {
  const AudioClipRef clip = GetParam().make();
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, GetParam().name);
  EXPECT_GE(clip->Length(), GetParam().minLength);
  EXPECT_LE(clip->Length(), GetParam().maxLength);
  EXPECT_GT(Rms(clip->samples), 0.05f);
  EXPECT_LE(Peak(clip->samples), 1.f);
  // Peak passes over a NaN, since std::max(m, NaN) returns m, so the range check alone would not
  // show one. ASSERT stops at the first bad sample instead of reporting thousands.
  for (float s : clip->samples) ASSERT_TRUE(std::isfinite(s));
  EXPECT_LT(std::abs(clip->samples.front()), 0.05f);
  EXPECT_LT(std::abs(clip->samples.back()), 0.05f);
  EXPECT_EQ(GetParam().make()->samples, clip->samples);  // made the same way every start
}

using namespace sound_presets;
INSTANTIATE_TEST_SUITE_P(Recipes, PresetTest,
                         ::testing::Values(PresetCase{"throw0", [] { return Whoosh("throw0", 0); }, 0.2f, 0.35f},
                                           PresetCase{"throw3", [] { return Whoosh("throw3", 3); }, 0.2f, 0.35f},
                                           PresetCase{"stack", [] { return Click("stack", 1); }, 0.05f, 0.15f},
                                           PresetCase{"combo0", [] { return Chime("combo0", 0); }, 0.4f, 0.6f},
                                           PresetCase{"combo9", [] { return Chime("combo9", 9); }, 0.4f, 0.6f},
                                           PresetCase{"key", [] { return Jingle("key"); }, 0.6f, 0.8f},
                                           PresetCase{"knock", [] { return Knock("knock"); }, 0.2f, 0.4f},
                                           PresetCase{"fanfare", [] { return Fanfare("fanfare"); }, 0.8f, 1.f},
                                           PresetCase{"coin", [] { return Coin("coin"); }, 0.25f, 0.45f},
                                           PresetCase{"button", [] { return Tap("button"); }, 0.03f, 0.08f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundPresetTest, ChimesRiseStepByStepAndVariantsDiffer) {
  float previous = 0.f;
  // With previous at 0, the first step only has to have a pitch at all; each later one is compared
  // with the step below it.
  for (int step = 0; step < 8; ++step) {
    const AudioClipRef c = Chime("c", step);
    const float rate = CrossingRate(*c, 0.01f, 0.2f);
    // A semitone is a factor of about 1.059. Asking for 1.04 leaves room for the count, where one
    // crossing in 0.19 s is worth about 5 Hz.
    EXPECT_GT(rate, previous * 1.04f) << "step " << step;  // at least a semitone higher
    previous = rate;
  }
  // Both clips get the same name, so only the variant number can make the samples differ.
  EXPECT_NE(Whoosh("a", 0)->samples, Whoosh("a", 1)->samples);
  EXPECT_NE(Click("a", 0)->samples, Click("a", 1)->samples);
}

}  // namespace
}  // namespace gs
