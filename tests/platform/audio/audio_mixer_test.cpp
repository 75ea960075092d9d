// One-shot sounds from audio sources reach the mixer's backend with the right
// clip, volume and frame; the headless recorder keeps them for the tests.
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/game_object.h"
#include "support/test_world.h"

namespace gs {
namespace {

// Plays one-shots through an AudioSource and checks what arrives at the mixer's backend. The
// fixture's world starts with the headless recorder, which Plays() reads; clips are built here
// from a name and filler samples, a new object on each call. A play is recorded as soon as it is
// asked for, without waiting for a Step, and carries the number of the frame it belongs to.
AudioClipRef Clip(const char* name) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->samples.assign(441, 0.5f);
  return c;
}

// Plays a clip from its Update in one chosen frame, as the game's controller does.
class PlaysInFrame : public Component<PlaysInFrame> {
 public:
  AudioClipRef clip;
  int64_t frame = 0;
  void Update() override {
    // Frames count from 0, so ten steps run frames 0 to 9 and a chosen frame of 4 matches once, in
    // the fifth step. The source has to sit on the same object.
    if (world().FrameCount() == frame) gameObject().GetComponent<AudioSource>()->PlayOneShot(clip, 0.3f);
  }
};

class AudioMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    obj = world.CreateObject("Controller");
    source = obj->AddComponent<AudioSource>();
  }
  // Usable while the headless recorder is the backend; once a different kind of backend is set,
  // Recorder() returns null.
  const std::vector<SoundPlay>& Plays() { return world.System<AudioMixer>().Recorder()->Plays(); }

  test::TestWorld world;
  GameObject* obj = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioMixerTest, RecordsClipVolumeAndTheFrameThatPlayedIt) {
  auto* player = obj->AddComponent<PlaysInFrame>();
  player->clip = Clip("combo2");
  player->frame = 4;
  world.StepFrames(10);
  ASSERT_EQ(Plays().size(), 1u);
  EXPECT_EQ(Plays()[0].clip, "combo2");
  EXPECT_FLOAT_EQ(Plays()[0].volume, 0.3f);
  EXPECT_EQ(Plays()[0].frame, 4);
  EXPECT_EQ(Plays()[0].clipRef, player->clip);
}

struct VolumeCase {
  float sourceVolume;
  float scale;
  float heard;
};

class AudioVolumeTest : public AudioMixerTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioVolumeTest, OneShotVolumeIsTheScaleTimesTheSourceVolumeWithinZeroToOne) {
  source->volume = GetParam().sourceVolume;
  source->PlayOneShot(Clip("throw"), GetParam().scale);
  ASSERT_EQ(Plays().size(), 1u);
  EXPECT_FLOAT_EQ(Plays()[0].volume, GetParam().heard);
}

// The source volume is limited before the product: 2 counts as 1, so with a scale of 0.5 it is
// heard at 0.5, not at 1. A scale of 3 on a full source gives 1, and a negative scale gives
// silence.
INSTANTIATE_TEST_SUITE_P(Cases, AudioVolumeTest,
                         ::testing::Values(VolumeCase{1.f, 0.2f, 0.2f}, VolumeCase{0.5f, 0.3f, 0.15f},
                                           VolumeCase{1.f, 1.f, 1.f}, VolumeCase{0.f, 0.3f, 0.f},
                                           VolumeCase{1.f, 3.f, 1.f}, VolumeCase{2.f, 0.5f, 0.5f},
                                           VolumeCase{1.f, -1.f, 0.f}));

TEST_F(AudioMixerTest, EveryPlayIsKeptEvenTheSameClipInOneFrame) {
  const AudioClipRef click = Clip("stack");
  source->PlayOneShot(click, 0.3f);
  source->PlayOneShot(click, 0.3f);
  source->PlayOneShot(Clip("key"), 0.3f);
  EXPECT_EQ(world.System<AudioMixer>().Recorder()->CountOf("stack"), 2u);
  EXPECT_EQ(world.System<AudioMixer>().Recorder()->CountOf("key"), 1u);
}

TEST_F(AudioMixerTest, SwitchedOffOrInactiveSourcePlaysNothing) {
  source->SetEnabled(false);
  source->PlayOneShot(Clip("throw"), 0.2f);
  // Switched on again so that the inactive object alone has to stop the second play.
  source->SetEnabled(true);
  obj->SetActive(false);
  source->PlayOneShot(Clip("throw"), 0.2f);
  EXPECT_TRUE(Plays().empty());
}

TEST_F(AudioMixerTest, MissingClipIsDroppedAndLoggedOnce) {
  source->PlayOneShot(nullptr, 0.2f);
  source->PlayOneShot(nullptr, 0.2f);
  EXPECT_TRUE(Plays().empty());
  EXPECT_EQ(world.GetLog().Count("AudioMixer: a one-shot without a clip was dropped"), 1u);
}

TEST_F(AudioMixerTest, PlaysGoToTheBackendThatWasSetAndItHearsTheFrameEnd) {
  struct Device : AudioBackend {
    std::vector<std::string>* log;
    void Play(const AudioClipRef& clip, float volume, int64_t frame) override {
      // The text of 0.3 is "0.300000", so its first four characters give the "0.30" expected
      // below.
      log->push_back(clip->name + "@" + std::to_string(frame) + ":" + std::to_string(volume).substr(0, 4));
    }
    void Update(int64_t frame) override { log->push_back("end@" + std::to_string(frame)); }
  };
  std::vector<std::string> log;
  auto device = std::make_unique<Device>();
  device->log = &log;
  AudioMixer& mixer = world.System<AudioMixer>();
  mixer.SetBackend(std::move(device));
  EXPECT_EQ(mixer.Recorder(), nullptr);
  // This step completes frame 0, so the play that follows belongs to frame 1 and is handed over at
  // once, ahead of that frame's end call.
  world.Step();
  source->PlayOneShot(Clip("chime"), 0.3f);
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"end@0", "chime@1:0.30", "end@1"}));
}

TEST_F(AudioMixerTest, RecordsSurviveASceneReload) {
  world.RegisterScene("Game", [](World& w) { w.CreateObject("Controller")->AddComponent<AudioSource>(); });
  world.LoadScene(0);
  world.Find("Controller")->GetComponent<AudioSource>()->PlayOneShot(Clip("throw"), 0.2f);
  world.LoadScene(0);
  // The source is looked up again because loading the scene builds a new controller. The recorder
  // belongs to a system of the world, not to the scene, and still holds the play made before the
  // reload.
  world.Find("Controller")->GetComponent<AudioSource>()->PlayOneShot(Clip("throw"), 0.2f);
  EXPECT_EQ(Plays().size(), 2u);
}

TEST_F(AudioMixerTest, TheRecordIsAWindowOfTheLatestPlays) {
  // A headless run of any number of levels must not keep every sound ever played.
  const AudioClipRef clip = Clip("stack");
  const int plays = 5 * static_cast<int>(HeadlessAudioBackend::kKeptPlays);
  for (int i = 0; i < plays; ++i) {
    source->PlayOneShot(clip, 0.5f);
    if (i % 64 == 0) world.Step();
  }
  world.Step();
  // The recorder may hold up to twice kKeptPlays before older plays go, but after this many plays
  // it must not have fewer than kKeptPlays.
  EXPECT_GE(Plays().size(), HeadlessAudioBackend::kKeptPlays);
  EXPECT_LE(Plays().size(), 2 * HeadlessAudioBackend::kKeptPlays);
  EXPECT_EQ(Plays().back().frame, world.FrameCount() - 1);  // the latest play is there
}

}  // namespace
}  // namespace gs
