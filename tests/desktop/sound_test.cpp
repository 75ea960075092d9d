// Sound through OpenAL Soft's wave-file driver: a throw and a combo of a real
// game are heard (the captured samples are not silent), and nothing is heard
// with the game's sound switch off. The driver mixes in real time, so the
// test waits for the voices to end before it reads the file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/level/play_stats.h"
#include "game/runner/auto_player.h"
#include "game/runner/game_session.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/openal/openal_audio_backend.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/input/input_system.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

namespace gs::test {
namespace {

// Plays through OpenAL and remembers the names of what it was given.
class TeeBackend : public AudioBackend {
 public:
  explicit TeeBackend(std::unique_ptr<OpenAlAudioBackend> device, std::vector<std::string>& names)
      : device_(std::move(device)), names_(names) {}
  void Play(const AudioClipRef& clip, float volume, int64_t frame) override {
    names_.push_back(clip->name);
    device_->Play(clip, volume, frame);
  }
  OpenAlAudioBackend& Device() { return *device_; }

 private:
  std::unique_ptr<OpenAlAudioBackend> device_;
  std::vector<std::string>& names_;
};

// The loudest sample of a WAVE file written by the wave driver (16-bit or float).
float PeakOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return -1.f;
  int bits = 16, format = 1;
  size_t at = 12;
  float peak = 0.f;
  while (at + 8 <= bytes.size()) {
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    const char* body = bytes.data() + at + 8;
    const size_t available = std::min<size_t>(size, bytes.size() - at - 8);
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
      uint16_t f = 0, b = 0;
      std::memcpy(&f, body, 2);
      std::memcpy(&b, body + 14, 2);
      format = f;
      bits = b;
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      // Format 3 is float; 0xFFFE (extensible) with 32 bits is float as the wave driver writes it.
      const bool isFloat = format == 3 || (format == 0xFFFE && bits == 32);
      for (size_t i = 0; i + bits / 8 <= available; i += static_cast<size_t>(bits / 8)) {
        float v = 0.f;
        if (isFloat) {
          std::memcpy(&v, body + i, 4);
        } else if (bits == 16) {
          int16_t s = 0;
          std::memcpy(&s, body + i, 2);
          v = static_cast<float>(s) / 32768.f;
        } else if (bits == 8) {
          v = (static_cast<float>(static_cast<uint8_t>(body[i])) - 128.f) / 128.f;
        }
        peak = std::max(peak, std::abs(v));
      }
      return peak;
    }
    at += 8 + size + (size & 1);
  }
  return -1.f;
}

struct SwitchCase {
  const char* name;
  int music;
  bool heard;
};

// OpenAL Soft reads its configuration once per process, so every test of the
// suite captures into the same file (each device rewrites it from the start).
class SoundTest : public ::testing::TestWithParam<SwitchCase> {
 protected:
  static void SetUpTestSuite() {
    static TempDir dir;
    wave_ = dir.Path() + "/capture.wav";
    const std::string conf = dir.Path() + "/alsoft.conf";
    std::FILE* f = std::fopen(conf.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "[general]\ndrivers = wave\n[wave]\nfile = %s\n", wave_.c_str());
    std::fclose(f);
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
  }

  static inline std::string wave_;
};

TEST_P(SoundTest, ThrowsAndCombosAreHeardOnlyWithTheSoundSwitchOn) {
  TempDir data;
  RunnerOptions options;
  options.dataDir = data.Path();
  options.seed = 1;
  options.level = 1;
  options.skipTutorial = true;
  GameSession session(options);
  World& world = session.GetWorld();
  world.GetLog().SetEcho(false);
  world.System<InputSystem>();
  ASSERT_TRUE(session.Start()) << session.Error();
  world.System<Prefs>().SetInt("Music", GetParam().music);

  auto device = OpenAlAudioBackend::Open();
  ASSERT_TRUE(device) << "OpenAL Soft's wave driver did not open";
  std::vector<std::string> played;
  auto tee = std::make_unique<TeeBackend>(std::move(device), played);
  TeeBackend* sink = tee.get();
  world.System<AudioMixer>().SetBackend(std::move(tee));

  // Autoplay until a throw and a combo have sounded (or would have).
  AutoPlayer player(world);
  const PlayStats& stats = world.System<PlayStats>();
  for (int i = 0; i < 3000 && stats.runsRemoved == 0; ++i) {
    player.Think();
    world.Step();
  }
  ASSERT_GT(stats.throws, 0);
  ASSERT_GT(stats.runsRemoved, 0);
  for (int i = 0; i < 300 && sink->Device().PlayingVoices() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  world.System<AudioMixer>().SetBackend(std::make_unique<SilentAudioBackend>());  // closes the device

  auto has = [&](const char* prefix) {
    for (const auto& n : played)
      if (n.rfind(prefix, 0) == 0) return true;
    return false;
  };
  EXPECT_EQ(has("throw"), GetParam().heard);
  EXPECT_EQ(has("combo"), GetParam().heard);
  const float peak = PeakOf(wave_);
  ASSERT_GE(peak, 0.f) << "no capture in " << wave_;
  if (GetParam().heard)
    EXPECT_GT(peak, 0.05f);
  else
    EXPECT_LT(peak, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Switch, SoundTest, ::testing::Values(SwitchCase{"on", 1, true}, SwitchCase{"off", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gs::test
