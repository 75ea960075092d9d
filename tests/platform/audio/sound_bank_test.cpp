// Sounds asked for by name come at once without samples and are made later:
// a few at a time in the order asked, or one at once when a backend that plays
// samples is handed it first. Made late, a sound has the very samples its
// recipe makes at once; the headless recorder never makes any.
#include "platform/audio/sound_bank.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/audio/sound_presets.h"
#include "support/test_world.h"

namespace gs {
namespace {

// Counts the recipes that ran.
class SoundBankTest : public ::testing::Test {
 protected:
  AudioClipRef Ask(const std::string& name) {
    return bank().Get(name, [this](std::string n) {
      made.push_back(n);
      return sound_presets::Click(std::move(n), 1);
    });
  }
  SoundBank& bank() { return world.System<SoundBank>(); }

  test::TestWorld world;
  std::vector<std::string> made;
};

TEST_F(SoundBankTest, AClipComesNamedWithoutSamplesAndOnceForEachName) {
  const AudioClipRef a = Ask("stack0");
  EXPECT_EQ(a->name, "stack0");
  EXPECT_TRUE(a->samples.empty());
  EXPECT_EQ(Ask("stack0"), a) << "a later scene gets the same clip";
  EXPECT_EQ(bank().Unmade(), 1u);
  EXPECT_TRUE(made.empty());
}

TEST_F(SoundBankTest, MakeSomeMakesTheOldestFirstAndStopsWhenAllAreMade) {
  const AudioClipRef a = Ask("a"), b = Ask("b"), c = Ask("c");
  EXPECT_EQ(bank().MakeSome(2), 2);
  EXPECT_EQ(made, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(a->samples.empty());
  EXPECT_TRUE(c->samples.empty());
  EXPECT_EQ(bank().MakeSome(2), 1);
  EXPECT_EQ(bank().MakeSome(2), 0);
  EXPECT_EQ(made.size(), 3u) << "each recipe runs once";
  EXPECT_EQ(bank().Unmade(), 0u);
}

TEST_F(SoundBankTest, AClipMadeLateHasTheSamplesItsRecipeMakesAtOnce) {
  const AudioClipRef late = Ask("stack1");
  bank().Make(*late);
  const AudioClipRef now = sound_presets::Click("stack1", 1);
  EXPECT_EQ(late->sampleRate, now->sampleRate);
  EXPECT_EQ(late->samples, now->samples);
  EXPECT_EQ(bank().Unmade(), 0u);
}

TEST_F(SoundBankTest, MakeLeavesAloneAClipThatIsNotTheBanks) {
  Ask("key");
  auto other = std::make_shared<AudioClip>();
  other->name = "key";
  bank().Make(*other);
  EXPECT_TRUE(made.empty());
  EXPECT_TRUE(other->samples.empty());
}

// A backend that reads samples, as a sound device does.
class SampleReader : public AudioBackend {
 public:
  explicit SampleReader(std::vector<size_t>& heard) : heard_(heard) {}
  void Play(const AudioClipRef& clip, float, int64_t) override { heard_.push_back(clip->samples.size()); }

 private:
  std::vector<size_t>& heard_;
};

TEST_F(SoundBankTest, ABackendThatPlaysSamplesGetsAClipAskedForBeforeItWasMadeMade) {
  std::vector<size_t> heard;
  world.System<AudioMixer>().SetBackend(std::make_unique<SampleReader>(heard));
  const AudioClipRef clip = Ask("throw0");
  world.System<AudioMixer>().PlayOneShot(clip, 1.f);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_GT(heard[0], 0u);
  EXPECT_EQ(bank().Unmade(), 0u);
}

TEST_F(SoundBankTest, TheHeadlessRecorderKeepsTheNameAndMakesNothing) {
  const AudioClipRef clip = Ask("combo0");
  world.System<AudioMixer>().PlayOneShot(clip, 1.f);
  ASSERT_EQ(world.System<AudioMixer>().Recorder()->Plays().size(), 1u);
  EXPECT_EQ(world.System<AudioMixer>().Recorder()->Plays()[0].clip, "combo0");
  EXPECT_TRUE(made.empty());
}

}  // namespace
}  // namespace gs
